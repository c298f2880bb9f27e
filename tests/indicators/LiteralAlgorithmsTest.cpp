// The library computes each indicator in one pass; here each is computed again the long way, step by step
// as its rule reads, and the two must agree on every short text and on many random ones.

#include <cfenv>
#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "IndicatorTesting.h"

namespace {

using Text = std::u16string;

// Reads one character as FunFour does and takes a character without a digit value as 0, the rule
// that the counts, sums and patterns below share.
int valueOrZero(char16_t c) {
    return FunFour(Text(1, c)).numberOrZero();
}

// Counts the characters whose value falls in the class, and gives empty rather than 0 for an empty
// text. Counted as odd, "1x5" gives 2, because the letter reads as 0 and is even.
IndicatorValue countLong(const Text& s, const std::function<bool(int)>& inClass) {
    if (s.empty()) return {};
    int n = 0;
    for (const char16_t c : s) n += inClass(valueOrZero(c)) ? 1 : 0;
    return N(n);
}

// Adds the values that pass the test; a letter adds 0 either way.
IndicatorValue sumLong(const Text& s, const std::function<bool(int)>& added) {
    if (s.empty()) return {};
    int total = 0;
    for (const char16_t c : s) {
        const int v = valueOrZero(c);
        if (added(v)) total += v;
    }
    return N(total);
}

IndicatorValue averageLong(const Text& s) {
    if (s.empty()) return {};
    // nearbyint rounds by the current floating-point mode, so setting round-to-nearest first sends
    // a half to the even neighbour: "05" gives 5 / 2 = 2.5, which rounds to 2.
    std::fesetround(FE_TONEAREST);
    return N(static_cast<int>(std::nearbyint(double(FunAdd3(s).asNumber()) / double(s.size()))));
}

// Marks each character 1 or 0 by its class, then looks for an all-1 run from the full length down,
// so the first hit is the longest. Marked by v >= 5, "5x67" becomes "1011" and gives 2.
IndicatorValue runLong(const Text& s, const std::function<bool(int)>& marked) {
    if (s.empty()) return {};
    Text marks;
    for (const char16_t c : s) marks += marked(valueOrZero(c)) ? u'1' : u'0';
    for (std::size_t k = s.size(); k >= 1; --k) {
        if (marks.find(Text(k, u'1')) != Text::npos) return N(static_cast<int>(k));
    }
    return N(0);
}

// Finds the longest run of one repeated ASCII digit, trying lengths from the full length down.
// Letters and blanks never form a run, so a non-empty text without digits gives 0.
IndicatorValue repeatLong(const Text& s) {
    if (s.empty()) return {};
    for (std::size_t k = s.size(); k >= 1; --k) {
        for (char16_t d = u'0'; d <= u'9'; ++d) {
            if (s.find(Text(k, d)) != Text::npos) return N(static_cast<int>(k));
        }
    }
    return N(0);
}

IndicatorValue spanLong(const Text& s) {
    // Unlike most rules, an empty text gives 0 here.
    if (s.empty()) return N(0);
    // Takes the largest and smallest characters by code unit. A blank sorts below '0' and 'x'
    // above '9', so a text holding one of them reads as empty to the span.
    Text largest = s.substr(0, 1), smallest = s.substr(0, 1);
    for (std::size_t i = 1; i < s.size(); ++i) {
        const Text c = s.substr(i, 1);
        if (c > largest) largest = c;
        if (c < smallest) smallest = c;
    }
    const IndicatorValue high = FunFour(largest), low = FunFour(smallest);
    if (high.isEmpty() || low.isEmpty()) return {};
    return N(high.asNumber() - low.asNumber());
}

// One mark per character, with letters read as 0, so "12x4567" marked by odd digits is "1000101".
IndicatorValue patternLong(const Text& s, const std::function<char16_t(int)>& mark) {
    if (s.empty()) return {};
    Text p;
    for (const char16_t c : s) p += mark(valueOrZero(c));
    return T(p);
}

// Gives each digit's residue by 3, dropping non-digits rather than reading them as 0: "12x4567"
// gives "121201", and a text with no digit at all gives empty.
IndicatorValue coldLong(const Text& s) {
    Text p;
    for (const char16_t c : s) {
        const IndicatorValue v = FunFour(Text(1, c));
        if (v.isNumber()) p += char16_t(u'0' + v.asNumber() % 3);
    }
    return p.empty() ? E : T(p);
}

// Counts adjacent pairs of digits that differ by 1 in either direction. A pair holding a non-digit
// counts nothing, and texts shorter than two give 0.
IndicatorValue neighboursLong(const Text& s) {
    int c = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const IndicatorValue a = FunFour(s.substr(i, 1)), b = FunFour(s.substr(i + 1, 1));
        if (a.isNumber() && b.isNumber() && std::abs(a.asNumber() - b.asNumber()) == 1) ++c;
    }
    return N(c);
}

// For each character of s, counts 1 if any character of s2 relates to it, and the break keeps this
// to one per character. The count is then mapped through result. Non-digits read as 0, and an
// empty s2 gives a count of 0.
IndicatorValue compareLong(const Text& s, const Text& s2, const std::function<bool(int, int)>& related,
                           const std::function<int(int)>& result) {
    if (s.empty()) return {};
    int c = 0;
    for (const char16_t x : s) {
        for (const char16_t y : s2) {
            if (related(valueOrZero(x), valueOrZero(y))) {
                ++c;
                break;
            }
        }
    }
    return N(result(c));
}

// Counts the digits '0' to '9' that occur at least twice, by removing every copy and comparing
// lengths: "00121" gives 2.
IndicatorValue repeatedDigitsLong(const Text& s) {
    if (s.empty()) return N(0);
    int count = 0;
    for (char16_t k = u'0'; k <= u'9'; ++k) {
        Text without;
        for (const char16_t c : s) {
            if (c != k) without += c;
        }
        if (s.size() - without.size() >= 2) ++count;
    }
    return N(count);
}

IndicatorValue lastDigitLong(const Text& s) {
    if (s.empty()) return {};
    // The digit sum is never negative, so its last decimal character is a digit: a sum of 21 gives
    // "1".
    const std::string sum = std::to_string(FunAdd3(s).asNumber());
    return T(Text(1, char16_t(sum.back())));
}

// Adds the absolute differences of adjacent digit pairs, skipping any pair that holds a non-digit:
// "193" gives 8 + 6 = 14.
IndicatorValue gapsLong(const Text& s) {
    if (s.empty()) return {};
    int total = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const IndicatorValue a = FunFour(s.substr(i - 1, 1)), b = FunFour(s.substr(i, 1));
        if (a.isNumber() && b.isNumber()) total += std::abs(a.asNumber() - b.asNumber());
    }
    return N(total);
}

// Counts adjacent pairs that are not two equal digits, so a pair of identical letters such as "xx"
// still counts 1.
IndicatorValue breaksLong(const Text& s) {
    if (s.empty()) return {};
    int count = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const IndicatorValue a = FunFour(s.substr(i, 1)), b = FunFour(s.substr(i + 1, 1));
        if (!a.isNumber() || !b.isNumber() || a != b) ++count;
    }
    return N(count);
}

// Collects the distinct absolute differences over every pair of positions. With noDigitIsZero,
// non-digits read as 0; otherwise pairs holding one are skipped.
std::set<int> differencesLong(const Text& s, bool noDigitIsZero) {
    std::set<int> set;
    for (std::size_t i = 0; i < s.size(); ++i) {
        for (std::size_t j = i + 1; j < s.size(); ++j) {
            IndicatorValue a = FunFour(s.substr(i, 1)), b = FunFour(s.substr(j, 1));
            if (noDigitIsZero) a = N(a.numberOrZero()), b = N(b.numberOrZero());
            if (a.isNumber() && b.isNumber()) set.insert(std::abs(a.asNumber() - b.asNumber()));
        }
    }
    return set;
}

IndicatorValue acLong(const Text& s) {
    if (s.empty()) return {};
    return N(static_cast<int>(differencesLong(s, false).size()));
}

IndicatorValue differencesLessLengthLong(const Text& s) {
    if (s.empty()) return {};
    // Distinct differences, less 1, less the length: "0123456" has differences 1 to 6, so 6 - 1 -
    // 7 = -2.
    return N(static_cast<int>(differencesLong(s, true).size()) - 1 - static_cast<int>(s.size()));
}

// Gives 1 only when every banker character occurs somewhere in the bet; a repeated banker
// character needs just one copy there. A banker text that is empty or longer than 7 gives 0.
IndicatorValue bankerLong(const Text& bet, const Text& banker) {
    if (banker.empty() || banker.size() > 7) return N(0);
    for (const char16_t c : banker) {
        bool found = false;
        for (const char16_t b : bet) found = found || b == c;
        if (!found) return N(0);
    }
    return N(1);
}

// The table of 101 rows of 70 counters; row j holds the counters after the j-th draw.
PositionOmission omissionLong(const std::vector<Text>& latestHundred) {
    // Row 0 is all zeros and row j follows from row j - 1, so at most 100 draws may be passed.
    std::vector<std::array<int, 70>> rows(101, std::array<int, 70>{});
    std::size_t j = 0;
    for (const Text& draw : latestHundred) {
        ++j;
        for (int p = 1; p <= 7; ++p) {
            // A position past the end of a draw reads as empty.
            const IndicatorValue v = p <= int(draw.size()) ? FunFour(draw.substr(p - 1, 1)) : E;
            for (int d = 0; d <= 9; ++d) {
                const int c = 10 * (p - 1) + d;
                // A counter resets to 0 when its position holds no digit or holds that digit;
                // otherwise it grows by 1 from the row before.
                rows[j][c] = v.isEmpty() ? 0 : v.asNumber() == d ? 0 : rows[j - 1][c] + 1;
            }
        }
    }
    PositionOmission result;
    for (int c = 0; c < 70; ++c) result.cells[c] = static_cast<std::int16_t>(rows[j][c]);
    return result;
}

IndicatorValue totalOmissionLong(const Text& bet, const PositionOmission& arr) {
    if (bet.empty()) return N(0);
    int total = 0;
    for (std::size_t i = 1; i <= bet.size(); ++i) {
        const IndicatorValue v = FunFour(bet.substr(i - 1, 1));
        // The cell is worked out before the checks, but only a digit within the first seven
        // positions adds its counter.
        const std::size_t cell = 10 * (i - 1) + static_cast<std::size_t>(v.numberOrZero());
        if (v.isNumber() && cell < 70) total += arr.cells[cell];
    }
    return N(total);
}

// Every text of up to four characters over digits, a letter and a blank; then random longer ones.
std::vector<Text> sampleTexts() {
    // With twelve characters, lengths 0 to 4 give 1 + 12 + 144 + 1728 + 20736 = 22621 texts. Each
    // length is built from the range [from, to) of the length before.
    const Text alphabet = u"0123456789x ";
    std::vector<Text> texts{Text()};
    for (std::size_t from = 0, length = 1; length <= 4; ++length) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i) {
            for (const char16_t c : alphabet) texts.push_back(texts[i] + c);
        }
        from = to;
    }
    std::mt19937 random(20050101);
    std::uniform_int_distribution<std::size_t> length(5, 10), digit(0, 9), any(0, alphabet.size() - 1);
    for (int i = 0; i < 20000; ++i) {
        Text t;
        const std::size_t n = length(random);
        // Every fourth random text draws from the whole alphabet, and the rest from digits only;
        // the fixed seed makes them the same on every run.
        for (std::size_t k = 0; k < n; ++k) t += alphabet[i % 4 == 0 ? any(random) : digit(random)];
        texts.push_back(t);
    }
    return texts;
}

const std::vector<Text>& texts() {
    static const std::vector<Text> all = sampleTexts();
    return all;
}

// Runs both functions on every sample text and reports only the first disagreement before
// stopping, so each indicator adds at most one message.
void expectSame(const char* name, IndicatorValue (*fast)(Str),
                const std::function<IndicatorValue(const Text&)>& slow) {
    for (const Text& s : texts()) {
        const IndicatorValue a = fast(s), b = slow(s);
        if (a != b) {
            ADD_FAILURE() << name << "(\"" << toUtf8(s) << "\") gives " << testing::PrintToString(a)
                          << ", the rule gives " << testing::PrintToString(b);
            return;
        }
    }
}

}  // namespace

TEST(LiteralAlgorithms, ClassCountsAndSums) {
    // zhishu gives 1 for a value that is not prime, so any other result means prime.
    const auto prime = [](int v) { return zhishu(N(v)) != N(1); };
    const auto odd = [](int v) { return v % 2 == 1; };
    const auto big = [](int v) { return v >= 5; };
    expectSame("FunAdd1a", FunAdd1a, [&](const Text& s) { return countLong(s, odd); });
    expectSame("FunAdd1b", FunAdd1b,
               [&](const Text& s) { return countLong(s, [&](int v) { return !odd(v); }); });
    expectSame("FunNum11", FunNum11,
               [&](const Text& s) { return countLong(s, [&](int v) { return !big(v); }); });
    expectSame("FunNum12", FunNum12, [&](const Text& s) { return countLong(s, big); });
    expectSame("FunAdd8", FunAdd8, [&](const Text& s) { return countLong(s, prime); });
    expectSame("FunNum7", FunNum7,
               [&](const Text& s) { return countLong(s, [&](int v) { return big(v) && odd(v); }); });
    expectSame("FunNum8", FunNum8,
               [&](const Text& s) { return countLong(s, [&](int v) { return !big(v) && odd(v); }); });
    expectSame("FunNum9", FunNum9,
               [&](const Text& s) { return countLong(s, [&](int v) { return big(v) && !odd(v); }); });
    expectSame("FunNum10", FunNum10,
               [&](const Text& s) { return countLong(s, [&](int v) { return !big(v) && !odd(v); }); });
    expectSame("FunAdd3", FunAdd3, [](const Text& s) { return sumLong(s, [](int) { return true; }); });
    expectSame("FunNum15", FunNum15, [&](const Text& s) { return sumLong(s, odd); });
    expectSame("FunNum16", FunNum16,
               [&](const Text& s) { return sumLong(s, [&](int v) { return !odd(v); }); });
    expectSame("FunNum13", FunNum13,
               [&](const Text& s) { return sumLong(s, [&](int v) { return !big(v); }); });
    expectSame("FunNum14", FunNum14, [&](const Text& s) { return sumLong(s, big); });
    expectSame("FunAdd9", FunAdd9, averageLong);
}

TEST(LiteralAlgorithms, RunsSpanAndPatterns) {
    const auto prime = [](int v) { return zhishu(N(v)) != N(1); };
    expectSame("FunNum17", FunNum17, [](const Text& s) { return runLong(s, [](int v) { return v >= 5; }); });
    expectSame("FunNum18", FunNum18, [](const Text& s) { return runLong(s, [](int v) { return v < 5; }); });
    expectSame("FunNum19", FunNum19,
               [](const Text& s) { return runLong(s, [](int v) { return v % 2 == 1; }); });
    expectSame("FunNum20", FunNum20,
               [](const Text& s) { return runLong(s, [](int v) { return v % 2 == 0; }); });
    expectSame("FunNum21", FunNum21, [&](const Text& s) { return runLong(s, prime); });
    expectSame("FunNum22", FunNum22, repeatLong);
    expectSame("FunNumdx", FunNumdx, spanLong);
    expectSame("FunNum6", FunNum6,
               [](const Text& s) { return patternLong(s, [](int v) { return v % 2 == 1 ? u'1' : u'0'; }); });
    expectSame("FunNum26", FunNum26,
               [](const Text& s) { return patternLong(s, [](int v) { return v > 4 ? u'1' : u'0'; }); });
    expectSame("FunNumCold", FunNumCold, coldLong);
    expectSame("FunAdd13", FunAdd13, neighboursLong);
}

TEST(LiteralAlgorithms, SpreadIndicators) {
    expectSame("FunV1", FunV1, repeatedDigitsLong);
    expectSame("FunV2", FunV2, lastDigitLong);
    expectSame("FunV3", FunV3, gapsLong);
    expectSame("FunV4", FunV4, breaksLong);
    expectSame("FunV5", FunV5, acLong);
    expectSame("FunAdd12", FunAdd12, differencesLessLengthLong);
}

TEST(LiteralAlgorithms, ComparisonsAndBankerTest) {
    const std::vector<Text>& all = texts();
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, all.size() - 1);
    const auto lengthLess = [](const Text& minuend, int c) { return std::max(0, int(minuend.size()) - c); };
    for (int i = 0; i < 30000; ++i) {
        const Text& s = all[pick(random)];
        // Short second texts too: the previous draw may be empty or short, the banker text anything.
        const Text& s2 = i % 3 == 0 ? all[pick(random) % 1000] : all[pick(random)];
        const auto expectSamePair = [&](const char* name, const IndicatorValue& actual,
                                        const IndicatorValue& rule) {
            ASSERT_EQ(actual, rule) << name << "(\"" << toUtf8(s) << "\", \"" << toUtf8(s2) << "\")";
        };
        // This rule counts the characters of s whose value occurs in s2, and gives s2's length
        // less that count, floored at 0.
        expectSamePair(
            "FunNum1", FunNum1(s, s2),
            compareLong(
                s, s2, [](int a, int b) { return a == b; }, [&](int c) { return lengthLess(s2, c); }));
        // Here the count is of values within 1 of some value of s2, and the result is s's length
        // less that count.
        expectSamePair("FunNum2", FunNum2(s, s2),
                       compareLong(
                           s, s2, [](int a, int b) { return std::abs(a - b) <= 1; },
                           [&](int c) { return int(s.size()) - c; }));
        // FunNum3 counts values one below some value of s2, FunNum4 values one above, and FunNum5
        // either.
        expectSamePair("FunNum3", FunNum3(s, s2),
                       compareLong(
                           s, s2, [](int a, int b) { return a == b - 1; }, [](int c) { return c; }));
        expectSamePair("FunNum4", FunNum4(s, s2),
                       compareLong(
                           s, s2, [](int a, int b) { return a == b + 1; }, [](int c) { return c; }));
        expectSamePair(
            "FunNum5", FunNum5(s, s2),
            compareLong(
                s, s2, [](int a, int b) { return std::abs(a - b) == 1; }, [](int c) { return c; }));
        expectSamePair("FunDan", FunDan(s, s2), bankerLong(s, s2));
        // ASSERT_EQ inside the lambda only leaves the lambda, so the loop checks for a fatal
        // failure itself.
        if (HasFatalFailure()) return;
    }
}

TEST(LiteralAlgorithms, PositionOmission) {
    const std::vector<Text>& all = texts();
    std::mt19937 random(11);
    // Each round has at most 100 draws, the most that omissionLong's table holds.
    std::uniform_int_distribution<std::size_t> pick(0, all.size() - 1), count(0, 100);
    for (int round = 0; round < 200; ++round) {
        std::vector<Text> draws;
        const std::size_t n = count(random);
        for (std::size_t k = 0; k < n; ++k) {
            Text d = all[pick(random)];
            // Mostly seven digits, as drawn numbers are.
            if (k % 5 != 0) d = (d + u"0123456789").substr(0, 7);
            draws.push_back(d);
        }
        const PositionOmission omission = FunyilouOf(draws);
        ASSERT_EQ(omission, omissionLong(draws)) << "round " << round;
        for (int b = 0; b < 50; ++b) {
            const Text& bet = all[pick(random)];
            ASSERT_EQ(FunYL(bet, omission), totalOmissionLong(bet, omission)) << toUtf8(bet);
        }
    }
}
