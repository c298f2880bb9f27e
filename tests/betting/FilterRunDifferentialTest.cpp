/*
 * Differential tests that run seeded random configurations through both runFilter and
 * runFilterBetByBet and require expectSameRun to find the two results alike. RandomConfiguration
 * draws every part of a FilterRunInput from one mt19937, so a seed rebuilds its configuration
 * exactly, and SCOPED_TRACE names the seed that failed. Each test also counts configurations whose
 * kept total lies strictly between zero and the bet total, so agreement is not shown only over
 * runs that keep everything or nothing. The last test fixes thread and task counts through
 * FilterRunSpread so the split paths are reached at a small size.
 */
#include <random>

#include "FilterRunTestSupport.h"

namespace {

// Characters a user may type into positions 4 to 7 and the banker box: letters, blanks, signs, characters
// that sort just below "0" and just above "9", a full-width and an Arabic-Indic digit, Chinese.
const std::u16string kTyped = u"x -./:~A\uFF19\u0660中";

// Builds one FilterRunInput per call from its own generator. The order of the random draws inside
// make and makeWide fixes what a given seed produces, so reordering them changes every seeded
// case.
class RandomConfiguration {
public:
    explicit RandomConfiguration(unsigned seed) : rng_(seed) {}

    // Seven positions of 1 to maxLength characters each, so make(4) gives at most 4^7 = 16384
    // bets. The banker, latest draw, settings, omission and drawn numbers then follow, all drawn
    // from the same generator.
    FilterRunInput make(int maxLength) {
        FilterRunInput input;
        // In one configuration of ten, indexes 0 to 2 may also hold typed characters. Otherwise
        // only indexes 3 to 6 (positions 4 to 7) do, at 0.2 per character.
        const bool typedAnywhere = chance(0.1);
        for (int p = 0; p < 7; ++p) {
            const int length = uniform(1, maxLength);
            const double typed = (p >= 3 || typedAnywhere) ? 0.2 : 0.0;
            std::u16string text;
            for (int i = 0; i < length; ++i) text.push_back(character(typed));
            if (chance(0.5)) std::sort(text.begin(), text.end());  // as the digit grid writes it
            input.positions[p] = QString::fromStdU16String(text);
        }
        input.bankerDigits = bankerText(input);
        input.latestDraw = latestDraw();
        input.settings = settings();
        PositionOmission omission;
        // Omission cells lie between 0 and 20. The lambda holds its own copy, so the function
        // stays valid after make returns.
        for (auto& cell : omission.cells) cell = static_cast<std::int16_t>(uniform(0, 20));
        input.positionOmission = [omission] { return omission; };
        // This must come after the positions are final, since the draws are built from them.
        // makeWide calls it again after it changes positions.
        useDrawsFor(input);
        return input;
    }

    // One or two positions with more than 16 different characters (codes are then no longer nibbles),
    // the others short; every bound row and the exclusion row ticked.
    FilterRunInput makeWide() {
        // Starts from a short configuration of at most 3 characters per position and then replaces
        // positions. E.g. wide 5 with two set makes index (5 + 3) % 7 = 1 the second wide position
        // and cuts every other position to one character.
        FilterRunInput input = make(3);
        const int wide = uniform(0, 6);
        const bool two = chance(0.25);
        for (int p = 0; p < 7; ++p) {
            if (p == wide) {
                input.positions[p] = wideText();
            } else if (two && p == (wide + 3) % 7) {
                input.positions[p] = wideText().left(17);
            } else if (two) {
                input.positions[p] = input.positions[p].left(1);
            }
        }
        input.latestDraw = latestDraw();
        FilterSettings& s = input.settings;
        for (const FilterRowInfo& info : filterRowInfos()) {
            if (info.kind != FilterRowKind::Bounds) continue;
            FilterCondition& c = s[info.row];
            c.enabled = true;
            // 85% of the time the bound is the row's full offered range. Otherwise it is a random
            // bound text that may be unreadable or inverted.
            c.minimum = chance(0.85) ? QString::number(info.offeredFirst) : boundText(info, false);
            c.maximum = chance(0.85) ? QString::number(info.offeredLast) : boundText(info, true);
        }
        s[FilterRow::DrawnNumberExclusion].enabled = true;
        // Issues 1 to 10..30 lie inside the 30 issues drawsFor makes, so the exclusion row always
        // finds draws to read.
        s.setExclusionIssues(QStringLiteral("1"), QString::number(uniform(10, 30)));
        useDrawsFor(input);
        return input;
    }

private:
    void useDrawsFor(FilterRunInput& input) {
        // The draws are captured by value. The callback returns the numbers whose issue lies in
        // lowest..highest, both ends included.
        input.drawnNumbersInRange = [draws = drawsFor(input)](std::int64_t lowest, std::int64_t highest) {
            std::vector<std::u16string> numbers;
            for (const auto& [issue, number] : draws)
                if (issue >= lowest && issue <= highest) numbers.push_back(number.toStdU16String());
            return numbers;
        };
    }

    // 17 to 30 different characters (digits, typed ones and Chinese), in any order, sometimes one twice.
    QString wideText() {
        // Digits plus kTyped, topped up to 40 with consecutive Chinese characters from U+4E00.
        // These do not meet the characters in kTyped, so the pool holds 40 different characters
        // before the shuffle.
        std::u16string pool = u"0123456789" + kTyped;
        for (char16_t c = u'\u4E00'; pool.size() < 40; ++c) pool.push_back(c);
        std::shuffle(pool.begin(), pool.end(), rng_);
        std::u16string text = pool.substr(0, static_cast<std::size_t>(uniform(17, 30)));
        // Three times in ten, a character already taken is appended again, giving a duplicate.
        if (chance(0.3)) text.push_back(text[static_cast<std::size_t>(uniform(0, int(text.size()) - 1))]);
        if (chance(0.5)) std::sort(text.begin(), text.end());
        return QString::fromStdU16String(text);
    }

    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    // Both ends are included, as std::uniform_int_distribution draws them.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // With probability typed this returns one of kTyped; otherwise it returns an ASCII digit 0 to
    // 9.
    char16_t character(double typed) {
        if (chance(typed)) return kTyped[static_cast<std::size_t>(uniform(0, int(kTyped.size()) - 1))];
        return static_cast<char16_t>(u'0' + uniform(0, 9));
    }

    QString bankerText(const FilterRunInput& input) {
        // Three configurations in four have no banker characters.
        if (chance(0.75)) return {};
        std::u16string text;
        // One time in ten the banker has eight characters, more than a seven-character bet can
        // hold; otherwise it has 1 to 3.
        const int length = chance(0.1) ? 8 : uniform(1, 3);
        for (int i = 0; i < length; ++i) {
            // Mostly characters the positions offer, so that some bets pass.
            const QString& from = input.positions[static_cast<std::size_t>(uniform(0, 6))];
            // Positions built by make are never empty, so indexing from stays in range.
            text.push_back(chance(0.8) ? from[uniform(0, int(from.size()) - 1)].unicode() : character(0.3));
        }
        return QString::fromStdU16String(text);
    }

    QString latestDraw() {
        // One configuration in five has no latest draw, and one in five of the rest has a length
        // other than 7.
        if (chance(0.2)) return {};
        std::u16string text;
        const int length = chance(0.8) ? 7 : uniform(1, 9);
        for (int i = 0; i < length; ++i) text.push_back(character(0.1));
        return QString::fromStdU16String(text);
    }

    // A bound text: mostly a whole number on the given side of the row's middle value, sometimes one that
    // reads differently.
    QString boundText(const FilterRowInfo& info, bool upper) {
        // E.g. offered 0 to 8 gives mid 4, so a minimum from 0 to 4 and a maximum from 4 to 8. The
        // plain branch therefore never inverts the pair; only the other branches can.
        const int mid = (info.offeredFirst + info.offeredLast) / 2;
        const int n = upper ? uniform(mid, info.offeredLast) : uniform(info.offeredFirst, mid);
        // One uniform r picks the form: 1% empty, 1% letters, 1% a number above the 16-bit range,
        // 4% a half, 2% padded with blanks, 1% negative, 8% anywhere in the offered range, and the
        // rest the plain side value.
        const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
        if (r < 0.01) return QString();
        if (r < 0.02) return QStringLiteral("abc");
        if (r < 0.03) return QStringLiteral("40000");
        if (r < 0.07) return QString::number(n) + QStringLiteral(".5");
        if (r < 0.09) return QStringLiteral(" %1 ").arg(n);
        if (r < 0.10) return QString::number(uniform(-3, -1));
        if (r < 0.18) return QString::number(uniform(info.offeredFirst, info.offeredLast));  // may invert
        return QString::number(n);
    }

    FilterSettings settings() {
        FilterSettings s;
        // One tick probability per configuration, between 0.03 and 0.3, so some configurations
        // tick few rows and others many.
        const double tick = std::uniform_real_distribution<double>(0.03, 0.3)(rng_);
        for (const FilterRowInfo& info : filterRowInfos()) {
            FilterCondition& c = s[info.row];
            c.enabled = chance(tick);
            // Rows of other kinds are only ticked or left unticked.
            if (info.kind != FilterRowKind::Bounds) continue;
            if (chance(0.6)) {  // wide bounds, so that many bets reach the later rows
                c.minimum = QString::number(info.offeredFirst);
                c.maximum = QString::number(info.offeredLast);
            } else {
                c.minimum = boundText(info, false);
                c.maximum = boundText(info, true);
            }
        }
        s.parity = chance(0.5) ? DigitSumParity::Odd : DigitSumParity::Even;
        const int from = uniform(1, 30), to = uniform(1, 30);
        const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
        // 5% leave the first issue empty and 3% make the last one unreadable. The rest give an
        // ordered range inside 1..30.
        if (r < 0.05) {
            s.setExclusionIssues(QString(), QString::number(to));
        } else if (r < 0.08) {
            s.setExclusionIssues(QString::number(from), QStringLiteral("x"));
        } else {
            s.setExclusionIssues(QString::number(std::min(from, to)), QString::number(std::max(from, to)));
        }
        return s;
    }

    // Issues 1 to 30: bets of the cross product, their duplicates and numbers that match no bet.
    std::vector<std::pair<std::int64_t, QString>> drawsFor(const FilterRunInput& input) {
        std::vector<std::pair<std::int64_t, QString>> draws;
        for (int issue = 1; issue <= 30; ++issue) {
            QString number;
            // Four draws in five take one character of each position, so they are bets of the
            // cross product, and short positions make repeats likely. The rest are random
            // characters that mostly match no bet.
            if (chance(0.8)) {
                for (const QString& text : input.positions) number += text[uniform(0, int(text.size()) - 1)];
            } else {
                for (int i = 0; i < (chance(0.8) ? 7 : 6); ++i) number += QChar(character(0.1));
            }
            draws.emplace_back(issue, number);
        }
        return draws;
    }

    std::mt19937 rng_;
};

// 2000 seeds with at most 4 characters per position. HasFatalFailure ends the loop at the first
// fatal failure.
TEST(FilterRunDifferentialTest, SmallConfigurationsMatchTheBetByBetEvaluation) {
    int nonTrivial = 0;
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        SCOPED_TRACE(seed);
        const FilterRunInput input = RandomConfiguration(seed).make(4);
        const FilterRunResult literal = runFilterBetByBet(input);
        expectSameRun(runFilter(input), literal);
        if (literal.kept > 0 && literal.kept < literal.total) ++nonTrivial;
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(nonTrivial, 600);  // the configurations must not collapse to "all" or "nothing"
}

TEST(FilterRunDifferentialTest, AlphabetsBeyondSixteenCharactersWithEveryBoundAndTheExclusionRow) {
    int nonTrivial = 0, excluding = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        const FilterRunInput input = RandomConfiguration(seed).makeWide();
        const FilterRunResult literal = runFilterBetByBet(input);
        expectSameRun(runFilter(input), literal);
        if (literal.kept > 0 && literal.kept < literal.total) ++nonTrivial;
        // The same input with the exclusion row unticked. If that run keeps more bets, the row
        // dropped some in this configuration.
        FilterRunInput without = input;
        without.settings[FilterRow::DrawnNumberExclusion].enabled = false;
        if (runFilterBetByBet(without).kept > literal.kept) ++excluding;
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(nonTrivial, 120);
    EXPECT_GT(excluding, 80);  // the drawn numbers of the range must drop bets in many configurations
}

TEST(FilterRunDifferentialTest, LargeConfigurationsOverAllCoresMatch) {
    int nonTrivial = 0;
    for (unsigned seed = 1001; seed <= 1012; ++seed) {
        SCOPED_TRACE(seed);
        // Up to 7 characters per position. Doubling position 7 repeats its characters until the
        // bet total reaches 100000. E.g. the first six giving 720 and the last having 2
        // characters: seven doublings bring it to 256 characters and 184320 bets.
        FilterRunInput input = RandomConfiguration(seed).make(7);
        while (betTotal(input.positions) < 100000) input.positions[6] += input.positions[6];
        const FilterRunResult literal = runFilterBetByBet(input);
        expectSameRun(runFilter(input), literal);
        if (literal.kept > 0 && literal.kept < literal.total) ++nonTrivial;
        if (HasFatalFailure()) return;
    }
    // At least 4 of the 12 large runs must keep some bets and drop others.
    EXPECT_GE(nonTrivial, 4);
}

// A run is split into tasks over its first positions and spread over threads. Fixing both reaches every path
// of the split and the pool at a small size on any machine.
TEST(FilterRunDifferentialTest, SmallRunsOnFixedThreadsAndTasksMatch) {
    // Each case must exceed 8192 bets, and filtered cases must keep some bets and drop others, or
    // the spread comparison would show little.
    for (const SpreadCase& c : kSpreadCases) {
        const FilterRunInput input = c.input();
        const FilterRunResult literal = runFilterBetByBet(input);
        ASSERT_GT(literal.total, 8192u) << c.name;
        if (c.filtered) {
            ASSERT_GT(literal.kept, 0u) << c.name;
            ASSERT_LT(literal.kept, literal.total) << c.name;
        }
        // Every pair of 4 thread counts and 5 task counts, 20 runs per case, each compared with
        // the one literal result.
        for (const unsigned threads : {1u, 2u, 3u, 5u}) {
            for (const std::uint64_t tasks : {1u, 2u, 4u, 30u, 600u}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ", " << threads << " threads, " << tasks << " tasks");
                expectSameRun(runFilter(input, {}, FilterRunSpread{threads, tasks}), literal);
                if (HasFatalFailure()) return;
            }
        }
    }
}

}  // namespace
