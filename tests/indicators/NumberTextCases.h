#pragma once

// Typed number texts as every reader of one must take them: the forms accepted and refused, and the
// rounding to a whole number (a half to the even one) done on the text, not on a double. Run against the
// reader itself, FunAdd14's items, the filter's bounds and issue range and the prize check's issue.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

struct NumberTextCase {
    std::u16string text;
    std::optional<std::int64_t> whole;  // the text rounded to a whole number; nothing: no number
    // A number exactly 1 below the text's (or below what the text seems to say), so that FunAdd14 of
    // oneBelow + "," + text counts 1 exactly when the text is a number.
    std::u16string oneBelow;
};

inline constexpr std::int64_t kLargestWhole = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t kSmallestWhole = std::numeric_limits<std::int64_t>::min();

// No case holds a comma: FunAdd14 would split it.
inline const NumberTextCase kNumberTextCases[] = {
    // Accepted forms.
    {u"12", 12, u"11"},
    {u"-3", -3, u"-4"},
    {u"+4.5", 4, u"3.5"},
    {u".5", 0, u"-0.5"},
    {u"-.5", 0, u"-1.5"},
    {u"007", 7, u"6"},
    {u"0", 0, u"-1"},
    {u"-0", 0, u"-1"},
    {u" 12", 12, u"11"},
    {u"12\t", 12, u"11"},
    {u" \t 12 \t", 12, u"11"},
    // Refused forms.
    {u"", std::nullopt, u"-1"},
    {u" \t ", std::nullopt, u"-1"},
    {u"5.", std::nullopt, u"4"},
    {u".", std::nullopt, u"-1"},
    {u"+", std::nullopt, u"-1"},
    {u"-", std::nullopt, u"-1"},
    {u"--1", std::nullopt, u"-2"},
    {u"+-1", std::nullopt, u"-2"},
    {u"1e1", std::nullopt, u"9"},
    {u"1E1", std::nullopt, u"9"},
    {u"2005003e0", std::nullopt, u"2005002"},
    {u"1.5e0", std::nullopt, u"0.5"},
    {u"\u00A05", std::nullopt, u"4"},  // no-break space
    {u"5\u00A0", std::nullopt, u"4"},
    {u"\u30005", std::nullopt, u"4"},  // ideographic space
    {u"5\u3000", std::nullopt, u"4"},
    {u"\u20035", std::nullopt, u"4"},  // em space
    {u"\n5", std::nullopt, u"4"},
    {u"5\r", std::nullopt, u"4"},
    {u"\u000B5", std::nullopt, u"4"},  // vertical tab
    {u"1 2", std::nullopt, u"11"},
    {u"1\t2", std::nullopt, u"11"},
    {u"- 1", std::nullopt, u"-2"},
    {u"\uFF11\uFF12", std::nullopt, u"11"},  // full-width 12
    {u"1\uFF12", std::nullopt, u"11"},
    {u"\u0661", std::nullopt, u"0"},  // Arabic-Indic 1
    {u"0x10", std::nullopt, u"15"},
    {u"1_000", std::nullopt, u"999"},
    {u"1.2.3", std::nullopt, u"0.2"},
    {u"inf", std::nullopt, u"-1"},
    {u"nan", std::nullopt, u"-1"},
    {u"5x", std::nullopt, u"4"},
    // Rounding, a half to the even neighbour, on the exact text.
    {u"2.5", 2, u"1.5"},
    {u"3.5", 4, u"2.5"},
    {u"0.5", 0, u"-0.5"},
    {u"1.5", 2, u"0.5"},
    {u"-2.5", -2, u"-3.5"},
    {u"-3.5", -4, u"-4.5"},
    {u"2.50000", 2, u"1.5"},
    {u"2.4", 2, u"1.4"},
    {u"2.6", 3, u"1.6"},
    {u"-2.6", -3, u"-3.6"},
    {u"0.05", 0, u"-0.95"},
    {u"2.5000000000000001", 3, u"1.5000000000000001"},  // a double holds 2.5
    {u"2.4999999999999999", 2, u"1.4999999999999999"},  // a double holds 2.5
    {u"-2.5000000000000001", -3, u"-3.5000000000000001"},
    {u"2005003.0000000000000001", 2005003, u"2005002.0000000000000001"},
    {u"2005003.4999999999999999", 2005003, u"2005002.4999999999999999"},
    {u"2005003.5", 2005004, u"2005002.5"},
    {u"2005004.5", 2005004, u"2005003.5"},
    {u"9007199254740993", 9007199254740993, u"9007199254740992"},  // a double holds ...992
    {u"32767.4", 32767, u"32766.4"},
    {u"32767.5", 32768, u"32766.5"},
    {u"-32768.5", -32768, u"-32769.5"},
    {u"-32768.6", -32769, u"-32769.6"},
    // Beyond 64 bits: the nearest end of the range.
    {u"9223372036854775806.5", kLargestWhole - 1, u"9223372036854775805.5"},
    {u"9223372036854775807", kLargestWhole, u"9223372036854775806"},
    {u"9223372036854775807.5", kLargestWhole, u"9223372036854775806.5"},
    {u"99999999999999999999", kLargestWhole, u"99999999999999999998"},
    {u"-9223372036854775807", kSmallestWhole + 1, u"-9223372036854775808"},
    {u"-9223372036854775808", kSmallestWhole, u"-9223372036854775809"},
    {u"-9223372036854775808.5", kSmallestWhole, u"-9223372036854775809.5"},
    {u"-99999999999999999999", kSmallestWhole, u"-100000000000000000000"},
};
