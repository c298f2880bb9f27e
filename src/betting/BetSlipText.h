#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

class BetList;
class QIODevice;

// The bets a slip is written from, in list order: how many there are and the text of each.
struct SlipBets {
    qint32 count = 0;
    std::function<QString(qint32 index)> betAt;
};

// The bets of a filter run, in list order.
SlipBets slipBetsOf(const BetList& list);

// What the slip shows above its bets.
struct SlipHeading {
    QString nextIssue;  // empty when the lottery has no draw
    QDateTime moment;   // the time of the print or save
};

// The date and time of the slip: the locale's short date, a blank and its long time without a time-zone
// name; the time is left out at exactly midnight.
QString slipDateTimeText(const QDateTime& moment, const QLocale& locale = QLocale::system());

// The whole slip text, every line ended by CR LF.
QString betSlipText(const SlipBets& bets, const SlipHeading& heading,
                    const QLocale& locale = QLocale::system());

// Writes the slip in the system encoding without a byte-order mark, replacing the file only when every byte
// was written. When savedSlipText is given it receives every bet followed by "," (one walk over the bets).
bool writeBetSlip(const QString& path, const SlipBets& bets, const SlipHeading& heading,
                  QString* savedSlipText = nullptr, const QLocale& locale = QLocale::system());
// The same slip written to an open device, which is neither flushed nor closed.
bool writeBetSlip(QIODevice& device, const SlipBets& bets, const SlipHeading& heading,
                  QString* savedSlipText = nullptr, const QLocale& locale = QLocale::system());
