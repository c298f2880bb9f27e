/*
 * Tests the draw entry window frmInput against a temporary program folder. On opening, the window
 * lists one lottery's draws newest first and proposes the next issue. The add, change, delete and
 * select buttons check the typed issue and number and write table lishi. Failures caused by
 * triggers, a missing file or another connection's exclusive lock must say so and leave the list
 * as the file holds it. Windows come from open(), which reads typeId and folder at each call, so
 * changing either between opens changes what the next window uses.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>
#include <limits>
#include <memory>

#include "gui/frmInput.h"
#include "records/DrawEntry.h"
#include "records/ScopedConnection.h"
#include "support/FixedClock.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

namespace {

// Fixed clock moment; the SQL check in AddAndChangeBothStoreByIssue expects it as a new row's
// k_date and k_input_date.
const QDateTime kNow(QDate(2020, 3, 5), QTime(8, 30, 0));

class frmInputTest : public ::testing::Test {
protected:
    // The lambda captures this, so the window reads typeId whenever it asks, not once at
    // construction.
    std::unique_ptr<frmInput> open() {
        auto window = std::make_unique<frmInput>(
            folder->folder(), [this] { return typeId; }, dialogs, clock);
        window->show();
        return window;
    }
    static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Reads one column of every top-level row, in display order.
    static QStringList column(const frmInput& w, int column) {
        QStringList texts;
        for (int i = 0; i < w.ListView1->topLevelItemCount(); ++i)
            texts << w.ListView1->topLevelItem(i)->text(column);
        return texts;
    }
    // Counts lishi rows matching a raw SQL condition; the default condition 1 counts every row.
    int rows(const QString& where = QStringLiteral("1")) const {
        return folder->count(QStringLiteral("SELECT count(*) FROM lishi WHERE ") + where);
    }

    // Held by pointer so a test can swap in a new folder partway through, as the missing-database
    // case does.
    std::unique_ptr<TempProgramFolder> folder = std::make_unique<TempProgramFolder>();
    ScriptedDialogs dialogs;
    FixedClock clock{kNow};
    int typeId = 229;
};

}  // namespace

TEST_F(frmInputTest, OpensWithTheLotterysDrawsNewestFirstAndProposesTheNextIssue) {
    folder->addDraw(229, 2005001, "0123456");
    folder->addDraw(229, 2005003, "7654321");
    // Added last and with only five digits, this draw shows that the list orders by issue, not by
    // insertion, and that it pads short numbers.
    folder->addDraw(229, 2005002, "12345");
    // A draw of another lottery must not appear.
    folder->addDraw(58, 2005009, "9999999");
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "号码录入");
    EXPECT_EQ(column(*w, 0), (QStringList{"2005003", "2005002", "2005001"}));
    // Each present digit is followed by two spaces, and each missing position is two spaces; for
    // example 12345 gives 5×3 + 2×2 = 19 characters.
    EXPECT_EQ(column(*w, 1),
              (QStringList{"7  6  5  4  3  2  1  ", "1  2  3  4  5      ", "0  1  2  3  4  5  6  "}));
    // The hidden third column repeats the issue.
    EXPECT_EQ(column(*w, 2), column(*w, 0));
    EXPECT_TRUE(w->ListView1->isColumnHidden(2));
    EXPECT_EQ(w->ListView1->headerItem()->text(1), "开奖结果");
    // The proposed issue is the highest stored issue plus one: 2005003 + 1.
    EXPECT_EQ(w->Text1->text(), "2005004");
    EXPECT_EQ(w->Text2->text(), QString());
    w->Text1->clear();
    QTest::keyClicks(w->Text1, QStringLiteral("20050045"));
    EXPECT_EQ(w->Text1->text(), "2005004");  // seven characters typed at most
    EXPECT_EQ(w->Text2->font().pointSize(), 12);
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    EXPECT_TRUE(dialogs.shown.empty());

    typeId = 243;  // another lottery, opened anew
    auto other = open();
    EXPECT_EQ(other->ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(other->Text1->text(), QString());
}

// The largest issue a 64-bit number holds has no next one to propose.
TEST_F(frmInputTest, OpensWithoutAProposedIssueAfterTheLargestIssue) {
    // The largest qint64 has no successor, so the issue box stays empty rather than overflowing,
    // and no message is shown.
    folder->addDraw(229, std::numeric_limits<qint64>::max(), "1234567");
    auto w = open();
    EXPECT_EQ(column(*w, 0), QStringList{"9223372036854775807"});
    EXPECT_EQ(w->Text1->text(), QString());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(frmInputTest, ListShowsSevenPositionsOfAnyDrawnNumber) {
    // Only the first seven digits of a longer number appear.
    EXPECT_EQ(DrawEntry::listNumberText("123456789"), "1  2  3  4  5  6  7  ");
    // An empty number still gives seven blank positions of two spaces each; a single digit adds
    // just itself, giving 15.
    EXPECT_EQ(DrawEntry::listNumberText(""), QString(14, QLatin1Char(' ')));
    EXPECT_EQ(DrawEntry::listNumberText("1").size(), 15);
}

struct CheckCase {
    QString issue;
    QString number;
    QString message;
};

// Lets gtest print a failing parameter as its issue, number and expected message.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << '"' << c.issue.toStdString() << "\" \"" << c.number.toStdString() << "\" -> "
        << c.message.toStdString();
}

class frmInputCheckTest : public frmInputTest, public ::testing::WithParamInterface<CheckCase> {};

// Each rejected input shows only its message, and neither the file nor the boxes change.
TEST_P(frmInputCheckTest, AddAndChangeRejectWithTheFirstFailedCheck) {
    folder->addDraw(229, 2005001, "1111111");
    // Add and change run the same checks; each pass opens a fresh window and clears the recorded
    // messages first.
    for (const bool change : {false, true}) {
        auto w = open();
        dialogs.shown.clear();
        w->Text1->setText(GetParam().issue);
        w->Text2->setText(GetParam().number);
        click(change ? w->Command2 : w->Command1);
        // Exactly one message, the first failed check's, with the window's title; later checks
        // must add nothing.
        ASSERT_EQ(dialogs.texts(), QStringList{GetParam().message});
        EXPECT_EQ(dialogs.shown[0].title, "Tavrex(排列7)");
        // The seeded row is still the only row and keeps its number.
        EXPECT_EQ(rows(), 1);
        EXPECT_EQ(rows("k_haoma = '1111111'"), 1);
        EXPECT_EQ(w->Text1->text(), GetParam().issue);
        EXPECT_EQ(w->Text2->text(), GetParam().number);
    }
}

// The cases fix the order of checks. An empty issue is reported whatever the number holds. A bad
// issue is reported before an empty number. The digits-only rule turns away signs, points,
// exponents, spaces and full-width digits. The seven-digit length check comes last for each box.
INSTANTIATE_TEST_SUITE_P(Inputs, frmInputCheckTest,
                         ::testing::Values(CheckCase{"", "", "期号不能为空！"},
                                           CheckCase{"", "1234567", "期号不能为空！"},
                                           CheckCase{"abcdefg", "1234567", "请输入正确的期号！"},
                                           CheckCase{"200500x", "", "请输入正确的期号！"},
                                           CheckCase{"+200501", "1234567", "请输入正确的期号！"},
                                           CheckCase{"-200501", "1234567", "请输入正确的期号！"},
                                           CheckCase{"20050.1", "1234567", "请输入正确的期号！"},
                                           CheckCase{"2005e01", "1234567", "请输入正确的期号！"},
                                           CheckCase{" 200501", "1234567", "请输入正确的期号！"},
                                           CheckCase{"２００５００１", "1234567", "请输入正确的期号！"},
                                           CheckCase{"200500", "1234567", "请输入7位数的期号！"},
                                           CheckCase{"2005001", "", "开奖号码不能为空！"},
                                           CheckCase{"2005001", "123456x", "请输入正确的开奖号码！"},
                                           CheckCase{"2005001", "+123456", "请输入正确的开奖号码！"},
                                           CheckCase{"2005001", "1.23456", "请输入正确的开奖号码！"},
                                           CheckCase{"2005001", "1e23456", "请输入正确的开奖号码！"},
                                           CheckCase{"2005001", "123456 ", "请输入正确的开奖号码！"},
                                           CheckCase{"2005001", "１２３４５６７", "请输入正确的开奖号码！"},
                                           CheckCase{"2005001", "123456", "请输入7位数的开奖号码！"}));

TEST_F(frmInputTest, DeleteChecksOnlyTheIssue) {
    folder->addDraw(229, 2005001, "1111111");
    // Delete ignores the number box, so an empty or valid number never changes which issue message
    // is shown.
    for (const CheckCase& c :
         {CheckCase{"", "1111111", "期号不能为空！"}, CheckCase{"20050x1", "", "请输入正确的期号！"},
          CheckCase{"+200501", "", "请输入正确的期号！"}, CheckCase{"200500", "", "请输入7位数的期号！"}}) {
        auto w = open();
        dialogs.shown.clear();
        w->Text1->setText(c.issue);
        w->Text2->setText(c.number);
        click(w->Command3);
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(rows(), 1);
        EXPECT_EQ(w->Text1->text(), c.issue);
        EXPECT_EQ(w->Text2->text(), c.number);
    }
}

TEST_F(frmInputTest, AddAndChangeBothStoreByIssue) {
    folder->addDraw(229, 2005001, "1111111");
    folder->addDraw(58, 2005001, "5555555");
    auto w = open();

    w->Text1->setText("2005001");
    w->Text2->setText("0222222");
    click(w->Command1);  // 新增 of an existing issue changes it
    w->Text1->setText("2005002");
    w->Text2->setText("3333333");
    click(w->Command2);  // 修改 of a new issue adds it

    // Each button reports its own success message, even though add replaced a row and change
    // created one.
    EXPECT_EQ(dialogs.texts(), (QStringList{"新建数据成功！", "修改数据成功！"}));
    EXPECT_EQ(rows("typeid = 229"), 2);
    // Add of an existing issue replaced its number for lottery 229 only; lottery 58's row for the
    // same issue is untouched.
    EXPECT_EQ(rows("typeid = 229 AND k_no = 2005001 AND k_haoma = '0222222'"), 1);
    EXPECT_EQ(rows("typeid = 58 AND k_haoma = '5555555'"), 1);
    // The added row must take the clock's moment for both dates, 0 for k_t_num and id 1.
    EXPECT_EQ(
        rows("k_no = 2005002 AND k_date = '2020-03-05 08:30:00' AND k_input_date = k_date AND k_t_num = 0 "
             "AND id = 1"),
        1);
    // The new highest draw heads the list; the boxes keep the typed texts.
    EXPECT_EQ(column(*w, 0), (QStringList{"2005002", "2005001"}));
    EXPECT_EQ(w->Text1->text(), "2005002");
    EXPECT_EQ(w->Text2->text(), "3333333");
}

TEST_F(frmInputTest, DeleteRemovesTheIssueAndEmptiesTheBoxes) {
    folder->addDraw(229, 2005001, "1111111");
    folder->addDraw(229, 2005002, "2222222");
    auto w = open();
    w->Text1->setText("2005001");  // the drawn-number box is not needed
    click(w->Command3);
    EXPECT_EQ(column(*w, 0), QStringList{"2005002"});
    w->Text1->setText("2005009");
    w->Text2->setText("9999999");
    click(w->Command3);  // no such draw
    // Deleting an issue with no stored draw still reports success.
    EXPECT_EQ(dialogs.texts(), (QStringList{"删除数据成功！", "删除数据成功！"}));
    EXPECT_EQ(column(*w, 0), QStringList{"2005002"});
    // A delete empties both boxes.
    EXPECT_EQ(w->Text1->text(), QString());
    EXPECT_EQ(w->Text2->text(), QString());
}

TEST_F(frmInputTest, SelectCopiesTheSelectedRowIntoTheBoxes) {
    folder->addDraw(229, 2005001, "0123456");
    folder->addDraw(229, 2005002, "7777777");
    auto w = open();
    w->Text2->setText("typed");
    click(w->Command5);  // nothing selected
    // With nothing selected both boxes keep their contents, including the proposed issue 2005003.
    EXPECT_EQ(w->Text1->text(), "2005003");
    EXPECT_EQ(w->Text2->text(), "typed");

    // Row 1 is the older draw, because the list runs newest first.
    w->ListView1->topLevelItem(1)->setSelected(true);
    click(w->Command5);
    EXPECT_EQ(w->Text1->text(), "2005001");
    EXPECT_EQ(w->Text2->text(), "0123456");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(frmInputTest, FailedWritesSayFailedAndShowWhatTheFileHolds) {
    folder->addDraw(229, 2005001, "1111111");
    // Each trigger aborts its kind of write on lishi, so all three buttons fail inside the
    // database.
    folder->exec("CREATE TRIGGER no_insert BEFORE INSERT ON lishi BEGIN SELECT RAISE(ABORT, 'full'); END");
    folder->exec("CREATE TRIGGER no_update BEFORE UPDATE ON lishi BEGIN SELECT RAISE(ABORT, 'full'); END");
    folder->exec("CREATE TRIGGER no_delete BEFORE DELETE ON lishi BEGIN SELECT RAISE(ABORT, 'full'); END");
    auto w = open();
    w->Text1->setText("2005002");
    w->Text2->setText("2222222");
    click(w->Command1);
    w->Text1->setText("2005001");
    click(w->Command2);
    click(w->Command3);
    EXPECT_EQ(dialogs.texts(), (QStringList{"新建数据失败！", "修改数据失败！", "删除数据失败！"}));
    // After the three failures the list still shows only the seeded draw.
    EXPECT_EQ(column(*w, 1), QStringList{"1  1  1  1  1  1  1  "});

    // The file goes missing while the window is open.
    folder = std::make_unique<TempProgramFolder>(TempProgramFolder::Database::Missing);
    // Opens against a folder with no database file: no draws, so no issue is proposed.
    auto gone = open();
    EXPECT_EQ(gone->Text1->text(), QString());
    gone->Text1->setText("2005002");
    gone->Text2->setText("2222222");
    click(gone->Command1);
    EXPECT_EQ(dialogs.texts().back(), "新建数据失败！");
    EXPECT_EQ(gone->ListView1->topLevelItemCount(), 0);
    // A failed add must not create the missing database file.
    EXPECT_FALSE(QFile::exists(folder->databasePath()));
}

// Another program holds the database locked on a connection of its own, so that no one else may read or
// write it: every write fails and says so, and the list keeps its rows, as nothing changed. Once the lock is
// gone the same window still shows them and writes again.
TEST_F(frmInputTest, WritesFailingOnAnotherProgramsLockKeepTheList) {
    folder->addDraw(229, 2005001, "1111111");
    folder->addDraw(229, 2005002, "0222222");
    auto w = open();
    const QStringList issues{"2005002", "2005001"};
    const QStringList numbers{"0  2  2  2  2  2  2  ", "1  1  1  1  1  1  1  "};
    {
        // A separate named connection plays the other program; its exclusive transaction makes the
        // window's writes fail until the ROLLBACK at the end of the block.
        ScopedConnection other(QStringLiteral("QSQLITE"), QStringLiteral("other-program-"));
        other.connection().setDatabaseName(folder->databasePath());
        ASSERT_TRUE(other.connection().open());
        ASSERT_TRUE(QSqlQuery(other.connection()).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        w->Text1->setText("2005003");
        w->Text2->setText("3333333");
        click(w->Command1);
        // A failed write must leave the list's rows in place rather than emptying it.
        EXPECT_EQ(column(*w, 0), issues);
        w->Text1->setText("2005001");
        click(w->Command2);
        EXPECT_EQ(column(*w, 0), issues);
        click(w->Command3);
        EXPECT_EQ(dialogs.texts(), (QStringList{"新建数据失败！", "修改数据失败！", "删除数据失败！"}));
        EXPECT_EQ(column(*w, 0), issues);
        EXPECT_EQ(column(*w, 1), numbers);
        ASSERT_TRUE(QSqlQuery(other.connection()).exec(QStringLiteral("ROLLBACK")));
    }
    // The rollback leaves the file with just the two seeded draws.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(column(*w, 0), issues);
    EXPECT_EQ(column(*w, 1), numbers);
    w->Text1->setText("2005003");
    w->Text2->setText("3333333");
    // The same window writes again once the lock is gone, and the list rereads with the new draw
    // first.
    click(w->Command1);
    EXPECT_EQ(dialogs.texts().back(), "新建数据成功！");
    EXPECT_EQ(column(*w, 0), (QStringList{"2005003", "2005002", "2005001"}));
}
