/*
 * Grades bets against a seven-character drawn number by their longest run of equal adjacent
 * positions. checkPrizes takes the typed drawn number, or looks the issue up once issueProblem
 * accepts it, and passes the slip to gradeSlip. gradeSlip compares 4-bit digit codes for slips
 * held that way and characters for any other slip. levelText and checkzhong both name the level
 * from one table.
 */
#include "PrizeCheck.h"

#include <array>

#include "LoadedSlip.h"
#include "indicators/DecimalNumber.h"
#include "records/DrawDatabase.h"

namespace {

constexpr int kShortestWinningRun = 2;

// The issue typed to look up a drawn number, read as every typed number is and rounded to a whole one.
std::optional<std::int64_t> issueNumber(const QString& issue) {
    return indicators::readWholeNumber(issue.toStdU16String());
}

// The table is indexed by run length; entries 0 and 1 are empty, so a bet with no two equal
// adjacent positions shows no level.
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

// Counts consecutive equal positions and resets at each mismatch; both pointers must reach
// BetLength characters. For example, 1234567 against 1234000 gives 4.
int longestEqualRun(const QChar* bet, const QChar* drawn) {
    int longest = 0;
    int run = 0;
    for (qsizetype i = 0; i < BetLength; ++i) {
        run = bet[i] == drawn[i] ? run + 1 : 0;
        if (run > longest) longest = run;
    }
    return longest;
}

// Bit 4k is set when digit k of the two codes is equal.
constexpr std::uint32_t kPositionBits = 0x1111111;

// Folding the XOR down by 1 and 2 bits ORs each digit's four difference bits into its lowest bit,
// so a clear bit there means equal digits. For example, 0x1234567 against 0x1234560 has XOR 0x7,
// which marks only the lowest digit, giving 0x1111110.
std::uint32_t equalPositions(std::uint32_t bet, std::uint32_t drawn) {
    std::uint32_t differ = bet ^ drawn;
    differ |= differ >> 1;
    differ |= differ >> 2;
    return ~differ & kPositionBits;
}

void gradeDigitCodes(const LoadedSlip& slip, std::uint32_t drawn, std::vector<PrizeWin>& wins) {
    const std::span<const std::uint32_t> codes = slip.codes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::uint32_t equal = equalPositions(codes[i], drawn);
        std::uint32_t runs = equal & (equal >> 4);  // bit 4k: positions k and k + 1 equal
        if (runs == 0) continue;                    // most bets win nothing
        // Each pass keeps in runs only the starts of runs one digit longer, and the loop stops at
        // the first length that no start reaches. For example, equal 0x1111110 shrinks runs to
        // 0x0111110, 0x0011110, 0x0001110, 0x0000110 and 0x0000010, then nothing at length 7, so
        // run is 6, which is level "一".
        int run = kShortestWinningRun;
        while (run < BetLength && (runs & (equal >> (4 * run))) != 0) {
            runs &= equal >> (4 * run);
            ++run;
        }
        wins.push_back(PrizeWin{static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(run)});
    }
}

void gradeTexts(const LoadedSlip& slip, const QString& drawn, std::vector<PrizeWin>& wins) {
    for (std::size_t i = 0; i < slip.size(); ++i) {
        const QStringView bet = slip.betView(i);
        // A bet of any other length never wins, as in checkzhong.
        if (bet.size() != BetLength) continue;
        const int run = longestEqualRun(bet.data(), drawn.constData());
        if (run >= kShortestWinningRun)
            wins.push_back(PrizeWin{static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(run)});
    }
}

}  // namespace

QString checkzhong(const QString& a1, const QString& a2) {
    if (a1.size() != BetLength || a2.size() != BetLength) return {};
    return kLevelByRun[longestEqualRun(a1.constData(), a2.constData())];
}

QString levelText(const PrizeWin& win) {
    return win.run < kLevelByRun.size() ? kLevelByRun[win.run] : QString();
}

std::vector<PrizeWin> gradeSlip(const LoadedSlip& slip, const QString& drawnNumber) {
    std::vector<PrizeWin> wins;
    if (drawnNumber.size() != BetLength) return wins;
    // drawnNumber is BetLength characters here, so codeOf reads only its own characters; a
    // non-digit becomes 0xF, which no bet code holds, so it never counts as equal.
    if (slip.isDigitCodes())
        gradeDigitCodes(slip, LoadedSlip::codeOf(reinterpret_cast<const char16_t*>(drawnNumber.utf16())),
                        wins);
    else
        gradeTexts(slip, drawnNumber, wins);
    return wins;
}

std::optional<QString> issueProblem(const QString& issue) {
    if (issue.isEmpty()) return QStringLiteral("期号不能为空！");
    // A non-numeric issue reports that problem before the length check does.
    if (!issueNumber(issue)) return QStringLiteral("请输入正确的期号！");
    if (issue.size() != IssueLength) return QStringLiteral("请输入7位数的期号！");
    return std::nullopt;
}

PrizeCheckResult checkPrizes(const DrawDatabase& draws, int typeId, const QString& issueText,
                             const QString& drawnText, std::shared_ptr<const LoadedSlip> slip) {
    PrizeCheckResult result;
    QString drawn = drawnText;
    drawn.remove(QLatin1Char(' '));
    if (drawn.isEmpty()) {
        // The issue is checked only when no drawn number was typed; once issueProblem passes,
        // issueNumber has a value for the lookup below.
        if ((result.message = issueProblem(issueText))) return result;
        // A slip graded against no drawn number would read as losing, as if that draw had been checked.
        const std::vector<Draw> found = draws.FindDraw(typeId, *issueNumber(issueText));
        if (found.empty()) {
            result.message = QStringLiteral("没有该期的开奖号码！");
            return result;
        }
        drawn = found.front().number;
        result.foundNumber = drawn;
    }
    if (slip) result.check.wins = gradeSlip(*slip, drawn);
    result.check.slip = std::move(slip);
    return result;
}
