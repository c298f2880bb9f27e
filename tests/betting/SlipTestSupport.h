#pragma once

#include <QDateTime>
#include <QStringList>

#include "betting/BetSlipText.h"

// What the slip tests and the save they kill in a child program share: the lottery, the moment of every
// slip, and the nine bets most slips hold.
constexpr int kQxc = 229;
inline const QDateTime kMoment(QDate(2026, 3, 5), QTime(21, 30, 15));
inline const QStringList kNineBets = {"0147258", "0147259", "0147268", "0147269", "0147358",
                                      "0147359", "0147368", "0147369", "0148258"};

inline SlipBets betsOf(const QStringList& bets) {
    return SlipBets{qint32(bets.size()), [bets](qint32 i) { return bets[i]; }};
}
