/*
 * Runs the window's checks, builds its messages, reads bound texts and chooses a thread count,
 * then lists the kept bets with the fast engine. listKeptBets repeats the empty-position and size
 * checks, builds a filtering::Engine from the input and stops early when the engine drops every
 * bet. Otherwise it chooses the task split and hands the engine to a FilterRunPool, which tests
 * the tasks and collects their codes. The result's BetList is built from those codes. runFilter
 * wraps the whole run so that a failed allocation becomes a tooManyBets result.
 */
#include "FilterRun.h"

#include <sched.h>

#include <algorithm>
#include <new>
#include <thread>

#include "FilterEngine.h"
#include "FilterRunPool.h"
#include "indicators/DecimalNumber.h"

namespace {

std::optional<std::int64_t> readWholeNumber(const QString& text) {
    return indicators::readWholeNumber(text.toStdU16String());
}

}  // namespace

// Positions are reported from 1, so 0 can mean that no text is empty.
int firstEmptyPosition(const CandidateTexts& positions) {
    for (int p = 0; p < BetLength; ++p)
        if (positions[p].isEmpty()) return p + 1;
    return 0;
}

// The division test keeps the product from overflowing. Once the product is UINT64_MAX it stays
// there, because each later length is at least 1. An empty text still returns 0, even after
// saturation.
std::uint64_t betTotal(const CandidateTexts& positions) {
    std::uint64_t total = 1;
    for (const QString& text : positions) {
        const auto n = static_cast<std::uint64_t>(text.size());
        if (n == 0) return 0;
        if (total > UINT64_MAX / n) {
            total = UINT64_MAX;
        } else {
            total *= n;
        }
    }
    return total;
}

QString messageTitle() {
    return QStringLiteral("Tavrex(排列7)");
}

QString emptyPositionMessage(int position) {
    static const char16_t* const names[] = {u"一", u"二", u"三", u"四", u"五", u"六", u"七"};
    // Any position outside 1 to 7 gives an empty message instead of reading past the names.
    if (position < 1 || position > BetLength) return {};
    return QStringLiteral("请选择第") + QString::fromUtf16(names[position - 1]) +
           QStringLiteral("位投注号码！");
}

QString continueQuestion() {
    return QStringLiteral("选择投注号码超过10万，系统组号可能会比较慢！是否继续组号？");
}

QString tooManyBetsMessage() {
    return QStringLiteral("投注号码过多，无法组号！");
}

std::optional<int> readBoundText(const QString& text) {
    const auto value = readWholeNumber(text);
    // Values outside the 16-bit range are refused as if unreadable, so a bound such as 40000 gives
    // nothing.
    if (!value || *value < -32768 || *value > 32767) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<IssueRange> readIssueRange(const QString& fromText, const QString& toText) {
    const auto from = readWholeNumber(fromText);
    // Both ends must read; they are stored in the order given.
    const auto to = readWholeNumber(toText);
    if (!from || !to) return std::nullopt;
    return IssueRange{*from, *to};
}

unsigned usableCpuCount() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    // When the affinity mask cannot be read, the fallback is hardware_concurrency, which may
    // report 0, so the result is raised to at least 1.
    if (sched_getaffinity(0, sizeof(cpus), &cpus) != 0)
        return std::max(1u, std::thread::hardware_concurrency());
    return std::max(1, CPU_COUNT(&cpus));
}

unsigned filterRunThreads(std::uint64_t total) {
    // Small runs stay on the calling thread; starting threads would cost more than they save.
    return total < 50000 ? 1u : std::min(usableCpuCount(), 64u);
}

static FilterRunResult listKeptBets(const FilterRunInput& input, const FilterProgress& progress,
                                    const FilterRunSpread& spread) {
    FilterRunResult result;
    result.total = betTotal(input.positions);
    // A failed check leaves total set but lists nothing.
    if (firstEmptyPosition(input.positions) != 0 || result.total > LargestListableBetTotal) return result;

    filtering::Engine engine(input);
    if (engine.dropsEverything()) {
        // Progress still ends at done == total, although nothing was tested.
        if (progress) progress(result.total, result.total);
        return result;
    }
    const unsigned threads = spread.threads > 0 ? spread.threads : filterRunThreads(result.total);
    // Many tasks even on one thread, so that a task's bets stay small enough to sort on their own.
    engine.chooseSplit(spread.tasks > 0 ? spread.tasks : result.total < 50000 ? 1 : 64ull * threads);
    filtering::FilterRunPool pool(engine, threads, result.total);
    const auto readExcluded = [&] { engine.readExcluded(input); };
    const bool listed = pool.run(
        [&](std::uint64_t done) {
            if (progress) progress(done, result.total);
        },
        engine.readsDrawnNumbers() ? std::function<void()>(readExcluded) : std::function<void()>());
    // A false result means the kept bets did not fit.
    if (!listed) {
        result.tooManyBets = true;
        return result;
    }
    BetCodes codes = pool.takeCodes();
    result.kept = codes.size();
    // When the running numbers follow from the codes, the list is ordered from the engine's found
    // order; otherwise the pool's running numbers go with the codes.
    result.bets = pool.numbersFollowFromCodes()
                      ? BetList::inFoundOrder(engine.alphabets(), std::move(codes), engine.foundOrder())
                      : BetList::fromCodes(engine.alphabets(), std::move(codes), pool.takeRunningNumbers());
    if (progress) progress(result.total, result.total);
    return result;
}

FilterRunResult runFilter(const FilterRunInput& input, const FilterProgress& progress,
                          const FilterRunSpread& spread) {
    // Memory that runs out anywhere in the run, the engine's and the pool's own tables included, ends it
    // as kept bets that do not fit do: an exception must not reach the window's event loop.
    try {
        return listKeptBets(input, progress, spread);
    } catch (const std::bad_alloc&) {
        FilterRunResult result;
        // The result built inside listKeptBets is lost with the exception, so the total is worked
        // out again.
        result.total = betTotal(input.positions);
        result.tooManyBets = true;
        return result;
    }
}
