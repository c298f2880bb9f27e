#include "PrizeCheck.h"

#include <array>

#include "records/DrawDatabase.h"

namespace {

constexpr qsizetype kLength = 7;

const std::array<QString, 8> kLevelByRun = {
    QString(),
    QString(),
    QStringLiteral("五"),
    QStringLiteral("四"),
    QStringLiteral("三"),
    QStringLiteral("二"),
    QStringLiteral("一"),
    QStringLiteral("特"),
};

const QString kNoWin = QStringLiteral("祝下次好运！");

}  // namespace

QString checkzhong(const QString& a1, const QString& a2) {
    if (a1.size() != kLength || a2.size() != kLength) return {};
    const QChar* bet = a1.constData();
    const QChar* drawn = a2.constData();
    int longest = 0;
    int run = 0;
    for (qsizetype i = 0; i < kLength; ++i) {
        run = bet[i] == drawn[i] ? run + 1 : 0;
        if (run > longest) longest = run;
    }
    return kLevelByRun[longest];
}

std::vector<PrizeWin> gradeSlip(const std::vector<QString>& bets, const QString& drawnNumber) {
    std::vector<PrizeWin> wins;
    for (size_t k = 0; k < bets.size(); ++k) {
        QString level = checkzhong(bets[k], drawnNumber);
        if (!level.isEmpty()) wins.push_back(PrizeWin{qsizetype(k) + 1, bets[k], std::move(level)});
    }
    return wins;
}

QString winText(const std::vector<PrizeWin>& wins) {
    QString text;
    for (const PrizeWin& win : wins) {
        text += QStringLiteral("恭喜您,已中了 ") + win.level + QStringLiteral("等奖！\n");
        text += QStringLiteral("中奖号码是 ") + win.bet + QLatin1Char('\n');
        text += QStringLiteral("在投注单的第 ") + QString::number(win.place) + QStringLiteral(" 注\n\n");
    }
    return text;
}

std::optional<QString> issueProblem(const QString& issue) {
    if (issue.isEmpty()) return QStringLiteral("期号不能为空！");
    bool number = false;
    issue.trimmed().toLongLong(&number);
    if (!number) return QStringLiteral("请输入正确的期号！");
    if (issue.size() != kLength) return QStringLiteral("请输入7位数的期号！");
    return std::nullopt;
}

PrizeCheckResult checkPrizes(const DrawDatabase& draws, int typeId, const QString& issueText,
                             const QString& drawnText, const std::vector<QString>& bets,
                             const QString& currentOutcome) {
    PrizeCheckResult result;
    result.outcome = currentOutcome;
    QString drawn = drawnText;
    drawn.remove(QLatin1Char(' '));
    if (drawn.isEmpty()) {
        if ((result.message = issueProblem(issueText))) return result;
        const std::vector<Draw> found = draws.FindDraw(typeId, issueText.trimmed().toLongLong());
        if (!found.empty()) {
            drawn = found.front().number;
            result.foundNumber = drawn;
        }
    }
    const std::vector<PrizeWin> wins = gradeSlip(bets, drawn);
    result.outcome = wins.empty() ? kNoWin : currentOutcome + winText(wins);
    return result;
}
