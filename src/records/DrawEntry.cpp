/*
 * Checks typed issue and drawn-number text, then saves or deletes draws through DrawDatabase,
 * answering each with a user message. checkDraw runs checkIssue first, so an issue problem hides
 * any number problem, and save and remove reach the database only after their checks pass. Numbers
 * also move between their stored form and list text, where each digit is followed by two blanks.
 */
#include "DrawEntry.h"

#include <algorithm>

#include "indicators/BetLength.h"
#include "indicators/DecimalNumber.h"
#include "platform/Clock.h"

namespace {

// Only ASCII digits count: a sign, a decimal point, an exponent, a blank or a full-width digit would
// pass a general number test and end up in the draw table.
bool isDigitText(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The tests run in order (empty, then non-digit, then length), so "12a" gets notNumber and "123"
// gets notSeven; an empty result means the text passed.
QString checkNumberField(const QString& text, qsizetype digits, const QString& empty,
                         const QString& notNumber, const QString& notSeven) {
    if (text.isEmpty()) return empty;
    if (!isDigitText(text)) return notNumber;
    if (text.size() != digits) return notSeven;
    return {};
}

// The issue of a text that passed checkIssue: seven ASCII digits, which the reader of typed numbers
// reads exactly.
qint64 issueOf(const QString& checkedIssue) {
    return indicators::readWholeNumber(checkedIssue.toStdU16String()).value_or(0);
}

}  // namespace

DrawEntry::DrawEntry(QString databasePath, const Clock& clock)
    : database_(std::move(databasePath)), clock_(clock) {}

QString DrawEntry::checkIssue(const QString& issueText) {
    return checkNumberField(issueText, IssueLength, QStringLiteral("期号不能为空！"),
                            QStringLiteral("请输入正确的期号！"), QStringLiteral("请输入7位数的期号！"));
}

QString DrawEntry::checkDraw(const QString& issueText, const QString& numberText) {
    const QString issueMessage = checkIssue(issueText);
    if (!issueMessage.isEmpty()) return issueMessage;
    return checkNumberField(numberText, BetLength, QStringLiteral("开奖号码不能为空！"),
                            QStringLiteral("请输入正确的开奖号码！"),
                            QStringLiteral("请输入7位数的开奖号码！"));
}

// Each of the BetLength positions ends with two blanks, and a position past the number's end gets
// only the blanks, so "12" becomes "1  2  " followed by blanks.
QString DrawEntry::listNumberText(const QString& number) {
    QString text;
    for (int position = 0; position < BetLength; ++position) {
        if (position < number.size()) text += number[position];
        text += QLatin1String("  ");
    }
    return text;
}

// Undoes listNumberText by dropping every blank, so a number that itself held blanks comes back
// without them.
QString DrawEntry::numberOfListText(const QString& listText) {
    QString number = listText;
    number.remove(QLatin1Char(' '));
    return number;
}

// ListDraws returns issues oldest first; walking it backwards lists the newest issue first.
std::vector<DrawEntry::ListRow> DrawEntry::listRows(int typeId) const {
    const std::vector<Draw> draws = database_.ListDraws(typeId);
    std::vector<ListRow> rows;
    rows.reserve(draws.size());
    for (auto d = draws.rbegin(); d != draws.rend(); ++d)
        rows.push_back(ListRow{QString::number(d->issue), listNumberText(d->number)});
    return rows;
}

QString DrawEntry::proposedIssue(int typeId) const {
    return database_.NextIssue(typeId);
}

DrawEntry::Outcome DrawEntry::save(Command command, int typeId, const QString& issueText,
                                   const QString& numberText) {
    const QString problem = checkDraw(issueText, numberText);
    if (!problem.isEmpty()) return {problem, false};
    // One moment stamps both the draw date and the input date. The command only picks the message,
    // since SaveDraw edits the issue's row when one exists and adds one otherwise.
    const QDateTime now = clock_.now();
    const bool saved = database_.SaveDraw(
        typeId, issueOf(issueText),
        DrawColumns{.haoma = numberText, .date = now, .inputDate = now, .tNum = 0, .id = 1});
    if (command == Command::Add)
        return {saved ? QStringLiteral("新建数据成功！") : QStringLiteral("新建数据失败！"), true, saved};
    return {saved ? QStringLiteral("修改数据成功！") : QStringLiteral("修改数据失败！"), true, saved};
}

DrawEntry::Outcome DrawEntry::remove(int typeId, const QString& issueText) {
    const QString problem = checkIssue(issueText);
    if (!problem.isEmpty()) return {problem, false};
    // DeleteDraw reports whether the statement ran, so an issue with no stored row still reads as
    // deleted.
    const bool deleted = database_.DeleteDraw(typeId, issueOf(issueText));
    return {deleted ? QStringLiteral("删除数据成功！") : QStringLiteral("删除数据失败！"), true, deleted};
}
