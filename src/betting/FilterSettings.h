#pragma once

#include <QString>
#include <array>

// The condition rows of the filter run, in run order. The value is the row's number in that order.
enum class FilterRow {
    DigitSumParity = 1,  // 合分值是 奇数 / 偶数
    BankerDigits = 2,    // 胆码: in force while the banker text is not empty
    OddCount = 3,
    DigitSum = 4,
    PrimeCount = 5,
    SmallCount = 6,
    ConsecutiveCount = 7,
    NewCount = 8,  // rows 8 to 12 compare the bet with the latest draw
    IsolatedCount = 9,
    LeftDiagonalCount = 10,
    RightDiagonalCount = 11,
    DiagonalCount = 12,
    Span = 13,
    OmissionTotal = 14,
    LongestRepeat = 15,
    LongestOddRun = 16,
    LongestEvenRun = 17,
    LongestPrimeRun = 18,
    LongestBigRun = 19,
    LongestSmallRun = 20,
    DrawnNumberExclusion = 21,
    RepeatedDigits = 22,
    SumLastDigit = 23,
    NeighbourGapSum = 24,
    BreakPoints = 25,
    AcValue = 26,
};

constexpr int FilterRowCount = 26;

enum class FilterRowKind {
    Parity,     // enable flag and the parity choice
    Banker,     // no state of its own
    Bounds,     // enable flag, minimum and maximum texts
    Exclusion,  // enable flag, from-issue and to-issue texts
};

enum class DigitSumParity { Odd, Even };

// One row: the enable tick and the two texts exactly as shown or typed; nothing is validated here.
// For the exclusion row, minimum is the from-issue text and maximum the to-issue text.
struct FilterCondition {
    bool enabled = false;
    QString minimum;
    QString maximum;
    bool operator==(const FilterCondition&) const = default;
};

// Every row's fixed description: what the windows show and what a fresh start holds.
struct FilterRowInfo {
    FilterRow row;
    FilterRowKind kind;
    const char16_t* caption;
    bool enabledByDefault;
    const char16_t* defaultMinimum;  // empty for the rows without bound texts
    const char16_t* defaultMaximum;
    int offeredFirst;  // both lists offer the whole numbers offeredFirst..offeredLast; -1 when fixed
                       // elsewhere
    int offeredLast;
    int referenceIndex;  // the index a "参考" click passes on (main-window rows); -1 for the others
    bool editedInMainWindow;
};

const std::array<FilterRowInfo, FilterRowCount>& filterRowInfos();
const FilterRowInfo& filterRowInfo(FilterRow row);
inline int filterRowNumber(FilterRow row) {
    return static_cast<int>(row);
}

inline const QString& oddParityCaption() {
    static const QString text = QStringLiteral("奇数");
    return text;
}
inline const QString& evenParityCaption() {
    static const QString text = QStringLiteral("偶数");
    return text;
}

// The conditions the filter run applies, held by the main window as plain values.
struct FilterSettings {
    // The defaults of a fresh start; the exclusion row's issue texts stay empty until the start-up sets them.
    FilterSettings();

    FilterCondition& operator[](FilterRow row) { return rows[static_cast<std::size_t>(row) - 1]; }
    const FilterCondition& operator[](FilterRow row) const { return rows[static_cast<std::size_t>(row) - 1]; }

    // Row 21's default texts: the oldest and newest issue of the lottery current at start.
    void setExclusionIssues(const QString& fromIssue, const QString& toIssue);

    std::array<FilterCondition, FilterRowCount> rows;  // index = row number - 1; row 2's entry is unused
    DigitSumParity parity = DigitSumParity::Odd;       // row 1's choice

    bool operator==(const FilterSettings&) const = default;
};
