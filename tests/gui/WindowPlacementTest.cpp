/*
 * Checks that the main window and each secondary window open centred on their screen's available
 * area, and reopen where they were moved. Each secondary window is built fresh by its factory with
 * the fixture's main window as parent. It is checked and then destroyed when its unique_ptr leaves
 * scope.
 */
#include <QScreen>
#include <functional>
#include <memory>

#include "MainWindowFixture.h"
#include "gui/Frm2Dpic.h"
#include "gui/Frmmore.h"
#include "gui/frmInput.h"
#include "gui/frmcheck.h"
#include "gui/frmchoice.h"
#include "gui/frmpic1.h"
#include "gui/frmpic2.h"
#include "gui/frmpic3.h"

namespace {

bool standsCentred(const QWidget& window) {
    const QRect screen = window.screen()->availableGeometry();
    // Allows one pixel of Manhattan distance, to absorb the rounding when an odd-sized frame or
    // screen is halved.
    return (window.frameGeometry().center() - screen.center()).manhattanLength() <= 1;
}

}  // namespace

TEST_F(MainWindowTest, EveryWindowOpensCentredAndStaysWhereItWasMovedWhenShownAgain) {
    FilterSettings settings;
    const DrawDatabase database(program.databasePath());
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> windows[] = {
        {"frmchoice", [&] { return std::make_unique<frmchoice>(&window()); }},
        {"Frmmore",
         [&] {
             return std::make_unique<Frmmore>(
                 settings, program.folder(), [] { return 229; }, [](int) {}, &window());
         }},
        {"frmcheck", [&] { return std::make_unique<frmcheck>(program.folder(), 229, dialogs, &window()); }},
        {"frmInput",
         [&] {
             return std::make_unique<frmInput>(
                 program.folder(), [] { return 229; }, dialogs, clock, &window());
         }},
        {"frmpic1", [&] { return std::make_unique<frmpic1>(database, 229, &window()); }},
        {"frmpic2", [&] { return std::make_unique<frmpic2>(database, 229, &window()); }},
        {"frmpic3", [&] { return std::make_unique<frmpic3>(database, 229, &window()); }},
        {"Frm2Dpic", [&] { return std::make_unique<Frm2Dpic>(database, 229, 0, &window()); }},
    };
    const auto placement = [](QWidget& shown) {
        shown.show();
        EXPECT_TRUE(standsCentred(shown));
        // Moving, hiding and showing again must keep the moved position; a window that recentred
        // on every show would fail the equality below.
        const QPoint moved = shown.pos() + QPoint(40, 30);
        shown.move(moved);
        shown.hide();
        shown.show();
        EXPECT_EQ(shown.pos(), moved);
        shown.hide();
    };
    {
        SCOPED_TRACE("frmMain");
        placement(window());
    }
    for (const auto& [name, create] : windows) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QWidget> shown = create();
        placement(*shown);
    }
}
