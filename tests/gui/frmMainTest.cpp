/*
 * Drives the main lottery window through its controls and checks what it shows: the start state,
 * the candidate-digit and banker rows, the filter condition rows, the filter run with its bet list
 * and totals, and the tool bar. Most tests use the MainWindowTest fixture's helpers (click,
 * tickOnly, text, caption, list, betRows, toolBar) and its scripted dialogs, shell and clock, so
 * any question must have an answer queued with dialogs.answer before the click that raises it. The
 * run tests compare the window against runFilterBetByBet fed the same input through inputOf.
 * AddressSpaceCap and OneCpu change process-wide limits, and each restores them when it goes out
 * of scope.
 */
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <fstream>
#include <optional>

#include "MainWindowFixture.h"
#include "betting/FilterRun.h"
#include "fixtures/Fixtures.h"
#include "gui/frmInput.h"
#include "gui/frmchoice.h"
#include "gui/frmlearn.h"
#include "gui/frmpic1.h"
#include "gui/frmpic3.h"
#include "guisupport/ModalWindowGuard.h"
#include "records/DrawDatabase.h"
#include "records/Omission.h"
#include "support/LateWriterPipe.h"
#include "support/SecondUser.h"

namespace {

// Edit boxes of the seven bet positions in position order; Text4 is not among them because it
// holds the lottery type id, 229 at start.
constexpr const char* kPositionVisible[] = {"Text1", "Text2", "Text3", "Text5", "Text6", "Text7", "Text8"};
// Hidden twins of the position texts, which keep the digits in the order they were clicked.
constexpr const char* kPositionHidden[] = {"Text1Hide", "Text2Hide", "Text3Hide", "Text5Hide",
                                           "Text6Hide", "Text7Hide", "Text8Hide"};
// Names of the ten-box digit arrays, one per position; a box is named like "Check83(4)".
constexpr const char* kPositionDigits[] = {"Check1",  "Check2",  "Check3", "Check83",
                                           "Check87", "Check88", "Check89"};
// The select-all box of each position, paired by index with kPositionDigits.
constexpr const char* kSelectAll[] = {"Check11", "Check12", "Check13", "Check82",
                                      "Check84", "Check85", "Check86"};
// Start digits of each position, for example "0123" for the first and the fourth.
const QString kDefaults[] = {"0123", "456", "789", "0123", "456", "789", "0123"};

// Reads a ten-box array in digit order, so ticking 7, 2 and 5 in any order gives "257" and no
// ticked box gives an empty string.
QString tickedDigits(MainWindowTest& test, const char* array) {
    QString digits;
    for (int d = 0; d < 10; ++d)
        if (test.control<QCheckBox>(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(d))->isChecked())
            digits += QChar(u'0' + d);
    return digits;
}

// The first draws of the real history, so the previous-draw and omission rows see real data.
void addRealDraws(const TempProgramFolder& program, int typeId, int count) {
    // A missing or empty history file fails the calling test here instead of giving an empty
    // table.
    std::vector<Draw> draws = readRealDraws();
    ASSERT_FALSE(draws.empty());
    // Asking for more draws than the history holds keeps all of them.
    draws.resize(std::min<std::size_t>(draws.size(), static_cast<std::size_t>(count)));
    // An empty message from insertDraws means every draw was stored.
    ASSERT_EQ(insertDraws(program.databasePath(), typeId, draws), QString());
}

// Caps the process's address space a margin above what it holds now, so that a larger allocation fails as
// it would on a machine without the memory.
class AddressSpaceCap {
public:
    // The new soft limit is the current size from the first field of /proc/self/statm, in pages
    // times the page size, plus margin; with a 16 MB margin and 1000 pages of 4096 bytes it is
    // 4096000 + 16777216 bytes.
    explicit AddressSpaceCap(std::size_t margin) {
        // previous_ is saved before the change so the destructor can put back both the soft and
        // the hard limit.
        getrlimit(RLIMIT_AS, &previous_);
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        statm >> pages;
        rlimit capped = previous_;
        capped.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + margin;
        // A statm read of zero pages would cap the address space at the margin alone, so the test
        // reports it as a failure.
        EXPECT_TRUE(pages > 0 && setrlimit(RLIMIT_AS, &capped) == 0);
    }
    // Restoring in the destructor lifts the cap even when a failed assertion leaves the scope
    // early.
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &previous_); }
    AddressSpaceCap(const AddressSpaceCap&) = delete;
    AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

private:
    // Value-initialised so that a failed getrlimit leaves zeros instead of garbage.
    rlimit previous_{};
};

// Keeps the process on one CPU, so that a filter run starts no thread of its own.
class OneCpu {
public:
    // Keeps only the lowest-numbered CPU of the current mask; with CPUs 2, 3 and 5 allowed, only 2
    // remains.
    OneCpu() {
        sched_getaffinity(0, sizeof(previous_), &previous_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (!CPU_ISSET(cpu, &previous_)) continue;
            CPU_SET(cpu, &one);
            // Stops at the first allowed CPU, so the new mask holds exactly one.
            break;
        }
        EXPECT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    }
    // Puts the whole saved mask back when the guard leaves scope.
    ~OneCpu() { sched_setaffinity(0, sizeof(previous_), &previous_); }
    OneCpu(const OneCpu&) = delete;
    OneCpu& operator=(const OneCpu&) = delete;

private:
    cpu_set_t previous_{};
};

}  // namespace

// The first window() call builds the window before anything is read from it.
TEST_F(MainWindowTest, StartsWithTheFixedStartState) {
    window();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Tavrex(6+1,排列7)--Brelmont--Corvane开发"));
    EXPECT_EQ(text("Text4"), "229");
    EXPECT_EQ(window().currentTypeId(), 229);
    EXPECT_EQ(caption("Label35"), QStringLiteral("七星彩"));
    for (int p = 0; p < 7; ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(text(kPositionVisible[p]), kDefaults[p]);
        EXPECT_EQ(text(kPositionHidden[p]), kDefaults[p]);
        EXPECT_EQ(tickedDigits(*this, kPositionDigits[p]), kDefaults[p]);
        EXPECT_FALSE(control<QCheckBox>(QLatin1String(kSelectAll[p]))->isChecked());
        const QFont font = control<QLineEdit>(QLatin1String(kPositionVisible[p]))->font();
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.pointSize(), 10);
        // Only the first three position boxes refuse typed text, which
        // TypedCandidateTextStandsUntilTheNextClickInItsRow relies on.
        EXPECT_EQ(control<QLineEdit>(QLatin1String(kPositionVisible[p]))->isReadOnly(), p < 3);
    }
    EXPECT_EQ(text("Text9"), "");
    EXPECT_EQ(text("Text10"), "");
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("Text9"))->font().pointSize(), 10);
    EXPECT_EQ(tickedDigits(*this, "Check91"), "");
    EXPECT_FALSE(control<QCheckBox>(QStringLiteral("Check90"))->isChecked());

    // One filter condition row: its enable box, the two bound lists, their start texts and how
    // many values each list offers.
    struct Row {
        const char* enable;
        const char* minimum;
        const char* maximum;
        const char* low;
        const char* high;
        int offered;
    };
    // Every list offers the values 0 to offered-1 in order, so the row of Check74 lists "0" to
    // "150" and starts at 40 to 80.
    const Row rows[] = {
        {"Check4", "Combo1", "Combo2", "3", "4", 8},     {"Check14", "Combo17", "Combo18", "3", "4", 8},
        {"Check10", "Combo13", "Combo14", "2", "4", 8},  {"Check9", "Combo11", "Combo12", "20", "40", 64},
        {"Check39", "Combo27", "Combo28", "2", "5", 8},  {"Check40", "Combo29", "Combo30", "0", "2", 8},
        {"Check41", "Combo31", "Combo32", "2", "5", 8},  {"Check42", "Combo33", "Combo34", "2", "5", 8},
        {"Check43", "Combo35", "Combo36", "4", "7", 8},  {"Check38", "Combo25", "Combo26", "0", "2", 9},
        {"Check72", "Combo37", "Combo38", "7", "9", 10}, {"Check74", "Combo41", "Combo42", "40", "80", 151},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.enable);
        EXPECT_TRUE(control<QCheckBox>(QLatin1String(row.enable))->isChecked());
        for (const auto& [name, value] :
             {std::pair{row.minimum, row.low}, std::pair{row.maximum, row.high}}) {
            QComboBox* bound = list(name);
            EXPECT_TRUE(bound->isEnabled());
            EXPECT_EQ(bound->currentText(), QLatin1String(value));
            ASSERT_EQ(bound->count(), row.offered);
            EXPECT_EQ(bound->itemText(0), "0");
            EXPECT_EQ(bound->itemText(row.offered - 1), QString::number(row.offered - 1));
        }
    }
    // The window's settings at start must equal a default-constructed FilterSettings, so a change
    // to either default shows up here.
    EXPECT_EQ(window().filterSettings(), [] {
        FilterSettings defaults;
        return defaults;
    }());

    EXPECT_EQ(betRows()->rowCount(), 0);
    // The bet list has two columns, the running number and the bet.
    EXPECT_EQ(betRows()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("注码"));
    EXPECT_EQ(betRows()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("结果"));
    for (const char* count : {"Label40", "Label41", "Label42"}) EXPECT_EQ(caption(count), "");
    EXPECT_TRUE(control<QProgressBar>(QStringLiteral("ProgressBar1"))->isHidden());
    EXPECT_TRUE(dialogs.shown.empty());
}

// Twips are divided by 15, so Label32 at 4560 and 720 twips must start at pixel 304, 48.
TEST_F(MainWindowTest, StepCaptionsAndTheFilterButtonStandWhereGiven) {
    // Left and top in twips, 15 to a pixel at 96 dpi; a caption's place is where its characters start.
    const std::pair<const char*, QPoint> places[] = {
        {"Label25(0)", {240, 720}}, {"Label32", {4560, 720}},  {"Label33", {9000, 720}},
        {"Command1", {9840, 720}},  {"Label34", {10920, 720}},
    };
    for (const auto& [name, twips] : places) {
        SCOPED_TRACE(name);
        const QWidget* shown = control(QLatin1String(name));
        QPoint start = shown->pos();
        if (const auto* caption = qobject_cast<const QLabel*>(shown)) {
            const QFontMetrics metrics(caption->font());
            // For a label the vertical place is moved from the widget top down to the top of the
            // drawn characters, using ascent plus the top of the tight bounding box.
            start.ry() += metrics.ascent() + metrics.tightBoundingRect(caption->text()).top();
        }
        EXPECT_EQ(start, twips / 15);
        // No control may run past the right edge of the window.
        EXPECT_LE(shown->geometry().right(), window().width());
    }
    // The characters of 第二步 end above the title of the condition frame below them.
    const auto* step2 = control<QLabel>(QStringLiteral("Label32"));
    const QFontMetrics metrics(step2->font());
    EXPECT_LT(step2->y() + metrics.ascent() + metrics.tightBoundingRect(step2->text()).bottom(),
              control(QStringLiteral("Frame5"))->y());
    // Each caption ends before the next one starts.
    EXPECT_LT(control(QStringLiteral("Label33"))->geometry().right(),
              control(QStringLiteral("Command1"))->x());
    EXPECT_LT(control(QStringLiteral("Command1"))->geometry().right(),
              control(QStringLiteral("Label34"))->x());

    const QPalette filter = control(QStringLiteral("Command1"))->palette();
    // The colour is given as a BGR literal: low byte FF is red, the next byte 50 is green.
    EXPECT_EQ(filter.color(QPalette::Button), QColor(255, 80, 0));  // &H000050FF&
    EXPECT_EQ(filter.color(QPalette::ButtonText), QColor(Qt::black));
}

// Builds a fresh program folder and window for each case instead of using the fixture, since the
// database contents must differ per case.
TEST(MainWindowStart, ReadsTheIssueRangeOfTheStartLottery) {
    struct Case {
        const char* name;
        TempProgramFolder::Database database;
        std::vector<std::pair<int, qint64>> draws;
        const char* from;
        const char* to;
    };
    // The range is the lowest and highest issue of type 229 alone, so the draws of types 58 and
    // 243 do not widen it to 2004001 or 2006001.
    const Case cases[] = {
        {"no draws", TempProgramFolder::Database::FromSchema, {}, "", ""},
        {"no database", TempProgramFolder::Database::Missing, {}, "", ""},
        {"one draw", TempProgramFolder::Database::FromSchema, {{229, 2005001}}, "2005001", "2005001"},
        {"three draws in any order, other lotteries left out",
         TempProgramFolder::Database::FromSchema,
         {{229, 2005002}, {58, 2004001}, {229, 2005003}, {229, 2005001}, {243, 2006001}},
         "2005001",
         "2005003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder program(c.database);
        for (const auto& [typeId, issue] : c.draws) program.addDraw(typeId, issue, QStringLiteral("1234567"));
        ScriptedDialogs dialogs;
        RecordingShell shell;
        FixedClock clock(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        // The fixed clock keeps anything that reads the time from depending on the day the test
        // runs.
        frmMain window(program.folder(), dialogs, shell, clock);
        const FilterCondition& exclusion = window.filterSettings()[FilterRow::DrawnNumberExclusion];
        EXPECT_EQ(exclusion.minimum, QLatin1String(c.from));
        EXPECT_EQ(exclusion.maximum, QLatin1String(c.to));
        // The exclusion row starts unticked however many draws there are.
        EXPECT_FALSE(exclusion.enabled);
        // A missing database gives an empty range without any message.
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST_F(MainWindowTest, DigitBoxesKeepTheClickOrderAndShowTheDigitsSorted) {
    // tickOnly with an empty digit list leaves every box of the first position unticked.
    tickOnly("Check1", "");
    EXPECT_EQ(text("Text1"), "");
    EXPECT_EQ(text("Text1Hide"), "");
    for (int d : {7, 2, 5}) click(box("Check1", d));
    // Clicks 7, 2 and 5 are kept in that order in the hidden text while the visible text shows
    // them sorted.
    EXPECT_EQ(text("Text1Hide"), "725");
    EXPECT_EQ(text("Text1"), "257");
    click(box("Check1", 2));
    // Unticking a digit removes it from both texts and keeps the order of the rest.
    EXPECT_EQ(text("Text1Hide"), "75");
    EXPECT_EQ(text("Text1"), "57");
    EXPECT_FALSE(control<QCheckBox>(QStringLiteral("Check11"))->isChecked());
}

TEST_F(MainWindowTest, SelectAllTicksEveryDigitAfterThoseTickedBefore) {
    tickOnly("Check83", "");
    click(box("Check83", 4));
    click(box("Check83", 0));
    click("Check82");
    // The digits ticked before select-all stay first, 4 then 0, and the others follow in ascending
    // order.
    EXPECT_EQ(text("Text5Hide"), "4012356789");
    EXPECT_EQ(text("Text5"), "0123456789");
    EXPECT_EQ(tickedDigits(*this, "Check83"), "0123456789");

    click(box("Check83", 3));  // 全选 stays ticked when a digit is unticked by hand
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("Check82"))->isChecked());
    EXPECT_EQ(text("Text5"), "012456789");

    click("Check82");  // unticking 全选 unticks every digit
    EXPECT_EQ(tickedDigits(*this, "Check83"), "");
    EXPECT_EQ(text("Text5"), "");
    EXPECT_EQ(text("Text5Hide"), "");

    // Ticking all ten boxes one by one does not tick the select-all box.
    for (int d = 0; d < 10; ++d) click(box("Check83", d));  // all ten by hand leave 全选 unticked
    EXPECT_FALSE(control<QCheckBox>(QStringLiteral("Check82"))->isChecked());
    // Ticking select-all with every digit already ticked rebuilds the hidden text in ascending
    // order.
    click("Check82");
    EXPECT_EQ(text("Text5Hide"), "0123456789");
    EXPECT_EQ(text("Text5"), "0123456789");
}

TEST_F(MainWindowTest, TypedCandidateTextStandsUntilTheNextClickInItsRow) {
    QLineEdit* position4 = control<QLineEdit>(QStringLiteral("Text5"));
    position4->clear();
    QTest::keyClicks(position4, QStringLiteral("9x9"));
    EXPECT_EQ(position4->text(), "9x9");
    // Typing changes only the visible text; the hidden text and the boxes still hold the start
    // digits.
    EXPECT_EQ(text("Text5Hide"), "0123");
    EXPECT_EQ(tickedDigits(*this, "Check83"), "0123");
    // A click in the row rebuilds the visible text from the boxes, replacing "9x9" with the start
    // digits plus 8.
    click(box("Check83", 8));
    EXPECT_EQ(position4->text(), "01238");

    const QString longText(40000, u'7');  // no length limit
    position4->setText(longText);
    EXPECT_EQ(position4->text(), longText);

    QLineEdit* position1 = control<QLineEdit>(QStringLiteral("Text1"));
    // Text1 is read-only, so the typed 5 is ignored.
    QTest::keyClicks(position1, QStringLiteral("5"));
    EXPECT_EQ(position1->text(), "0123");
}

TEST_F(MainWindowTest, BankerDigitsStopAtSeven) {
    // Seven banker digits are the most allowed; Text10 keeps the click order and Text9 shows them
    // sorted.
    for (int d : {9, 0, 5, 3, 1, 7, 2}) click(box("Check91", d));
    EXPECT_EQ(text("Text10"), "9053172");
    EXPECT_EQ(text("Text9"), "0123579");
    EXPECT_TRUE(control<QLineEdit>(QStringLiteral("Text9"))->font().bold());

    // An eighth digit raises the message and is unticked again, leaving both texts as they were.
    click(box("Check91", 4));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("最多只能选择7个胆码！"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Tavrex(排列7)"));
    EXPECT_FALSE(box("Check91", 4)->isChecked());
    EXPECT_EQ(text("Text10"), "9053172");
    EXPECT_EQ(text("Text9"), "0123579");

    // After unticking 5, the 4 fits as the seventh digit and is added at the end of the click
    // order: 9, 0, 3, 1, 7, 2, 4.
    click(box("Check91", 5));
    click(box("Check91", 4));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(text("Text10"), "9031724");
    EXPECT_EQ(text("Text9"), "0123479");
}

TEST_F(MainWindowTest, ClearEmptiesTheBankerRowAndStaysTicked) {
    for (int d : {3, 7}) click(box("Check91", d));
    // Ticking the clear box empties the banker boxes and both banker texts.
    click("Check90");
    EXPECT_EQ(tickedDigits(*this, "Check91"), "");
    EXPECT_EQ(text("Text9"), "");
    EXPECT_EQ(text("Text10"), "");
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("Check90"))->isChecked());

    // Typed text goes into Text9 without touching the boxes, and eight digits raise no message
    // here.
    QTest::keyClicks(control<QLineEdit>(QStringLiteral("Text9")), QStringLiteral("12345678"));
    click("Check90");  // only unticks 清除
    EXPECT_EQ(text("Text9"), "12345678");
    click("Check90");  // clears again, typed text included
    EXPECT_EQ(text("Text9"), "");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindowTest, EnableBoxesDisableTheirListsAndKeepTheTexts) {
    // Unticking an enable box only disables its two lists; their texts stay for when the row is
    // ticked again.
    click("Check9");
    EXPECT_FALSE(list("Combo11")->isEnabled());
    EXPECT_FALSE(list("Combo12")->isEnabled());
    EXPECT_EQ(list("Combo11")->currentText(), "20");
    EXPECT_EQ(list("Combo12")->currentText(), "40");
    EXPECT_FALSE(window().filterSettings()[FilterRow::DigitSum].enabled);
    click("Check9");
    EXPECT_TRUE(list("Combo11")->isEnabled());
    EXPECT_TRUE(window().filterSettings()[FilterRow::DigitSum].enabled);
    EXPECT_EQ(window().filterSettings()[FilterRow::DigitSum].minimum, "20");
    EXPECT_EQ(window().filterSettings()[FilterRow::DigitSum].maximum, "40");

    // The lists are editable, so typed text counts even when it is not among the offered values,
    // as 12 is not among 0 to 7 here.
    QComboBox* oddMaximum = list("Combo2");
    oddMaximum->lineEdit()->clear();
    QTest::keyClicks(oddMaximum->lineEdit(), QStringLiteral("12"));
    EXPECT_EQ(oddMaximum->currentText(), "12");
    EXPECT_EQ(window().filterSettings()[FilterRow::OddCount].maximum, "12");
    // Index 5 holds the text "5" because each list offers its values from 0 upward.
    oddMaximum->setCurrentIndex(5);
    EXPECT_EQ(window().filterSettings()[FilterRow::OddCount].maximum, "5");
}

// The filter run on screen ---------------------------------------------------------------------------------

namespace {

// Builds the input the expected result is computed from, reading the positions and banker digits
// given by the caller and the settings straight from the window.
FilterRunInput inputOf(frmMain& window, const TempProgramFolder& program, const CandidateTexts& positions,
                       const QString& banker) {
    FilterRunInput input;
    input.positions = positions;
    input.bankerDigits = banker;
    input.settings = window.filterSettings();
    // The lambdas capture the database by value, so they stay usable after this function returns.
    const DrawDatabase database(program.databasePath());
    const int typeId = window.currentTypeId();
    // With no draw of the current type latestDraw keeps its default.
    if (const auto latest = database.FindLatestDraw(typeId)) input.latestDraw = latest->number;
    input.positionOmission = [database, typeId] { return Funyilou(database, typeId); };
    input.drawnNumbersInRange = [database, typeId](std::int64_t lowest, std::int64_t highest) {
        return database.ListNumbersInRange(typeId, lowest, highest);
    };
    return input;
}

// The start candidate digits of the seven positions, as in kDefaults.
CandidateTexts defaultPositions() {
    return {"0123", "456", "789", "0123", "456", "789", "0123"};
}

}  // namespace

class MainWindowRunTest : public MainWindowTest {
protected:
    // 150 real draws of type 229 give the previous-draw and omission rows data to judge against.
    void SetUp() override { addRealDraws(program, 229, 150); }

    // Compares the three totals and every row of the bet list with a bet-by-bet run of the same
    // input; the totals are shown with the suffix 注.
    void expectRowsAsLiteralRun(const CandidateTexts& positions, const QString& banker) {
        const FilterRunResult expected = runFilterBetByBet(inputOf(window(), program, positions, banker));
        EXPECT_EQ(caption("Label40"), QString::number(expected.total) + QStringLiteral("注"));
        EXPECT_EQ(caption("Label41"), QString::number(expected.dropped()) + QStringLiteral("注"));
        EXPECT_EQ(caption("Label42"), QString::number(expected.kept) + QStringLiteral("注"));
        ASSERT_EQ(static_cast<std::size_t>(betRows()->rowCount()), expected.bets.size());
        for (std::size_t row = 0; row < expected.bets.size(); ++row) {
            const int r = static_cast<int>(row);
            // Stops at the first differing row and names it, so a mismatch in a list of thousands
            // does not flood the output.
            ASSERT_EQ(betRow(r, 0), QString::number(expected.bets.runningNumber(row))) << row;
            ASSERT_EQ(betRow(r, 1), expected.bets.betText(row)) << row;
        }
    }
    // The twelve enable boxes of the filter condition rows, the same ones
    // StartsWithTheFixedStartState checks.
    void untickEveryRow() {
        for (const char* enable : {"Check4", "Check14", "Check10", "Check9", "Check39", "Check40", "Check41",
                                   "Check42", "Check43", "Check38", "Check72", "Check74"})
            control<QCheckBox>(QLatin1String(enable))->setChecked(false);
    }
};

TEST_F(MainWindowRunTest, DefaultRunListsTheBetsThatPassTheDefaultRows) {
    click("Command1");
    // The start digits give 4 × 3 × 3 × 4 × 3 × 3 × 4 = 5184 bets before any row filters.
    EXPECT_EQ(caption("Label40"), QStringLiteral("5184注"));
    EXPECT_TRUE(dialogs.shown.empty());
    expectRowsAsLiteralRun(defaultPositions(), QString());
    EXPECT_TRUE(control<QProgressBar>(QStringLiteral("ProgressBar1"))->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowRunTest, RunReadsBankerDigitsTypedTextAndTheAdvancedRows) {
    click(box("Check91", 3));
    click(box("Check91", 7));
    QLineEdit* position7 = control<QLineEdit>(QStringLiteral("Text8"));
    position7->clear();
    QTest::keyClicks(position7, QStringLiteral("33a"));
    click("Check9");  // 合分值 off
    click("Command1");
    // The run reads the typed text "33a" of position seven as it stands, not the ticked boxes, and
    // the banker digits 3 and 7.
    expectRowsAsLiteralRun({"0123", "456", "789", "0123", "456", "789", "33a"}, QStringLiteral("37"));
    for (int row = 0; row < betRows()->rowCount(); ++row) {
        const QString bet = betRow(row, 1);
        // Every kept bet contains both banker digits.
        ASSERT_TRUE(bet.contains(u'3') && bet.contains(u'7')) << bet.toStdString();
    }
}

TEST_F(MainWindowRunTest, EveryRowUntickedKeepsEveryBetNumberedFromTheTop) {
    untickEveryRow();
    click("Command1");
    EXPECT_EQ(caption("Label40"), QStringLiteral("5184注"));
    EXPECT_EQ(caption("Label41"), QStringLiteral("0注"));
    EXPECT_EQ(caption("Label42"), QStringLiteral("5184注"));
    ASSERT_EQ(betRows()->rowCount(), 5184);
    // With nothing filtered the list runs in ascending order: the first bet takes the lowest digit
    // of each position, 0 4 7 0 4 7 0, and the last the highest, 3 6 9 3 6 9 3.
    EXPECT_EQ(betRow(0, 0), "1");
    EXPECT_EQ(betRow(0, 1), "0470470");
    EXPECT_EQ(betRow(5183, 0), "5184");
    EXPECT_EQ(betRow(5183, 1), "3693693");
}

TEST_F(MainWindowRunTest, HomeAndEndGoToTheFirstAndLastBet) {
    untickEveryRow();
    // Key handling and the visible-rectangle check need the window shown and exposed.
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    click("Command1");
    auto* list = control<QAbstractItemView>(QStringLiteral("ListView1"));
    list->setFocus();
    // A row counts as reached when it is current, selected and inside the viewport.
    const auto rowOnScreen = [list](int row) {
        const QModelIndex index = list->model()->index(row, 1);
        return list->currentIndex().row() == row && list->selectionModel()->isRowSelected(row) &&
               list->viewport()->rect().contains(list->visualRect(index));
    };
    const std::pair<QKeyCombination, int> keys[] = {
        {Qt::Key_End, 5183},
        {Qt::Key_Home, 0},
        {Qt::ControlModifier | Qt::Key_End, 5183},
        {Qt::ControlModifier | Qt::Key_Home, 0},
    };
    for (const auto& [key, row] : keys) {
        QTest::keyClick(list, key.key(), key.keyboardModifiers());
        EXPECT_TRUE(rowOnScreen(row)) << QKeySequence(key).toString().toStdString();
    }
    // A new run lists its bets from the top again.
    QTest::keyClick(list, Qt::Key_End);
    click("Command1");
    // The scroll position after the second run must be back at the top although End had moved it
    // to the bottom.
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
}

TEST_F(MainWindowRunTest, FirstEmptyPositionStopsTheRunAndKeepsTheLastResult) {
    // A first run gives a result that the failed run below must leave in place.
    click("Command1");
    const QString kept = caption("Label42");
    const int rows = betRows()->rowCount();
    // Positions three and five are both emptied, but only the first empty one, position three, is
    // reported.
    tickOnly("Check3", "");
    tickOnly("Check87", "");
    click("Command1");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("请选择第三位投注号码！")});
    EXPECT_EQ(dialogs.shown.back().title, QStringLiteral("Tavrex(排列7)"));
    EXPECT_EQ(caption("Label40"), QStringLiteral("5184注"));
    EXPECT_EQ(caption("Label42"), kept);
    EXPECT_EQ(betRows()->rowCount(), rows);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowRunTest, AsksFromOneHundredThousandBetsOn) {
    const QString question = QStringLiteral("选择投注号码超过10万，系统组号可能会比较慢！是否继续组号？");
    untickEveryRow();
    // Positions one to four offer all ten digits, 10^4 = 10000 combinations.
    for (int p = 0; p < 4; ++p) tickOnly(kPositionDigits[p], QStringLiteral("0123456789"));
    tickOnly("Check87", "012345678");
    tickOnly("Check88", "5");
    tickOnly("Check89", "6");

    // 10000 × 9 × 1 × 1 = 90000 bets, below the threshold, so no question is asked.
    click("Command1");  // 90000 bets; with no answer queued a question would fail the test
    EXPECT_TRUE(dialogs.shown.empty());
    dialogs.answer(false);
    // Adding 9 to position five makes 10000 × 10 = 100000 bets, which is asked about, so the
    // threshold includes 100000 itself.
    click(box("Check87", 9));
    ASSERT_EQ(text("Text6"), "0123456789");
    click("Command1");
    ASSERT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Kind::OkCancel);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Tavrex(排列7)"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Answering no leaves the 90000 list of the run before and no busy cursor.
    EXPECT_EQ(caption("Label40"), QStringLiteral("90000注"));  // the list of the run before, untouched

    dialogs.answer(true);
    click("Command1");
    EXPECT_EQ(caption("Label40"), QStringLiteral("100000注"));
    EXPECT_EQ(caption("Label42"), QStringLiteral("100000注"));
    EXPECT_EQ(betRows()->rowCount(), 100000);
    // The last bet takes 9 in the first five positions and the single digits 5 and 6.
    EXPECT_EQ(betRow(99999, 1), "9999956");
}

TEST_F(MainWindowRunTest, MoreBetsThanAListCanHoldEndTheRunAfterTheQuestion) {
    click("Command1");
    // Positions four to seven get 300 characters each, giving 4 × 3 × 3 × 300^4, about 2.9 × 10^11
    // candidate bets.
    for (const char* position : {"Text5", "Text6", "Text7", "Text8"})
        control<QLineEdit>(QLatin1String(position))->setText(QString(300, u'5'));
    dialogs.answer(true);
    click("Command1");
    // The first dialog is the question answered yes, the second the message that the run cannot be
    // built.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].kind, ScriptedDialogs::Kind::Inform);
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("投注号码过多，无法组号！"));
    EXPECT_EQ(dialogs.shown[1].title, QStringLiteral("Tavrex(排列7)"));
    // The run ends before touching the list, so the 5184 of the run before stays.
    EXPECT_EQ(caption("Label40"), QStringLiteral("5184注"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowRunTest, KeptBetsThatDoNotFitInMemoryEmptyTheListAndTheTotals) {
    untickEveryRow();
    click("Command1");
    ASSERT_EQ(caption("Label42"), QStringLiteral("5184注"));
    // All seven positions with ten digits give 10^7 bets, and with every row unticked all of them
    // are kept.
    for (const char* digits : kPositionDigits) tickOnly(digits, QStringLiteral("0123456789"));
    dialogs.answer(true);
    {
        // Ten million kept bets need 40 MB at once; the address space is capped 16 MB above what the
        // process holds, and the run kept to one thread, whose stack is already there.
        const OneCpu oneThread;
        const AddressSpaceCap cap(16 << 20);
        // The click must run inside the scope so that the cap and the single CPU are in force
        // during the run and lifted afterwards.
        click("Command1");
    }
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("选择投注号码超过10万，系统组号可能会比较慢！是否继续组号？"),
                           QStringLiteral("投注号码过多，无法组号！")}));
    // Unlike the too-many-bets case, a failure while keeping bets empties the list and all three
    // totals.
    EXPECT_EQ(betRows()->rowCount(), 0);
    EXPECT_EQ(caption("Label40"), QString());
    EXPECT_EQ(caption("Label41"), QString());
    EXPECT_EQ(caption("Label42"), QString());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowRunTest, TheNextRunReadsTheLotteryChosen) {
    click("Command1");
    ASSERT_NE(caption("Label42"), QStringLiteral("0注"));

    bool shown = false;
    // The guard's lambda acts on the choice window while it is shown modally from the tool bar.
    const ModalWindowGuard guard([&] {
        auto* choice = window().findChild<frmchoice*>();
        if (choice == nullptr || !choice->isVisible()) return ADD_FAILURE() << "frmchoice not shown";
        shown = true;
        EXPECT_TRUE(choice->Option1->isChecked());
        // Clicks near the left edge, on the radio button's indicator, at mid height.
        QTest::mouseClick(choice->Option3, Qt::LeftButton, {}, QPoint(8, choice->Option3->height() / 2));
        EXPECT_EQ(text("Text4"), "243");  // at once, before 确定
        EXPECT_EQ(caption("Label35"), QStringLiteral("天津-6+1体彩"));
        // Closing by the title bar instead of the confirm button still keeps the new choice, as
        // checked after the guard.
        choice->close();  // the title bar keeps the choice
    });
    toolBar(QStringLiteral("选择彩票"));  // a lottery without draws
    ASSERT_TRUE(shown);
    EXPECT_EQ(text("Text4"), "243");
    EXPECT_EQ(caption("Label35"), QStringLiteral("天津-6+1体彩"));
    click("Command1");
    // Against no previous draw the new-digit count is 0, below the default minimum 2.
    EXPECT_EQ(caption("Label40"), QStringLiteral("5184注"));
    EXPECT_EQ(caption("Label42"), QStringLiteral("0注"));
    EXPECT_EQ(betRows()->rowCount(), 0);

    // With the new-digit row off, the run of type 243 must match a literal run read against the
    // same database.
    control<QCheckBox>(QStringLiteral("Check39"))->setChecked(false);
    click("Command1");
    expectRowsAsLiteralRun(defaultPositions(), QString());
}

// Tool bar -------------------------------------------------------------------------------------------------

TEST_F(MainWindowTest, ExitAsksAndClosesOnlyOnYes) {
    window().show();
    // The first answer is no, so the window stays shown.
    dialogs.answer(false);
    toolBar(QStringLiteral("退出程序"));
    ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("是否退出程序?")});
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Kind::YesNo);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Tavrex(排列7)"));
    EXPECT_TRUE(window().isVisible());
    // The second answer is yes, and the window is no longer visible.
    dialogs.answer(true);
    toolBar(QStringLiteral("退出程序"));
    EXPECT_FALSE(window().isVisible());
}

namespace {

// The settings file of the program folder, owner-only unless said otherwise.
void writeSettings(const TempProgramFolder& program, const QByteArray& text, mode_t mode = 0600) {
    // Opening with Truncate replaces any earlier settings text, so each call leaves exactly the
    // given text.
    const QString path = program.folder().settingsPath();
    QFile settings(path);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(text);
    settings.close();
    // The mode is set after writing, so a mode without write permission still leaves the text in
    // place.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

}  // namespace

TEST_F(MainWindowTest, HelpAndWebSiteGoToTheShell) {
    // The help file is handed to the shell as a path of the program folder.
    toolBar(QStringLiteral("使用说明"));
    EXPECT_EQ(shell.opened, QStringList{program.folder().helpPath()});

    shell.opened.clear();
    toolBar(QStringLiteral("Brelmont"));  // no settings file: nothing to open
    EXPECT_TRUE(shell.opened.isEmpty());
    // Read as the user wrote it: a "," or an "@" is part of the address.
    writeSettings(program,
                  "[DrawServer]\nserverName=h\n[web]\nwebsiteaddress = "
                  "http://www.example.com/lottery?ids=1,2&at=@x\n");
    toolBar(QStringLiteral("Brelmont"));
    EXPECT_EQ(shell.opened, QStringList{QStringLiteral("http://www.example.com/lottery?ids=1,2&at=@x")});
    EXPECT_TRUE(dialogs.shown.empty());
}

// Whoever else may change the settings file, or replace it through its folder, would choose what the shell
// opens: such a file gives no address. A file they may only read does; a pipe there is not waited on.
TEST_F(MainWindowTest, WebSiteButtonOpensNothingFromSettingsOthersMayChange) {
    // A fixed address, so a case that opens anything can only have opened this one.
    const QByteArray ours = "[Web]\nWebSiteAddress=http://www.example.com/\n";
    const QString path = program.folder().settingsPath();
    enum class Made { ByTheUser, AsPipe, WrittenByAnotherUser };
    const struct {
        const char* name;
        mode_t file, folder;
        Made made;
        bool opens;
    } cases[] = {
        {"owner only", 0600, 0700, Made::ByTheUser, true},
        {"others may read", 0644, 0755, Made::ByTheUser, true},
        {"group may write", 0620, 0700, Made::ByTheUser, false},
        {"others may write", 0602, 0700, Made::ByTheUser, false},
        {"folder others may write", 0600, 0777, Made::ByTheUser, false},
        {"folder its group may write", 0600, 0770, Made::ByTheUser, false},
        {"folder with the sticky bit", 0600, 01777, Made::ByTheUser, true},
        {"pipe", 0600, 0700, Made::AsPipe, false},
        {"file of another user, written by them", 0644, 0711, Made::WrittenByAnotherUser, false},
    };
    // The case of a file owned by another user needs a second account, and is skipped without one.
    const bool secondUser = SecondUser::available();
    for (const auto& c : cases) {
        if (c.made == Made::WrittenByAnotherUser && !secondUser) continue;
        SCOPED_TRACE(c.name);
        // Each case starts from no settings file and an empty shell record.
        QFile::remove(path);
        shell.opened.clear();
        std::optional<LateWriterPipe> pipe;
        if (c.made == Made::AsPipe) {
            pipe.emplace(path);
            // The pipe has a writer that writes late, so a read waiting on it would show in
            // readerWaited.
            ASSERT_TRUE(pipe->made());
        } else {
            writeSettings(program, ours, c.file);
        }
        // The folder mode is set after the file is made, so the file can be written even for
        // folder modes that would stop it.
        ASSERT_EQ(::chmod(QFile::encodeName(program.path()).constData(), c.folder), 0);
        if (c.made == Made::WrittenByAnotherUser) {
            // Ownership passes to the second user, who then writes an address of their own.
            ASSERT_TRUE(SecondUser::own(path));
            ASSERT_TRUE(SecondUser::write(path, "[Web]\nWebSiteAddress=file:///tmp/theirs.desktop\n"));
        }
        toolBar(QStringLiteral("Brelmont"));
        EXPECT_EQ(shell.opened,
                  c.opens ? QStringList{QStringLiteral("http://www.example.com/")} : QStringList());
        // Neither opening nothing nor opening the address may come from waiting on the pipe.
        EXPECT_FALSE(pipe && pipe->readerWaited());
        // The folder goes back to 0700 so the next case can remove and rewrite the file.
        ASSERT_EQ(::chmod(QFile::encodeName(program.path()).constData(), 0700), 0);
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

namespace {

// Tells whether the shown widget is, or derives from, the given window class.
template <typename Window>
bool isA(const QWidget* shown) {
    return qobject_cast<const Window*>(shown) != nullptr;
}

}  // namespace

// Each of the eight buttons opens its own window, and none opens another's: the five forms as modal
// windows, the help file and the web site through the shell, the question before leaving.
TEST_F(MainWindowTest, EachToolBarButtonOpensItsOwnWindow) {
    window().show();
    // Opens one tool bar window and checks that the active modal widget is of the expected class.
    const auto expectModal = [&](const QString& caption, bool (*isItsWindow)(const QWidget*)) {
        SCOPED_TRACE(caption.toStdString());
        const ModalWindowGuard guard([&] {
            QWidget* const shown = QApplication::activeModalWidget();
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(isItsWindow(shown)) << "opened " << shown->metaObject()->className();
            shown->hide();  // ends the window's loop without its close-time work
        });
        toolBar(caption);
    };
    // Each of the five forms is checked in turn, and none of them reaches the shell or a dialog.
    expectModal(QStringLiteral("选择彩票"), &isA<frmchoice>);
    expectModal(QStringLiteral("号码录入"), &isA<frmInput>);
    expectModal(QStringLiteral("号码分布"), &isA<frmpic3>);
    expectModal(QStringLiteral("数据分析"), &isA<frmpic1>);
    expectModal(QStringLiteral("五分钟学会"), &isA<frmlearn>);
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());

    writeSettings(program, "[Web]\nWebSiteAddress=http://www.example.com/\n");
    toolBar(QStringLiteral("使用说明"));
    toolBar(QStringLiteral("Brelmont"));
    EXPECT_EQ(shell.opened,
              (QStringList{program.folder().helpPath(), QStringLiteral("http://www.example.com/")}));
    EXPECT_TRUE(dialogs.shown.empty());

    // The exit question is answered no, so the test ends with the window still open.
    dialogs.answer(false);
    toolBar(QStringLiteral("退出程序"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("是否退出程序?")});
    EXPECT_EQ(shell.opened.size(), 2);
    // The eight buttons are all the actions the tool bar holds.
    EXPECT_EQ(control<QToolBar>(QStringLiteral("Toolbar1"))->actions().size(), 8);
}

namespace {

// Opens a window from the tool bar, closes it by its own button or by the title bar, and returns it.
template <typename Window>
QPointer<Window> openFromToolBar(MainWindowTest& test, const QString& caption, bool titleBar) {
    // A QPointer turns null when the window is deleted, which tells whether closing unloaded it.
    QPointer<Window> shown;
    const ModalWindowGuard guard([&] {
        // Looks the window up as a child of the main window while it is shown modally.
        shown = test.window().findChild<Window*>();
        if (shown.isNull() || !shown->isVisible()) return ADD_FAILURE() << "not shown";
        if (titleBar)
            shown->close();
        else
            shown->Command1->click();
    });
    test.toolBar(caption);
    // A window still alive after the tool bar call returns must have been hidden.
    if (Window* still = shown.data()) {
        EXPECT_FALSE(still->isVisible());
    }
    return shown;
}

template <typename Window>
void expectKeptUntilTitleBarClose(MainWindowTest& test, const QString& caption) {
    // The confirm button only hides the window, so the pointer stays set.
    const QPointer<Window> first = openFromToolBar<Window>(test, caption, false);
    ASSERT_FALSE(first.isNull());  // 确定 only hides it
    // The title-bar close deletes the window, after which the first pointer reads null.
    EXPECT_EQ(openFromToolBar<Window>(test, caption, true), first);
    EXPECT_TRUE(first.isNull());  // the title bar unloads it
    // Opening again after the unload builds a new window.
    const QPointer<Window> next = openFromToolBar<Window>(test, caption, false);
    EXPECT_FALSE(next.isNull());
}

}  // namespace

TEST_F(MainWindowTest, ChoiceAndQuickStartWindowsStayLoadedUntilClosedByTheTitleBar) {
    expectKeptUntilTitleBarClose<frmchoice>(*this, QStringLiteral("选择彩票"));
    expectKeptUntilTitleBarClose<frmlearn>(*this, QStringLiteral("五分钟学会"));
    // Neither window changed the lottery, so the type id is still 229.
    EXPECT_EQ(text("Text4"), "229");
    EXPECT_TRUE(dialogs.shown.empty());
}
