/*
 * Checks that the main window hands the same filtered bet list to printing, saving and the prize
 * check. The fixture seeds one draw, turns every condition box off so the filter keeps every
 * combination, and clicks the run button. It then clicks the print, save and check buttons in
 * turn. Results are read from the recording shell, the scripted dialogs and table tbsave. A
 * separate test checks that slipBetsOf keeps the list's order.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "betting/BetList.h"
#include "betting/BetSlipText.h"
#include "gui/frmMain.h"
#include "gui/frmcheck.h"
#include "guisupport/ModalWindowGuard.h"
#include "support/FixedClock.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

namespace {

const QDateTime kMoment(QDate(2026, 3, 5), QTime(21, 30, 15));

class SlipWiringTest : public ::testing::Test {
protected:
    SlipWiringTest() { program.addDraw(229, 2026030, QStringLiteral("0482604")); }

    // Every condition row off, so the run keeps the whole cross product of the start digits.
    void disableConditions() {
        QStringList names = {"Check4",  "Check5",  "Check9",  "Check10", "Check14",
                             "Check15", "Check72", "Check74", "Check25"};
        // Condition boxes come in numbered runs; a name with no box in the window is skipped, not
        // failed.
        for (int i = 38; i <= 43; ++i) names << QStringLiteral("Check%1").arg(i);
        for (int i = 75; i <= 81; ++i) names << QStringLiteral("Check%1").arg(i);
        for (int i = 189; i <= 193; ++i) names << QStringLiteral("Check%1").arg(i);
        for (const QString& name : names)
            if (auto* box = window.findChild<QCheckBox*>(name)) box->setChecked(false);
    }

    void click(const char* name) {
        auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    TempProgramFolder program;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    FixedClock clock{kMoment};
    frmMain window{program.folder(), dialogs, shell, clock};
};

}  // namespace

TEST(SlipBetsOfBetList, GivesEveryBetInListOrder) {
    const std::vector<QString> bets = {"0123456", "0123457", "1,34567"};
    const BetList list = BetList::fromBets(bets);
    const SlipBets slip = slipBetsOf(list);
    ASSERT_EQ(slip.count, 3);
    for (qint32 i = 0; i < slip.count; ++i) EXPECT_EQ(slip.betAt(i), bets[size_t(i)]);
}

TEST_F(SlipWiringTest, PrintSaveAndPrizeCheckWorkOnTheFilteredBets) {
    disableConditions();
    click("Command1");
    const std::size_t bets = window.betList().size();
    // 5184 is the size of the unfiltered cross product, so any condition left on would change it.
    ASSERT_EQ(bets, 5184u);
    // The printed file must carry this count line, ended by CRLF, which ties the print to the
    // filtered list.
    const QString count = QStringLiteral("投注数量:%1\r\n").arg(bets);

    click("Command2");
    ASSERT_EQ(shell.opened.size(), 1);
    QFile printed(shell.opened.first());
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().contains(count.toUtf8()));

    dialogs.answerSaveAs(program.folder().file(QStringLiteral("mine.txt")));
    click("Command3");
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("导出成功！"));
    // The expected value grows by eight characters per bet, so saving a list of another size would
    // miss it.
    EXPECT_EQ(
        program.count(QStringLiteral("SELECT length(Number) FROM tbsave WHERE tbdate = 'mine-2026-3-5'")),
        int(bets) * 8);

    bool opened = false;
    // When the prize-check window is the active modal widget, the callback notes whether Combo1
    // holds one entry and whether the window's parent is the main window. It then closes the
    // window so the click on Command6 returns.
    const ModalWindowGuard guard([&] {
        if (auto* check = qobject_cast<frmcheck*>(QApplication::activeModalWidget())) {
            opened = check->Combo1->count() == 1 && check->parentWidget() == &window;
            check->close();
        }
    });
    click("Command6");
    EXPECT_TRUE(opened);
}
