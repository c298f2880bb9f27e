/*
 * Drives the prize-check window frmcheck over a temporary program folder and checks what its
 * boxes, lists and dialogs show. The fixture stores two draws for kQxc, one draw under another
 * lottery id, and three saved slips, two of them under one name. load() types a slip name into
 * Combo1 and presses Command2 to fill ListView2. Command1 then grades the loaded slip against the
 * drawn number of the issue in Text1, puts that number into Text2 and appends the outcome.
 * ScriptedDialogs records each message the window shows, so tests read dialogs.shown instead of
 * answering a window.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "betting/PrizeOutcome.h"
#include "betting/SavedSlips.h"
#include "gui/LongListView.h"
#include "gui/frmcheck.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

namespace {

// The lottery id every window here is opened for. The fixture's draw under 230 belongs to another
// id and must never be listed or graded.
constexpr int kQxc = 229;

// Display text of one cell, read through the view's model so the test sees what the list shows.
QString cell(QAbstractItemView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}

QString header(QAbstractItemView* view, int column) {
    return view->model()->headerData(column, Qt::Horizontal).toString();
}

class frmcheckTest : public ::testing::Test {
protected:
    frmcheckTest() {
        // Issues are stored oldest first. The window is expected to pick 2026030, the largest, as
        // the latest issue and to list it first.
        program.addDraw(kQxc, 2026029, QStringLiteral("7654321"));
        program.addDraw(kQxc, 2026030, QStringLiteral("1234567"));
        program.addDraw(230, 2026050, QStringLiteral("0000000"));
        const SavedSlips slips(program.databasePath());
        slips.add(QStringLiteral("week-2026-3-5"), QStringLiteral("0000000,"));
        slips.add(QStringLiteral("other-2026-3-6"), QStringLiteral("1111111,"));
        // This second slip under the same name is the newer one, so loading that name gives these
        // three bets, not "0000000,". Each add becomes its own Combo1 entry, which is why the
        // combo holds three items for two names.
        slips.add(QStringLiteral("week-2026-3-5"), QStringLiteral("1234567,1230567,0004000,"));
    }

    void load(frmcheck& window, const QString& name) {
        // Only the edit text is set and no item is selected, so the window has to take the typed
        // text as the key.
        window.Combo1->setEditText(name);
        QTest::mouseClick(window.Command2, Qt::LeftButton);
    }

    TempProgramFolder program;
    ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(frmcheckTest, OpensWithTheLatestIssueTheSlipNamesAndTheDrawsNewestFirst) {
    frmcheck window(program.folder(), kQxc, dialogs, nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("中奖查询"));
    EXPECT_EQ(window.Text1->text(), QStringLiteral("2026030"));
    EXPECT_TRUE(window.Text2->text().isEmpty());
    EXPECT_TRUE(window.outcome().text().isEmpty());
    // There are three entries for three saved slips, while the edit text stays empty until the
    // user picks or types one.
    ASSERT_EQ(window.Combo1->count(), 3);
    EXPECT_EQ(window.Combo1->itemText(0), QStringLiteral("week-2026-3-5"));
    EXPECT_EQ(window.Combo1->itemText(1), QStringLiteral("other-2026-3-6"));
    EXPECT_TRUE(window.Combo1->currentText().isEmpty());

    // Only kQxc's draws are listed, giving two rows; the draw under 230 is left out.
    ASSERT_EQ(window.ListView1->model()->rowCount(), 2);
    EXPECT_EQ(header(window.ListView1, 0), QStringLiteral("期号"));
    EXPECT_EQ(header(window.ListView1, 1), QStringLiteral("开奖结果"));
    EXPECT_EQ(cell(window.ListView1, 0, 0), QStringLiteral("2026030"));
    EXPECT_EQ(cell(window.ListView1, 0, 1), QStringLiteral("1234567"));
    // The hidden third column holds the issue again, here for row 1, the older draw 2026029.
    EXPECT_EQ(cell(window.ListView1, 1, 2), QStringLiteral("2026029"));
    EXPECT_TRUE(window.ListView1->isColumnHidden(2));
    // The slip list has no columns before any slip is loaded.
    EXPECT_EQ(window.ListView2->model()->columnCount(), 0);
}

TEST_F(frmcheckTest, LoadsTheNewestSlipOfTheNameAndGradesItAgainstTheIssue) {
    frmcheck window(program.folder(), kQxc, dialogs, nullptr);
    // Surrounding spaces are trimmed before the lookup, so this still finds the saved name.
    load(window, QStringLiteral("  week-2026-3-5 "));
    ASSERT_EQ(window.ListView2->model()->rowCount(), 3);
    EXPECT_EQ(header(window.ListView2, 0), QStringLiteral("注号"));
    // The first column numbers bets from 1, so row 2 shows bet 3.
    EXPECT_EQ(cell(window.ListView2, 2, 0), QStringLiteral("3"));
    EXPECT_EQ(cell(window.ListView2, 2, 1), QStringLiteral("0004000"));

    QTest::mouseClick(window.Command1, Qt::LeftButton);
    EXPECT_EQ(window.Text2->text(), QStringLiteral("1234567"));
    // Worked outcome for draw 1234567: bet 1 equals it in full and gets the top prize. Bet 2
    // differs only in its fourth digit and gets a fourth prize. Bet 3 gets no lines. Each win
    // takes three lines and a blank line.
    const QString win = QStringLiteral(
        "恭喜您,已中了 特等奖！\n中奖号码是 1234567\n在投注单的第 1 注\n\n"
        "恭喜您,已中了 四等奖！\n中奖号码是 1230567\n在投注单的第 2 注\n\n");
    EXPECT_EQ(window.outcome().text(), win);

    // The drawn number found stays in use, whatever the issue box says now.
    window.Text1->setText(QStringLiteral("x"));
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    // Each press appends to the outcome instead of replacing it, so two presses give the text
    // twice. No message is shown for the issue "x".
    EXPECT_EQ(window.outcome().text(), win + win);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(frmcheckTest, LoadingAndGradingShowTheHourglassAndTheOutcomeLineByLine) {
    frmcheck window(program.folder(), kQxc, dialogs, nullptr);
    std::vector<int> cursors;
    const auto recordCursor = [&cursors] {
        const QCursor* cursor = QApplication::overrideCursor();
        cursors.push_back(cursor ? int(cursor->shape()) : -1);
    };
    // Each model is reset once, by the load and by the grading. Recording the override cursor at
    // that moment shows that the hourglass is up while the work runs.
    QObject::connect(window.ListView2->model(), &QAbstractItemModel::modelAboutToBeReset, recordCursor);
    QObject::connect(window.Text3->model(), &QAbstractItemModel::modelAboutToBeReset, recordCursor);
    load(window, QStringLiteral("week-2026-3-5"));
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    EXPECT_EQ(cursors, (std::vector<int>{Qt::WaitCursor, Qt::WaitCursor}));
    // After both actions no override cursor is left behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QAbstractItemModel* lines = window.Text3->model();
    // Two wins of three lines plus a blank line each make 8 rows. Rows 0–3 are the first win and
    // rows 4–7 the second, so row 5 is the second win's number and row 6 its bet position.
    ASSERT_EQ(lines->rowCount(), 8);
    EXPECT_EQ(cell(window.Text3, 0, 0), QStringLiteral("恭喜您,已中了 特等奖！"));
    EXPECT_EQ(cell(window.Text3, 5, 0), QStringLiteral("中奖号码是 1230567"));
    EXPECT_EQ(cell(window.Text3, 6, 0), QStringLiteral("在投注单的第 2 注"));
}

TEST_F(frmcheckTest, ShortKeyKeepsTheSlipAndUnknownNameEmptiesIt) {
    frmcheck window(program.folder(), kQxc, dialogs, nullptr);
    load(window, QStringLiteral("week-2026-3-5"));
    // A name that trims to two characters is ignored and the loaded slip stays. A longer name that
    // is not saved empties the list but keeps its two columns.
    load(window, QStringLiteral(" ab "));
    EXPECT_EQ(window.ListView2->model()->rowCount(), 3);
    load(window, QStringLiteral("nothing-2026-1-1"));
    EXPECT_EQ(window.ListView2->model()->columnCount(), 2);
    EXPECT_EQ(window.ListView2->model()->rowCount(), 0);
}

TEST_F(frmcheckTest, TypedNameIsTheKeyAsTyped) {
    frmcheck window(program.folder(), kQxc, dialogs, nullptr);
    window.show();
    window.activateWindow();
    // Key clicks need the window active and the combo focused, or the text would not reach the
    // combo.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Combo1->setFocus();
    // The start of a saved name is not completed into that name.
    QTest::keyClicks(window.Combo1, QStringLiteral("week-2026-3"));
    EXPECT_EQ(window.Combo1->currentText(), QStringLiteral("week-2026-3"));
    QTest::mouseClick(window.Command2, Qt::LeftButton);
    // The typed prefix matches no slip, so the list is emptied down to its two columns.
    EXPECT_EQ(window.ListView2->model()->columnCount(), 2);
    EXPECT_EQ(window.ListView2->model()->rowCount(), 0);
}

TEST_F(frmcheckTest, BadIssueIsReportedTitledTavrex) {
    frmcheck window(program.folder(), kQxc, dialogs, nullptr);
    window.Text1->clear();
    // An empty issue box is rejected with a message, with no outcome written and no override
    // cursor left active.
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("期号不能为空！"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Tavrex"));
    EXPECT_TRUE(window.outcome().text().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // With no slip loaded a valid issue still fills in the drawn number.
    window.Text1->setText(QStringLiteral("2026029"));
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    EXPECT_EQ(window.Text2->text(), QStringLiteral("7654321"));
    // With no slip there is nothing to match, so the outcome is the no-win text.
    EXPECT_EQ(window.outcome().text(), QStringLiteral("祝下次好运！"));
}

// A slip is never graded against a draw that is not stored: the check says so, titled "Tavrex", and the
// outcome box keeps what it holds, with a slip loaded or without one. A typed drawn number still grades.
TEST_F(frmcheckTest, IssueWithoutAStoredDrawIsReportedAndTheOutcomeStays) {
    frmcheck window(program.folder(), kQxc, dialogs, nullptr);
    load(window, QStringLiteral("week-2026-3-5"));
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    const QString win = window.outcome().text();
    ASSERT_TRUE(win.startsWith(QStringLiteral("恭喜您,已中了 特等奖！")));
    // With Text2 empty, the press has to look the issue up in the database, and that lookup is
    // what these issues fail.
    window.Text2->clear();
    for (const char* issue : {"2026031", "2026050"}) {  // not downloaded yet; the other lottery's
        SCOPED_TRACE(issue);
        dialogs.shown.clear();
        window.Text1->setText(QString::fromLatin1(issue));
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Kind::Inform);
        EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("没有该期的开奖号码！"));
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Tavrex"));
        EXPECT_TRUE(window.Text2->text().isEmpty());
        // The earlier outcome is left as it was, and Text2 stays empty after the failed lookup.
        EXPECT_EQ(window.outcome().text(), win);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    dialogs.shown.clear();
    // A drawn number typed into Text2 is graded without a lookup, even though Text1 still names an
    // issue with no stored draw.
    window.Text2->setText(QStringLiteral("1234567"));
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(window.outcome().text(), win + win);

    // A fresh window with no slip loaded gets the same single message and keeps an empty outcome.
    frmcheck noSlip(program.folder(), kQxc, dialogs, nullptr);
    noSlip.Text1->setText(QStringLiteral("2026031"));
    QTest::mouseClick(noSlip.Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("没有该期的开奖号码！")});
    EXPECT_TRUE(noSlip.outcome().text().isEmpty());
}

TEST_F(frmcheckTest, DrawnNumberOfAnotherLengthIsShownWholeAndWinsNothing) {
    // The slip's only bet is the first seven digits of both drawn numbers below, so cutting a
    // drawn number to seven digits would turn it into a win.
    SavedSlips(program.databasePath()).add(QStringLiteral("short-2026-3-7"), QStringLiteral("0123456,"));
    const std::pair<qint64, QString> draws[] = {
        {2026031, QStringLiteral("01234567")},
        {2026032, QStringLiteral("0123456789")},
    };
    for (const auto& [issue, number] : draws) program.addDraw(kQxc, issue, number);
    for (const auto& [issue, number] : draws) {
        SCOPED_TRACE(number.toStdString());
        frmcheck window(program.folder(), kQxc, dialogs, nullptr);
        load(window, QStringLiteral("short-2026-3-7"));
        window.Text1->setText(QString::number(issue));
        // The second press grades what the box shows, so a cut number would win there.
        for (int press = 0; press < 2; ++press) {
            QTest::mouseClick(window.Command1, Qt::LeftButton);
            // Text2 shows the whole 8- or 10-digit number after both presses.
            EXPECT_EQ(window.Text2->text().toStdString(), number.toStdString());
            EXPECT_EQ(window.outcome().text().toStdString(), "祝下次好运！");
        }
    }
}

TEST(frmcheck, MissingDatabaseOpensEmpty) {
    TempProgramFolder program(TempProgramFolder::Database::Missing);
    ScriptedDialogs dialogs;
    // Without a database the window still opens, with no issue, no slip names and an empty draw
    // list that keeps its three columns.
    frmcheck window(program.folder(), kQxc, dialogs, nullptr);
    EXPECT_TRUE(window.Text1->text().isEmpty());
    EXPECT_EQ(window.Combo1->count(), 0);
    EXPECT_EQ(window.ListView1->model()->rowCount(), 0);
    EXPECT_EQ(window.ListView1->model()->columnCount(), 3);
}

// A database that is missing, or a file that is no database, has no drawn number of any issue.
TEST(frmcheck, UnreadableDatabaseHasNoDrawnNumberOfTheIssue) {
    // The loop runs once with no database file and once with a 2300-byte text file (23 bytes
    // repeated 100 times) in its place. Both runs must end in the missing-draw message.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "a file that is no database" : "no database");
        TempProgramFolder program(TempProgramFolder::Database::Missing);
        if (present) {
            QFile file(program.databasePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("no database, only text\n").repeated(100));
        }
        ScriptedDialogs dialogs;
        frmcheck window(program.folder(), kQxc, dialogs, nullptr);
        window.Text1->setText(QStringLiteral("2026030"));
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("没有该期的开奖号码！")});
        EXPECT_TRUE(window.Text2->text().isEmpty());
        EXPECT_TRUE(window.outcome().text().isEmpty());
    }
}

TEST_F(frmcheckTest, HomeAndEndGoToTheFirstAndLastRowOfBothLists) {
    // 28 more draws make ListView1 30 rows long, while ListView2 holds the slip's 3 rows.
    for (int issue = 2026001; issue <= 2026028; ++issue)
        program.addDraw(kQxc, issue, QStringLiteral("1111111"));
    frmcheck window(program.folder(), kQxc, dialogs, nullptr);
    window.show();
    load(window, QStringLiteral("week-2026-3-5"));
    for (LongListView* list : {window.ListView1, window.ListView2}) {
        SCOPED_TRACE(list->objectName().toStdString());
        const int last = list->model()->rowCount() - 1;
        ASSERT_GT(last, 1);
        list->setFocus();
        // Starting on row 1 means that Home, as well as End, has to move the current row.
        list->setCurrentIndex(list->model()->index(1, 1));
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int row;
        } keys[] = {
            {Qt::Key_End, Qt::NoModifier, last},
            {Qt::Key_Home, Qt::NoModifier, 0},
            {Qt::Key_End, Qt::ControlModifier, last},
            {Qt::Key_Home, Qt::ControlModifier, 0},
        };
        for (const auto& k : keys) {
            QTest::keyClick(list, k.key, k.modifiers);
            // Each key, with or without Ctrl, moves the current row to the first or last row and
            // selects that row.
            EXPECT_EQ(list->currentIndex().row(), k.row) << k.key << " " << k.modifiers;
            EXPECT_TRUE(list->selectionModel()->isRowSelected(k.row, {})) << k.key;
        }
    }
}
