/*
 * Builds the text of a bet slip: a fixed heading with the next issue, the date and the bet count,
 * then the bets eight to a line, then a closing line, with every line ended by CR LF. emitSlip is
 * the single walk over the bets. It hands the text to a sink in chunks. betSlipText joins the
 * chunks into one string. The device writeBetSlip encodes each chunk in the system encoding and
 * writes it. The path writeBetSlip wraps that in a QSaveFile, which it cancels after a failed
 * write. slipBetsOf adapts a BetList by decoding each row only when it is asked for.
 */
#include "BetSlipText.h"

#include <QSaveFile>
#include <QStringEncoder>
#include <array>
#include <limits>

#include "BetList.h"
#include "platform/WholeFileCommit.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QString kBetSeparator = QStringLiteral(" : ");
// Eight bets share a line; emitSlip puts kBetSeparator before each bet that does not start a line
// and ends the line after the eighth.
constexpr qint32 kBetsPerLine = 8;
// The sink is called once a chunk reaches this many characters. The check runs only at line ends,
// so a chunk can pass the limit by one line. A full line is 8 × 7 characters, 7 separators of 3
// and CR LF, 79 in all, which fits in the extra 128 reserved.
constexpr qsizetype kChunkSize = 1 << 16;

// A time format with its time-zone fields (and the blanks around them) removed; quoted text is kept.
QString withoutTimeZone(const QString& format) {
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        // A 't' outside quotes is a Qt time-zone field and is dropped. The quote characters
        // themselves are copied, so quoted text keeps its letters. simplified() then collapses the
        // blanks left around a removed field, so "HH:mm:ss t" becomes "HH:mm:ss".
        if (!quoted && c == QLatin1Char('t')) continue;
        result += c;
    }
    return result.simplified();
}

QString headingText(const SlipBets& bets, const SlipHeading& heading, const QLocale& locale) {
    QString text;
    const auto line = [&](const QString& s) { text += s + kLineEnd; };
    line(QStringLiteral("          Tavrex投注单"));
    line(QStringLiteral(" "));
    line(QStringLiteral("投注期号:") + heading.nextIssue);
    line(QStringLiteral("投注日期:") + slipDateTimeText(heading.moment, locale));
    line(QStringLiteral("投注数量:") + QString::number(bets.count));
    line(QStringLiteral(" "));
    line(QStringLiteral("投注开始"));
    line(QStringLiteral(" "));
    return text;
}

QString closingText() {
    return QStringLiteral(" ") + kLineEnd + QStringLiteral("投注结束") + kLineEnd;
}

// Hands the slip to sink in pieces of about kChunkSize characters, so a long list is never held whole.
template <typename Sink>
bool emitSlip(const SlipBets& bets, const SlipHeading& heading, const QLocale& locale, QString* savedSlipText,
              Sink&& sink) {
    // The heading opens the first chunk.
    QString chunk = headingText(bets, heading, locale);
    chunk.reserve(kChunkSize + 128);
    if (savedSlipText) {
        savedSlipText->clear();
        // Seven characters and a comma per bet.
        savedSlipText->reserve(qsizetype(bets.count) * 8);
    }
    for (qint32 k = 0; k < bets.count; ++k) {
        const QString bet = bets.betAt(k);
        if (k % kBetsPerLine != 0) chunk += kBetSeparator;
        chunk += bet;
        if (savedSlipText) {
            *savedSlipText += bet;
            *savedSlipText += QLatin1Char(',');
        }
        // For 10 bets the line ends after bets 8 and 10, so a short last line is ended as well.
        if ((k + 1) % kBetsPerLine == 0 || k + 1 == bets.count) {
            chunk += kLineEnd;
            if (chunk.size() >= kChunkSize) {
                // A failing sink stops the walk at once and its false is returned; the closing
                // text is then never emitted.
                if (!sink(chunk)) return false;
                chunk.clear();
            }
        }
    }
    // The closing always goes in the last chunk, so a slip of zero bets is heading and closing in
    // one sink call.
    chunk += closingText();
    return sink(chunk);
}

}  // namespace

SlipBets slipBetsOf(const BetList& list) {
    // Rows beyond the qint32 range are left off the slip. The lambda holds list by reference, so
    // the SlipBets must not outlive it.
    const auto count = qint32(std::min<std::size_t>(list.size(), std::numeric_limits<qint32>::max()));
    return SlipBets{count, [&list](qint32 i) {
                        std::array<char16_t, BetLength> bet;
                        list.writeBet(std::size_t(i), bet.data());
                        // The buffer has no terminator; the length is passed explicitly.
                        return QString::fromUtf16(bet.data(), BetLength);
                    }};
}

QString slipDateTimeText(const QDateTime& moment, const QLocale& locale) {
    QString text = locale.toString(moment.date(), QLocale::ShortFormat);
    const QTime time = moment.time();
    // Only hours, minutes and seconds are tested, so 00:00:00.500 still counts as midnight.
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        text +=
            QLatin1Char(' ') + locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
    return text;
}

QString betSlipText(const SlipBets& bets, const SlipHeading& heading, const QLocale& locale) {
    QString text;
    // This sink never fails, so emitSlip's result can be ignored.
    emitSlip(bets, heading, locale, nullptr, [&](const QString& chunk) {
        text += chunk;
        return true;
    });
    return text;
}

bool writeBetSlip(QIODevice& device, const SlipBets& bets, const SlipHeading& heading, QString* savedSlipText,
                  const QLocale& locale) {
    QStringEncoder encoder(QStringEncoder::System);
    return emitSlip(bets, heading, locale, savedSlipText, [&](const QString& chunk) {
        const QByteArray bytes = encoder.encode(chunk);
        // A short write counts as a failure and stops the slip.
        return device.write(bytes) == bytes.size();
    });
}

bool writeBetSlip(const QString& path, const SlipBets& bets, const SlipHeading& heading,
                  QString* savedSlipText, const QLocale& locale) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!writeBetSlip(file, bets, heading, savedSlipText, locale)) {
        // Cancelling the save file leaves any existing file at path as it was.
        file.cancelWriting();
        return false;
    }
    return commitWholeFile(file);
}
