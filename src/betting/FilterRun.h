#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BetList.h"
#include "FilterSettings.h"
#include "indicators/BetLength.h"
#include "indicators/PositionOmission.h"

// The filter run: every bet of the cross product of the seven candidate texts, tested against the rows of
// FilterSettings, the kept ones listed in BetList. Every character of a candidate text is one candidate,
// repeats included; the texts are neither sorted nor checked.

using CandidateTexts = std::array<QString, BetLength>;

// The window's checks before the enumeration, in this order.
// 1. The first position (1 to 7) whose text is empty, or 0 when none is.
int firstEmptyPosition(const CandidateTexts& positions);
// 2. The number of bets: the product of the text lengths. Exact up to UINT64_MAX, which it saturates at.
std::uint64_t betTotal(const CandidateTexts& positions);
// From this total on the window asks whether to go on.
constexpr std::uint64_t BetTotalAskingToContinue = 100000;
// Above this total the run cannot list the bets.
constexpr std::uint64_t LargestListableBetTotal = 4294967295u;

// The run's messages; all use the title messageTitle().
QString messageTitle();                      // "Tavrex(排列7)"
QString emptyPositionMessage(int position);  // "请选择第一位投注号码！" ... for positions 1 to 7
QString continueQuestion();                  // asked from BetTotalAskingToContinue bets on
QString tooManyBetsMessage();                // "投注号码过多，无法组号！"

// A bound text read as a number (indicators::DecimalNumber) and rounded to a whole number, a half to the
// even one, from -32768 to 32767; nothing when it cannot be read (empty, no number, out of range).
std::optional<int> readBoundText(const QString& text);
// The issue range of the exclusion row: the from and to texts read and rounded as bound texts are (beyond
// the range of 64 bits, the nearest end of it), both included. Nothing when either text is no number.
struct IssueRange {
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
};
std::optional<IssueRange> readIssueRange(const QString& fromText, const QString& toText);

struct FilterRunInput {
    CandidateTexts positions;  // CandidateDigits of positions 1 to 7
    QString bankerDigits;      // BankerDigits; row 2 is in force while it is not empty
    FilterSettings settings;
    QString latestDraw;  // the drawn number of LatestDraw; empty when the lottery has no draw
    // Called at most once, after the checks and only when the omission row is ticked (Funyilou of the
    // current lottery). Unset: every cell 0.
    std::function<PositionOmission()> positionOmission;
    // Called at most once, only when the exclusion row is ticked and its range reads: the drawn numbers of
    // the current lottery with an issue in the range (DrawDatabase::ListNumbersInRange). Unset: no draws.
    std::function<std::vector<std::u16string>(std::int64_t lowestIssue, std::int64_t highestIssue)>
        drawnNumbersInRange;
};

struct FilterRunResult {
    BetList bets;             // ascending by bet text; equal bets in the order the run found them
    std::uint64_t total = 0;  // bets enumerated
    std::uint64_t kept = 0;   // rows of bets
    // The kept bets did not fit in memory: nothing is listed, and the window shows tooManyBetsMessage().
    bool tooManyBets = false;
    std::uint64_t dropped() const { return total - kept; }
};

// Called on the calling thread with the number of bets tested so far, at most a few hundred times per run
// and once more at the end with done == total.
using FilterProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// The CPUs this process may run on (its affinity mask, which taskset or a container may narrow), at least 1.
unsigned usableCpuCount();
// The threads a run of total bets starts: one for a small run, otherwise one per usable CPU (at most 64).
unsigned filterRunThreads(std::uint64_t total);

// How a run is spread. By default over filterRunThreads(total) threads, in one task for a small run and
// otherwise in about 64 tasks per thread. Tests fix both, so that a small run reaches every path of the
// split and the pool on any number of CPUs. A thread that cannot start leaves the run to those that did.
struct FilterRunSpread {
    unsigned threads = 0;     // 0: filterRunThreads(total)
    std::uint64_t tasks = 0;  // at least this many tasks (as the first positions allow); 0: the default
};

// The run itself. Precondition: no empty position and betTotal() <= LargestListableBetTotal (the window's
// checks); otherwise nothing is enumerated and the result lists no bet.
FilterRunResult runFilter(const FilterRunInput& input, const FilterProgress& progress = {},
                          const FilterRunSpread& spread = {});

// The same run evaluated bet by bet: every bet formed as a text and every row in force tested with the
// indicator functions, in run order. Slow; the reference that runFilter must equal. firstBets limits the
// enumeration to the first bets in enumeration order (for timing a part of a large run).
FilterRunResult runFilterBetByBet(const FilterRunInput& input, std::uint64_t firstBets = UINT64_MAX);
