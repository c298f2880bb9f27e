/*
 * Tests which modal history window each reference request opens, and which refChartId the main
 * window holds afterwards. Requests come from the main window's Command7 buttons, its clickable
 * captions, the tool bar, and the buttons and captions of the advanced-conditions window Frmmore.
 * openedBy wraps a trigger in a ModalWindowGuard whose callback reads the active modal widget,
 * records it as an Opened and closes it, so the blocking trigger returns. openedFromAdvanced nests
 * one such guard inside another: the outer one for Frmmore, opened by Command4, and the inner one
 * for the history window shown over it.
 */
#include <QChart>
#include <QChartView>
#include <QTableView>
#include <functional>

#include "MainWindowFixture.h"
#include "gui/ClickableLabel.h"
#include "gui/Frm2Dpic.h"
#include "gui/Frmmore.h"
#include "gui/frmpic1.h"
#include "gui/frmpic2.h"
#include "gui/frmpic3.h"
#include "guisupport/ModalWindowGuard.h"

namespace {

// What a request opened: the window's class and, for the chart window, its title.
struct Opened {
    QString window;
    QString chartTitle;
    // Two results are equal when both the class name and the chart title match.
    bool operator==(const Opened&) const = default;
};

// Lets gtest print an Opened when an expectation fails.
std::ostream& operator<<(std::ostream& out, const Opened& o) {
    return out << o.window.toStdString() << " " << o.chartTitle.toStdString();
}

Opened describe(QWidget* shown) {
    // For the chart window the title is read from its MSChart1 chart.
    if (auto* chart = qobject_cast<Frm2Dpic*>(shown)) return {"Frm2Dpic", chart->MSChart1->chart()->title()};
    if (qobject_cast<frmpic1*>(shown)) return {"frmpic1", {}};
    if (qobject_cast<frmpic2*>(shown)) return {"frmpic2", {}};
    if (qobject_cast<frmpic3*>(shown)) return {"frmpic3", {}};
    // Any other widget is named by its Qt class name, and a null one by "nothing".
    return {shown ? shown->metaObject()->className() : "nothing", {}};
}

struct Request {
    int index;
    Opened opened;
    int refChartId;  // what the main window holds afterwards
};

}  // namespace

class ReferenceRequestsTest : public MainWindowTest {
protected:
    // The draw is added before any test calls window(), so the window reads it when it is built.
    void SetUp() override { program.addDraw(229, 2005001, QStringLiteral("0123456")); }

    // Runs trigger, which shows a modal history window owned by the main window; notes it and closes it.
    Opened openedBy(const std::function<void()>& trigger) {
        // Stays "nothing" when the guard's callback found no modal window.
        Opened opened{"nothing", {}};
        const ModalWindowGuard guard([&] {
            QWidget* shown = QApplication::activeModalWidget();
            opened = describe(shown);
            if (shown) {
                // The history window must be parented to the main window.
                EXPECT_EQ(shown->parentWidget(), &window());
                shown->close();
            }
        });
        trigger();
        return opened;
    }

    // Opens the advanced-conditions window and clicks its 参考 button of the index inside it.
    Opened openedFromAdvanced(int index) {
        return openedFromAdvanced([&](Frmmore& advanced) {
            click(advanced.findChild<QPushButton*>(QStringLiteral("Command2(%1)").arg(index)));
        });
    }
    // Opens the advanced-conditions window and runs clickIn on it.
    Opened openedFromAdvanced(const std::function<void(Frmmore&)>& clickIn) {
        Opened opened;
        const ModalWindowGuard guard([&] {
            auto* advanced = window().findChild<Frmmore*>();
            if (advanced == nullptr) return ADD_FAILURE() << "Frmmore not shown";
            opened = openedBy([&] { clickIn(*advanced); });
            // The history window opens over Frmmore, which must still be visible when the history
            // window closes.
            EXPECT_TRUE(advanced->isVisible());  // it stays open underneath
            advanced->close();
        });
        click("Command4");
        return opened;
    }
};

TEST_F(ReferenceRequestsTest, MainWindowReferenceButtons) {
    // Each entry gives a Command7 index, the window it should open, and the refChartId afterwards.
    // The entries run in order, and the ids carry over from one to the next.
    const Request requests[] = {
        {0, {"Frm2Dpic", "奇码数参考图"}, 0},
        {2, {"Frm2Dpic", "小码数参考图"}, 2},
        {4, {"Frm2Dpic", "质号数参考图"}, 4},
        {5, {"Frm2Dpic", "合分值参考图"}, 5},
        {6, {"Frm2Dpic", "新码数参考图"}, 6},
        {7, {"Frm2Dpic", "孤码数参考图"}, 7},
        {8, {"Frm2Dpic", "左斜数参考图"}, 8},
        {9, {"Frm2Dpic", "右斜数参考图"}, 9},
        {10, {"Frm2Dpic", "斜码数参考图"}, 10},
        {11, {"Frm2Dpic", "连号数参考图"}, 11},
        {12, {"Frm2Dpic", "大小差参考图"}, 12},
        {13, {"frmpic3", {}}, 12},  // the distribution leaves the last id as it was
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(
            openedBy([&] { click(QStringLiteral("Command7(%1)").arg(r.index).toLatin1().constData()); }),
            r.opened);
        EXPECT_EQ(window().refChartId(), r.refChartId);
    }
}

TEST_F(ReferenceRequestsTest, ClickableCaptionsDoWhatTheirButtonDoes) {
    const auto clickCaption = [&](const char* name) {
        // Emits the caption's clicked signal directly rather than clicking it with the mouse.
        return [&, name] { emit control<ClickableLabel>(name)->clicked(); };
    };
    EXPECT_EQ(openedBy(clickCaption("Label12")), (Opened{"Frm2Dpic", "合分值参考图"}));
    EXPECT_EQ(window().refChartId(), 5);
    EXPECT_EQ(openedBy(clickCaption("Label23")), (Opened{"frmpic3", {}}));
    // Label23 opens the distribution and leaves the 5 that Label12 set.
    EXPECT_EQ(window().refChartId(), 5);
}

TEST_F(ReferenceRequestsTest, EveryClickableCaptionOfBothWindows) {
    const auto clickAt = [](QWidget* label) {
        // ASSERT_NE inside a lambda returns only from the lambda.
        ASSERT_NE(label, nullptr);
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    };
    const std::pair<const char*, Opened> mainCaptions[] = {
        {"Label7", {"Frm2Dpic", "奇码数参考图"}},  {"Label5", {"Frm2Dpic", "小码数参考图"}},
        {"Label13", {"Frm2Dpic", "质号数参考图"}}, {"Label12", {"Frm2Dpic", "合分值参考图"}},
        {"Label18", {"Frm2Dpic", "新码数参考图"}}, {"Label19", {"Frm2Dpic", "孤码数参考图"}},
        {"Label20", {"Frm2Dpic", "左斜数参考图"}}, {"Label21", {"Frm2Dpic", "右斜数参考图"}},
        {"Label22", {"Frm2Dpic", "斜码数参考图"}}, {"Label17", {"Frm2Dpic", "连号数参考图"}},
        {"Label36", {"Frm2Dpic", "大小差参考图"}}, {"Label23", {"frmpic3", {}}},
    };
    for (const auto& [name, opened] : mainCaptions) {
        SCOPED_TRACE(name);
        // The init-capture copies the structured binding, which lambdas could not capture directly
        // before C++20.
        EXPECT_EQ(openedBy([&, name = name] { clickAt(control<ClickableLabel>(QLatin1String(name))); }),
                  opened);
    }
    const std::pair<const char*, Opened> advancedCaptions[] = {
        {"Label29", {"frmpic2", {}}},
        {"Label30", {"frmpic1", {}}},
        {"Label31", {"frmpic1", {}}},
        {"Label26", {"frmpic1", {}}},
        {"Label27", {"frmpic2", {}}},
        {"Label28", {"frmpic2", {}}},
        {"Label4", {"Frm2Dpic", "合分值参考图"}},
        {"Label1", {"frmpic3", {}}},
    };
    for (const auto& [name, opened] : advancedCaptions) {
        SCOPED_TRACE(name);
        EXPECT_EQ(openedFromAdvanced([&, name = name](Frmmore& advanced) {
                      clickAt(advanced.findChild<ClickableLabel*>(QLatin1String(name)));
                  }),
                  opened);
    }
    // The captions of the other five rows are plain labels.
    const ModalWindowGuard guard([&] {
        auto* advanced = window().findChild<Frmmore*>();
        if (advanced == nullptr) return ADD_FAILURE() << "Frmmore not shown";
        for (const char* plain : {"Label52", "Label48", "Label51", "Label49", "Label50"}) {
            SCOPED_TRACE(plain);
            EXPECT_NE(advanced->findChild<QLabel*>(QLatin1String(plain)), nullptr);
            EXPECT_EQ(advanced->findChild<ClickableLabel*>(QLatin1String(plain)), nullptr);
        }
        advanced->close();
    });
    click("Command4");
}

TEST_F(ReferenceRequestsTest, AdvancedConditionsReferenceButtons) {
    // Buttons 0 to 5 leave the id at 0, button 6 sets it to 5, and button 7 keeps that 5. Buttons
    // 13 to 17 set ids 26 to 30.
    const Request requests[] = {
        {0, {"frmpic2", {}}, 0},
        {1, {"frmpic1", {}}, 0},
        {2, {"frmpic1", {}}, 0},
        {3, {"frmpic1", {}}, 0},
        {4, {"frmpic2", {}}, 0},
        {5, {"frmpic2", {}}, 0},
        {6, {"Frm2Dpic", "合分值参考图"}, 5},
        {7, {"frmpic3", {}}, 5},
        {13, {"Frm2Dpic", "断点数参考图"}, 26},
        {14, {"Frm2Dpic", "邻号间距和参考图"}, 27},
        {15, {"Frm2Dpic", "数字AC值参考图"}, 28},
        {16, {"Frm2Dpic", "重号个数参考图"}, 29},
        {17, {"Frm2Dpic", "和尾数参考图"}, 30},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(openedFromAdvanced(r.index), r.opened);
        EXPECT_EQ(window().refChartId(), r.refChartId);
    }
}

TEST_F(ReferenceRequestsTest, ToolBarOpensTheTablesAndTheDistribution) {
    // Tool-bar buttons are found by their caption text.
    EXPECT_EQ(openedBy([&] { toolBar(QStringLiteral("数据分析")); }), (Opened{"frmpic1", {}}));
    EXPECT_EQ(openedBy([&] { toolBar(QStringLiteral("号码分布")); }), (Opened{"frmpic3", {}}));
}

TEST_F(ReferenceRequestsTest, HistoryWindowsReadTheCurrentLottery) {
    // This call builds the window and switches it to lottery 243 before that lottery's draws are
    // added.
    window().setCurrentLottery(QStringLiteral("other"), 243);
    program.addDraw(243, 2007001, QStringLiteral("7654321"));
    program.addDraw(243, 2007002, QStringLiteral("7654321"));
    int rows = -1;
    const ModalWindowGuard guard([&] {
        auto* tables = qobject_cast<frmpic1*>(QApplication::activeModalWidget());
        if (tables == nullptr) return ADD_FAILURE() << "frmpic1 not shown";
        rows = tables->ListView2->model()->rowCount();
        tables->close();
    });
    toolBar(QStringLiteral("数据分析"));
    // The tables show lottery 243's two draws, not the one draw of 229 added in SetUp.
    EXPECT_EQ(rows, 2);
}
