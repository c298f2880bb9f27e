#pragma once

#include <QString>
#include <optional>
#include <vector>

class DrawDatabase;

// The prize level of a bet against a drawn number: "特" and "一" to "五" by the longest run of equal
// adjacent positions, or "" when there is none or either text is not seven characters long.
QString checkzhong(const QString& a1, const QString& a2);

struct PrizeWin {
    qsizetype place = 0;  // 1 for the first bet of the slip
    QString bet;
    QString level;
};

// Every bet of the slip that wins a level, in slip order.
std::vector<PrizeWin> gradeSlip(const std::vector<QString>& bets, const QString& drawnNumber);

// The lines that report the wins, each ended by a line break.
QString winText(const std::vector<PrizeWin>& wins);

// The message for an issue typed to look up the drawn number, or nothing when the issue can be looked up.
std::optional<QString> issueProblem(const QString& issue);

// One press of the check button.
struct PrizeCheckResult {
    std::optional<QString> message;      // an issue that cannot be looked up; nothing else changes
    std::optional<QString> foundNumber;  // the drawn number of the issue, for the drawn-number box
    QString outcome;                     // the new text of the outcome box
};

// drawnText as typed (blanks are ignored); when it is empty the drawn number is that of the issue.
// currentOutcome is what the outcome box holds: wins are added after it, no win replaces it.
PrizeCheckResult checkPrizes(const DrawDatabase& draws, int typeId, const QString& issueText,
                             const QString& drawnText, const std::vector<QString>& bets,
                             const QString& currentOutcome);
