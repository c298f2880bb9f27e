#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class DrawDatabase;
class LoadedSlip;

// The prize level of a bet against a drawn number: "特" and "一" to "五" by the longest run of equal
// adjacent positions, or "" when there is none or either text is not seven characters long.
QString checkzhong(const QString& a1, const QString& a2);

// A bet of a slip that wins a level: its index in the slip (0 for the first bet) and its longest run of
// equal adjacent positions (2 to 7).
struct PrizeWin {
    std::uint32_t index = 0;
    std::uint8_t run = 0;
};

// The level text of a win, as checkzhong gives it.
QString levelText(const PrizeWin& win);

// Every bet of the slip that wins a level, in slip order.
std::vector<PrizeWin> gradeSlip(const LoadedSlip& slip, const QString& drawnNumber);

// One grading: the slip it graded and its wins, in slip order.
struct SlipCheck {
    std::shared_ptr<const LoadedSlip> slip;
    std::vector<PrizeWin> wins;
};

// The message for an issue typed to look up the drawn number, or nothing when the issue can be looked up.
std::optional<QString> issueProblem(const QString& issue);

// One press of the check button.
struct PrizeCheckResult {
    std::optional<QString> message;      // an issue that cannot be looked up, or whose drawn number is not
                                         // stored (or the database cannot be read); nothing else changes
    std::optional<QString> foundNumber;  // the drawn number of the issue, for the drawn-number box
    SlipCheck check;                     // the wins, for the outcome box (when there is no message)
};

// drawnText as typed (blanks are ignored); when it is empty the drawn number is that of the issue, and an
// issue that the current lottery has no draw of gives a message, with or without a slip.
// slip may be null: no slip loaded.
PrizeCheckResult checkPrizes(const DrawDatabase& draws, int typeId, const QString& issueText,
                             const QString& drawnText, std::shared_ptr<const LoadedSlip> slip);
