/*
 * Unit tests of the filter run and its parts. They cover the checks made before enumeration (bet
 * totals, the first empty position, message texts), how bound and issue texts are read, and what
 * runFilter keeps for each kind of filter row. They also cover running numbers and progress
 * reports, the thread count chosen from usable CPUs, BetList storage and the FilterSettings
 * defaults. Several tests compare runFilter with runFilterBetByBet from the shared support header.
 * The CPU test narrows the calling thread's affinity through NarrowedCpus, which restores it on
 * destruction.
 */
#include <sched.h>

#include <QThread>
#include <algorithm>

#include "FilterRunTestSupport.h"
#include "indicators/NumberTextCases.h"
#include "records/DrawDatabase.h"
#include "support/TempProgramFolder.h"

namespace {

// Lengths 4, 3, 3, 4, 3, 3, 4 give 4*3*3*4*3*3*4 = 5184 bets.
const std::array<const char16_t*, 7> kDefaultTexts = {u"0123", u"456", u"789", u"0123",
                                                      u"456",  u"789", u"0123"};

// Settings with every row unticked except row, which is ticked with the given bound texts.
FilterSettings only(FilterRow row, const QString& minimum, const QString& maximum) {
    FilterSettings s = noConditions();
    s[row] = {true, minimum, maximum};
    return s;
}

TEST(FilterRunChecksTest, StoppingPointsBeforeTheEnumeration) {
    CandidateTexts texts;
    for (int p = 0; p < 7; ++p) texts[p] = QString::fromUtf16(kDefaultTexts[p]);
    // 0 means no position is empty. Otherwise the result is the 1-based number of the first empty
    // position, so clearing indexes 2 and 4 reports 3.
    EXPECT_EQ(firstEmptyPosition(texts), 0);
    EXPECT_EQ(betTotal(texts), 5184u);
    EXPECT_LT(betTotal(texts), BetTotalAskingToContinue);

    texts[2].clear();
    texts[4].clear();
    EXPECT_EQ(firstEmptyPosition(texts), 3);  // only the first empty position is reported
    EXPECT_EQ(emptyPositionMessage(3), QStringLiteral("请选择第三位投注号码！"));
    EXPECT_EQ(emptyPositionMessage(1), QStringLiteral("请选择第一位投注号码！"));
    EXPECT_EQ(emptyPositionMessage(7), QStringLiteral("请选择第七位投注号码！"));

    CandidateTexts ask;
    ask.fill(QStringLiteral("0123456789"));
    ask[5] = ask[6] = QStringLiteral("0");
    // 10^5 * 1 * 1 = 100000 bets, exactly the asking threshold. Cutting index 4 to nine characters
    // gives 90000, which is below it.
    EXPECT_EQ(betTotal(ask), 100000u);  // 100000 itself asks
    EXPECT_GE(betTotal(ask), BetTotalAskingToContinue);
    ask[4] = QStringLiteral("012345678");
    EXPECT_LT(betTotal(ask), BetTotalAskingToContinue);

    EXPECT_EQ(messageTitle(), QStringLiteral("Tavrex(排列7)"));
    EXPECT_EQ(continueQuestion(),
              QStringLiteral("选择投注号码超过10万，系统组号可能会比较慢！是否继续组号？"));
    EXPECT_EQ(tooManyBetsMessage(), QStringLiteral("投注号码过多，无法组号！"));
}

TEST(FilterRunChecksTest, TotalsOfLongTypedTextsNeverOverflow) {
    CandidateTexts texts;
    texts.fill(QString(600, QLatin1Char('1')));  // 600^7 is more than 2^64
    EXPECT_EQ(betTotal(texts), UINT64_MAX);
    // A saturated total keeps nothing and lists no bet.
    const FilterRunResult r = runFilter(FilterRunInput{texts, {}, noConditions(), {}, {}, {}});
    EXPECT_EQ(r.kept, 0u);
    EXPECT_TRUE(r.bets.empty());

    texts.fill(QStringLiteral("1"));
    // 65535 * 65537 = 2^32 - 1 bets, the largest listable total. One more character at index 1
    // goes past it.
    texts[0] = QString(65535, QLatin1Char('1'));
    texts[1] = QString(65537, QLatin1Char('1'));
    EXPECT_EQ(betTotal(texts), LargestListableBetTotal);  // still listable
    texts[1] += QLatin1Char('1');
    EXPECT_GT(betTotal(texts), LargestListableBetTotal);
}

TEST(FilterRunChecksTest, BoundsAndIssueRangeReadTypedNumbersAlike) {
    for (const NumberTextCase& c : kNumberTextCases) {
        const QString text = QString::fromStdU16String(c.text);
        SCOPED_TRACE("text \"" + text.toStdString() + "\"");
        // Bounds read only whole numbers in the signed 16-bit range. Issue ranges read any whole
        // number the case list gives, at either end.
        const bool inBoundRange = c.whole && *c.whole >= -32768 && *c.whole <= 32767;
        EXPECT_EQ(readBoundText(text),
                  inBoundRange ? std::optional<int>(static_cast<int>(*c.whole)) : std::nullopt);
        // The same text at both ends must give a one-issue range.
        const auto range = readIssueRange(text, text);
        ASSERT_EQ(range.has_value(), c.whole.has_value());
        if (range) {
            EXPECT_EQ(range->lowest, *c.whole);
            EXPECT_EQ(range->highest, *c.whole);
        }
        EXPECT_EQ(readIssueRange(text, QStringLiteral("2020100")).has_value(), c.whole.has_value());
        EXPECT_EQ(readIssueRange(QStringLiteral("2004101"), text).has_value(), c.whole.has_value());
    }
    const auto range = readIssueRange("2004101", "2020100");
    ASSERT_TRUE(range);
    EXPECT_EQ(range->lowest, 2004101);
    EXPECT_EQ(range->highest, 2020100);
    const auto fractional = readIssueRange("3.2", "7.9");  // each end rounded, as a bound is
    EXPECT_EQ(fractional->lowest, 3);
    EXPECT_EQ(fractional->highest, 8);
}

TEST(FilterRunTest, EveryRowUntickedKeepsEveryBetNumberedFromTheTop) {
    const FilterRunResult r = runFilter(inputFor(kDefaultTexts, noConditions()));
    EXPECT_EQ(r.total, 5184u);
    EXPECT_EQ(r.kept, 5184u);
    EXPECT_EQ(r.dropped(), 0u);
    ASSERT_EQ(r.bets.size(), 5184u);
    // Bets are ordered by the position texts as typed. The first bet takes each position's first
    // character and the last takes each one's last. Running numbers count from 1.
    EXPECT_EQ(r.bets.betText(0), QStringLiteral("0470470"));
    EXPECT_EQ(r.bets.betText(5183), QStringLiteral("3693693"));
    for (std::size_t i = 0; i < r.bets.size(); ++i) ASSERT_EQ(r.bets.runningNumber(i), i + 1);
}

TEST(FilterRunTest, DefaultSettingsWithoutALatestDrawDropEveryBet) {
    // The new-digit count against an empty previous draw is 0, below the default minimum 2.
    const FilterRunResult r = runFilter(inputFor(kDefaultTexts, FilterSettings()));
    EXPECT_EQ(r.total, 5184u);
    EXPECT_EQ(r.kept, 0u);
    EXPECT_EQ(r.dropped(), 5184u);
}

TEST(FilterRunTest, DefaultSettingsAgainstALatestDraw) {
    FilterRunInput input = inputFor(kDefaultTexts, FilterSettings());
    input.latestDraw = QStringLiteral("2381150");
    PositionOmission omission;
    // Omission cells cycle through 0 to 22.
    for (std::size_t i = 0; i < omission.cells.size(); ++i)
        omission.cells[i] = static_cast<std::int16_t>(i % 23);
    int reads = 0;
    // Captured by reference, so reads counts the calls made by each run; the first run must build
    // the omission once.
    input.positionOmission = [&] {
        ++reads;
        return omission;
    };
    const FilterRunResult r = runFilter(input);
    EXPECT_EQ(reads, 1);
    EXPECT_GT(r.kept, 0u);
    expectSameRun(r, runFilterBetByBet(input));

    reads = 0;
    input.settings[FilterRow::OmissionTotal].enabled = false;  // then the omission is not built at all
    runFilter(input);
    EXPECT_EQ(reads, 0);
}

TEST(FilterRunTest, AnUnreadableOrInvertedBoundDropsEveryBet) {
    // An empty, inverted, out-of-range or unreadable bound each drop every bet, while the total
    // stays 5184.
    const std::vector<std::tuple<FilterRow, QString, QString>> cases = {
        {FilterRow::DigitSum, "", "40"},     {FilterRow::DigitSum, "40", "20"},
        {FilterRow::OddCount, "0", "40000"}, {FilterRow::Span, "abc", "9"},
        {FilterRow::AcValue, "1", "x"},      {FilterRow::RepeatedDigits, "3", "2"},
    };
    for (const auto& [row, minimum, maximum] : cases) {
        const FilterRunResult r = runFilter(inputFor(kDefaultTexts, only(row, minimum, maximum)));
        EXPECT_EQ(r.kept, 0u) << filterRowNumber(row) << " " << minimum.toStdString() << "-"
                              << maximum.toStdString();
        EXPECT_EQ(r.total, 5184u);
    }
}

TEST(FilterRunTest, FractionalBoundsRoundHalfToEven) {
    // Bets with the digit sums 2, 3 and 4.
    const std::array<const char16_t*, 7> texts = {u"0", u"0", u"0", u"0", u"0", u"1", u"123"};
    const auto keptSums = [&](const char* minimum, const char* maximum) {
        return betTexts(runFilter(inputFor(texts, only(FilterRow::DigitSum, minimum, maximum))).bets);
    };
    EXPECT_EQ(keptSums("2.5", "2.5"), (std::vector<QString>{"0000011"}));  // 2.5 reads 2
    EXPECT_EQ(keptSums("3.5", "3.5"), (std::vector<QString>{"0000013"}));  // 3.5 reads 4
}

TEST(FilterRunTest, TypedNumberTextsReachTheRunAsTheReaderReadsThem) {
    // 100 bets with the digit sums 0 to 18: sum s is the sum of 1 + min(s, 18 - s) bets.
    const std::array<const char16_t*, 7> texts = {u"0", u"0", u"0", u"0", u"0", u"0123456789", u"0123456789"};
    // E.g. s = 9 has 10 pairs of last digits, while s = 0 and s = 18 have one each. Sums outside
    // 0..18 have no bets.
    const auto betsWithSum = [](std::int64_t s) -> std::uint64_t {
        return s < 0 || s > 18 ? 0 : static_cast<std::uint64_t>(1 + std::min(s, 18 - s));
    };
    for (const NumberTextCase& c : kNumberTextCases) {
        const QString text = QString::fromStdU16String(c.text);
        SCOPED_TRACE("text \"" + text.toStdString() + "\"");
        // The digit-sum bound keeps bets only when the text reads as a whole number in the 16-bit
        // range.
        const bool readsAsBound = c.whole && *c.whole >= -32768 && *c.whole <= 32767;
        EXPECT_EQ(runFilter(inputFor(texts, only(FilterRow::DigitSum, text, text))).kept,
                  readsAsBound ? betsWithSum(*c.whole) : 0u);

        FilterRunInput input = inputFor(texts, noConditions());
        // The exclusion row reads the same text as an issue range without that limit. Its callback
        // returns the one bet 0000000, leaving 99 of 100 bets. It must be asked for exactly the
        // read issue at both ends.
        input.settings[FilterRow::DrawnNumberExclusion] = {true, text, text};
        std::optional<std::pair<std::int64_t, std::int64_t>> asked;
        input.drawnNumbersInRange = [&](std::int64_t lowest, std::int64_t highest) {
            asked.emplace(lowest, highest);
            return std::vector<std::u16string>{u"0000000"};
        };
        const FilterRunResult r = runFilter(input);
        EXPECT_EQ(r.kept, c.whole ? 99u : 0u);
        EXPECT_EQ(asked, c.whole ? std::optional(std::pair(*c.whole, *c.whole)) : std::nullopt);
    }
}

TEST(FilterRunTest, DigitSumParity) {
    const std::array<const char16_t*, 7> texts = {u"3", u"3", u"3", u"3",
                                                  u"3", u"3", u"23"};  // sums 20 and 21
    FilterSettings s = noConditions();
    s[FilterRow::DigitSumParity].enabled = true;
    s.parity = DigitSumParity::Odd;
    // Odd parity keeps the bet with sum 21, and even parity the one with sum 20.
    EXPECT_EQ(betTexts(runFilter(inputFor(texts, s)).bets), (std::vector<QString>{"3333333"}));
    s.parity = DigitSumParity::Even;
    EXPECT_EQ(betTexts(runFilter(inputFor(texts, s)).bets), (std::vector<QString>{"3333332"}));
}

TEST(FilterRunTest, BankerDigitsIncludingTypedOnes) {
    FilterRunInput input = inputFor({u"37", u"37", u"0", u"0", u"0", u"0", u"0"}, noConditions());
    // Every banker character must appear in a bet. Of 33, 37, 73 and 77 in the first two
    // positions, only 37 and 73 hold both 3 and 7.
    input.bankerDigits = QStringLiteral("37");
    EXPECT_EQ(betTexts(runFilter(input).bets), (std::vector<QString>{"3700000", "7300000"}));

    input = inputFor({u"1", u"2", u"3", u"中4", u"5", u"6", u"7x"}, noConditions());
    // A typed banker character works like a digit: only bets with 中 at index 3 remain.
    input.bankerDigits = QStringLiteral("中");
    EXPECT_EQ(betTexts(runFilter(input).bets), (std::vector<QString>{"123中567", "123中56x"}));
    input.bankerDigits = QStringLiteral("12345678");  // more than seven characters: no bet holds them all
    EXPECT_EQ(runFilter(input).kept, 0u);
}

TEST(FilterRunTest, DrawnNumberExclusionOverTheDrawTable) {
    TempProgramFolder folder;
    // Only the lottery 229 draws at 2005001 and 2005005 fall in the range, since the third lies
    // after it and the one for lottery 58 is not listed for 229. So only 0123456 and 0123457 drop
    // from the four bets.
    folder.addDraw(229, 2005001, "0123456");
    folder.addDraw(229, 2005005, "0123457");
    folder.addDraw(229, 2005009, "0123458");  // outside the range below
    folder.addDraw(58, 2005003, "0123459");   // another lottery
    const DrawDatabase db(folder.databasePath());

    FilterRunInput input = inputFor({u"0", u"1", u"2", u"3", u"4", u"5", u"6789"}, noConditions());
    int reads = 0;
    input.drawnNumbersInRange = [&](std::int64_t lowest, std::int64_t highest) {
        ++reads;
        return db.ListNumbersInRange(229, lowest, highest);
    };
    input.settings[FilterRow::DrawnNumberExclusion] = {true, "2005001", "2005005"};
    EXPECT_EQ(betTexts(runFilter(input).bets), (std::vector<QString>{"0123458", "0123459"}));
    EXPECT_EQ(reads, 1);  // once per run, not per bet

    // An empty first issue makes the range unreadable and drops every bet.
    input.settings[FilterRow::DrawnNumberExclusion] = {true, "", "2005005"};
    EXPECT_EQ(runFilter(input).kept, 0u);
}

// Over hundreds of thousands of kept bets, on two threads or more, the result's pages are faulted in while
// the drawn numbers are read. Whether the sample promised all bets, more bets than are kept or fewer, the
// result is the run without the exclusion row less the drawn numbers, numbered from the top.
TEST(FilterRunTest, TheResultPreparedWhileTheDrawsAreReadHoldsJustTheKeptBets) {
    // Digit sums 4, 38, 36, 31, 58, 22, 28, 21 and 11; the last has two digits new to the latest draw.
    const std::vector<std::u16string> drawn{u"0000004", u"3456785", u"9876506", u"6666007", u"9999994",
                                            u"2381154", u"1234567", u"2222227", u"0000047"};
    // Four million bets. The sample is fixed: it promises more bets than the digit sums 21 to 27 keep and
    // fewer than the bets with two new digits (found by trying).
    const std::vector<std::tuple<FilterRow, QString, QString, unsigned>> bounds{
        {FilterRow::DigitSum, {}, {}, 2},
        {FilterRow::DigitSum, "21", "27", 3},
        {FilterRow::NewCount, "2", "2", 2}};
    // Three cases: no bound row on two threads, a digit-sum bound on three, and a new-digit bound
    // on two.
    for (const auto& [boundRow, lowest, highest, threads] : bounds) {
        SCOPED_TRACE(testing::Message() << filterRowNumber(boundRow) << " from " << lowest.toStdString()
                                        << ", " << threads << " threads");
        FilterRunInput without = inputFor({u"0123456789", u"0123456789", u"0123456789", u"0123456789",
                                           u"0123456789", u"0123456789", u"4567"},
                                          noConditions());
        without.latestDraw = QStringLiteral("2381150");
        if (!lowest.isEmpty()) without.settings[boundRow] = {true, lowest, highest};
        // input copies without, so the two runs differ only in the exclusion row and its draws
        // callback.
        FilterRunInput input = without;
        input.settings.setExclusionIssues(QStringLiteral("1"), QStringLiteral("9"));
        input.settings[FilterRow::DrawnNumberExclusion].enabled = true;
        input.drawnNumbersInRange = [&](std::int64_t, std::int64_t) {
            QThread::msleep(50);  // a slow disk: every page the sample promises is faulted in meanwhile
            return drawn;
        };
        // The run without the exclusion row is the reference. The exclusion run must equal it less
        // the drawn numbers.
        const FilterRunResult all = runFilter(without, {}, FilterRunSpread{threads, 0});
        const FilterRunResult r = runFilter(input, {}, FilterRunSpread{threads, 0});
        std::vector<std::size_t> rows;  // of all, in bet order, that hold the drawn numbers it kept
        const auto text = [&](std::size_t i) { return all.bets.betText(i).toStdU16String(); };
        // all.bets is listed in bet order, so a lower-bound search finds each drawn number.
        // Numbers that the bounds already dropped are not found and add no row.
        for (const std::u16string& number : drawn) {
            std::size_t at = 0;  // the first row not below the number, by halving
            for (std::size_t end = all.bets.size(); at < end;) {
                const std::size_t mid = at + (end - at) / 2;
                if (text(mid) < number) {
                    at = mid + 1;
                } else {
                    end = mid;
                }
            }
            if (at < all.bets.size() && text(at) == number) rows.push_back(at);
        }
        // Drawn numbers are not in bet order, so their rows are sorted for the merge below.
        std::sort(rows.begin(), rows.end());
        ASSERT_FALSE(rows.empty());
        // Each drawn number found must remove exactly one bet.
        ASSERT_EQ(r.kept, all.kept - rows.size());
        std::size_t skipped = 0;
        // Walks all and skips the excluded rows, and every other row moves up by the rows skipped
        // so far. E.g. with rows {5}, row 6 of all must be row 5 of r with running number 6.
        for (std::size_t i = 0; i < all.bets.size(); ++i) {
            if (skipped < rows.size() && rows[skipped] == i) {
                ++skipped;
                continue;
            }
            const std::size_t row = i - skipped;
            ASSERT_EQ(r.bets.codes()[row], all.bets.codes()[i]) << "row " << row;
            ASSERT_EQ(r.bets.runningNumber(row), row + 1) << "row " << row;
        }
    }
}

TEST(FilterRunTest, RepeatedAndUnsortedCandidatesKeepTheirRunningNumbers) {
    FilterRunResult r = runFilter(inputFor({u"00", u"1", u"2", u"3", u"4", u"5", u"6"}, noConditions()));
    // The doubled 0 at index 0 yields the same bet twice, numbered 1 and 2.
    EXPECT_EQ(betTexts(r.bets), (std::vector<QString>{"0123456", "0123456"}));
    EXPECT_EQ(runningNumbers(r.bets), (std::vector<std::uint32_t>{1, 2}));

    // Listed in bet order; the running numbers tell the order in which the run found them.
    r = runFilter(inputFor({u"21", u"3", u"3", u"中x", u"3", u"3", u"3"}, noConditions()));
    EXPECT_EQ(betTexts(r.bets), (std::vector<QString>{"133x333", "133中333", "233x333", "233中333"}));
    // Running number 1 belongs to 233中333, the last bet listed, so the run found these bets in the
    // reverse of bet order.
    EXPECT_EQ(runningNumbers(r.bets), (std::vector<std::uint32_t>{4, 3, 2, 1}));
}

TEST(FilterRunTest, LongTypedTextsInTheLastPositions) {
    // Alphabets too large to test the last positions as one set of combinations.
    std::u16string many;
    // 1100 Chinese characters plus 10 digits, 1110 in all. The second pair puts 20 characters at
    // index 5 and the last 110 of many at index 6.
    for (char16_t c = u'\u4E00'; c < u'\u4E00' + 1100; ++c) many.push_back(c);
    many += u"0123456789";
    std::u16string twenty = u"0123456789abcdefghij";
    for (const auto& [sixth, seventh] :
         {std::pair(std::u16string(u"5"), many), std::pair(twenty, many.substr(1000))}) {
        FilterRunInput input = inputFor({u"0", u"19", u"2", u"3", u"4", u"5", u"6"}, noConditions());
        input.positions[5] = QString::fromStdU16String(sixth);
        input.positions[6] = QString::fromStdU16String(seventh);
        input.latestDraw = QStringLiteral("0123456");
        // Several bound rows at once. The run must keep some bets but not all and match the
        // literal run.
        input.settings[FilterRow::NewCount] = {true, "0", "3"};
        input.settings[FilterRow::DigitSum] = {true, "15", "25"};
        input.settings[FilterRow::LongestSmallRun] = {true, "1", "4"};
        input.settings[FilterRow::Span] = {true, "0", "6"};
        input.settings[FilterRow::BreakPoints] = {true, "1", "6"};
        input.settings[FilterRow::AcValue] = {true, "2", "9"};
        const FilterRunResult r = runFilter(input);
        EXPECT_GT(r.kept, 0u);
        EXPECT_LT(r.kept, r.total);
        expectSameRun(r, runFilterBetByBet(input));
    }
}

TEST(FilterRunTest, ProgressIsReportedOnTheCallingThreadUpToTheTotal) {
    FilterRunInput input;
    // 10^6 * 1 = 1000000 bets. Each report must arrive on the calling thread with that total, in
    // rising order, and end at the run's total, with at most 1000 reports.
    input.positions.fill(QStringLiteral("0123456789"));
    input.positions[6] = QStringLiteral("0");
    input.latestDraw = QStringLiteral("2381150");
    std::vector<std::uint64_t> seen;
    bool onCallingThread = true;
    QThread* const caller = QThread::currentThread();
    const FilterRunResult r = runFilter(input, [&](std::uint64_t done, std::uint64_t total) {
        onCallingThread = onCallingThread && QThread::currentThread() == caller;
        EXPECT_EQ(total, 1000000u);
        seen.push_back(done);
    });
    EXPECT_TRUE(onCallingThread);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), r.total);
    EXPECT_LE(seen.size(), 1000u);
}

// Narrows the calling thread's CPUs (which sched_getaffinity reports for the process) and restores them.
class NarrowedCpus {
public:
    // Saves the current set, then takes its first count CPUs in ascending order.
    explicit NarrowedCpus(int count) {
        sched_getaffinity(0, sizeof(saved_), &saved_);
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &narrowed);
                ++taken;
            }
        // applied_ records whether sched_setaffinity accepted the narrower set.
        applied_ = sched_setaffinity(0, sizeof(narrowed), &narrowed) == 0;
    }
    // Restores the saved set whether or not narrowing succeeded.
    ~NarrowedCpus() { sched_setaffinity(0, sizeof(saved_), &saved_); }
    NarrowedCpus(const NarrowedCpus&) = delete;
    NarrowedCpus& operator=(const NarrowedCpus&) = delete;
    bool applied() const { return applied_; }

private:
    cpu_set_t saved_;
    bool applied_ = false;
};

TEST(FilterRunTest, ThreadsFollowTheCpusTheProcessMayUse) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(usableCpuCount(), static_cast<unsigned>(CPU_COUNT(&all)));
    // Ten million bets use one thread per usable CPU, up to 64; 1000 bets use one thread.
    EXPECT_EQ(filterRunThreads(10000000), std::min(64u, static_cast<unsigned>(CPU_COUNT(&all))));
    EXPECT_EQ(filterRunThreads(1000), 1u);
    // Narrowing needs at least two CPUs to show anything.
    if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one CPU only";
    {
        const NarrowedCpus two(2);
        ASSERT_TRUE(two.applied());
        EXPECT_EQ(usableCpuCount(), 2u);
        EXPECT_EQ(filterRunThreads(10000000), 2u);
        // A run on fewer CPUs still keeps every bet in order.
        const FilterRunResult r = runFilter(
            inputFor({u"0123456789", u"0123456789", u"0123456789", u"0123456789", u"0123456789", u"01", u"0"},
                     noConditions()));
        // 10^5 * 2 * 1 = 200000 bets, the last being 9999910 at index 199999.
        EXPECT_EQ(r.kept, 200000u);
        EXPECT_EQ(r.bets.betText(199999), QStringLiteral("9999910"));
    }
    // Once the guard leaves scope, the full CPU set is back.
    EXPECT_EQ(usableCpuCount(), static_cast<unsigned>(CPU_COUNT(&all)));
}

TEST(BetListTest, BetsKeepEveryCharacterExactly) {
    // Bets may hold letters, Chinese and a full-width digit. Each comes back character for
    // character, and running numbers count from 1.
    const BetList list = BetList::fromBets({"0123456", "98x中6５4", "0123456"});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.betText(1), QStringLiteral("98x中6５4"));
    EXPECT_EQ(list.betString(2), u"0123456");
    EXPECT_EQ(list.runningNumber(2), 3u);
    char16_t buffer[7];
    // writeBet fills the seven-unit buffer with bet 1.
    list.writeBet(1, buffer);
    EXPECT_EQ(std::u16string(buffer, 7), u"98x中6５4");
    // A row takes at most 12 bytes for these bets.
    EXPECT_LE(list.rowBytes(), 3 * sizeof(std::uint32_t));

    // More than 16 different characters in a position: the codes are no longer nibbles.
    std::vector<QString> bets;
    // 40 bets with 40 different Chinese characters at index 2 and 26 letters at index 6.
    for (int i = 0; i < 40; ++i)
        bets.push_back(QStringLiteral("12") + QChar(u'\u4E00' + i) + QStringLiteral("456") +
                       QChar(u'a' + i % 26));
    const BetList wide = BetList::fromBets(bets);
    for (std::size_t i = 0; i < bets.size(); ++i) ASSERT_EQ(wide.betText(i), bets[i]);
}

TEST(FilterSettingsTest, DefaultsOfAFreshStart) {
    const FilterSettings s;
    for (const FilterRowInfo& info : filterRowInfos()) {
        // Only rows numbered 3 to 14 start ticked, and parity starts odd.
        const bool mainWindow = filterRowNumber(info.row) >= 3 && filterRowNumber(info.row) <= 14;
        EXPECT_EQ(s[info.row].enabled, mainWindow) << filterRowNumber(info.row);
    }
    EXPECT_EQ(s.parity, DigitSumParity::Odd);
    EXPECT_EQ(s[FilterRow::DigitSum], (FilterCondition{true, "20", "40"}));
    EXPECT_EQ(s[FilterRow::AcValue], (FilterCondition{false, "1", "5"}));
    EXPECT_EQ(s[FilterRow::DrawnNumberExclusion], (FilterCondition{false, "", ""}));
    EXPECT_EQ(filterRowInfo(FilterRow::OmissionTotal).caption, std::u16string_view(u"≤遗漏总值≤"));
    EXPECT_EQ(filterRowInfo(FilterRow::OmissionTotal).referenceIndex, 13);
    EXPECT_EQ(filterRowInfo(FilterRow::ConsecutiveCount).offeredFirst, 0);
    EXPECT_EQ(filterRowInfo(FilterRow::ConsecutiveCount).offeredLast, 8);
    EXPECT_EQ(filterRowInfo(FilterRow::OmissionTotal).offeredLast, 150);
    EXPECT_LT(filterRowInfo(FilterRow::DrawnNumberExclusion).offeredFirst, 0);  // its lists hold issues
}

}  // namespace
