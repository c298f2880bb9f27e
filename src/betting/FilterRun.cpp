#include "FilterRun.h"

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "FilterEngine.h"

namespace {

// A decimal number as a user types it: sign, digits with an optional point, an optional exponent.
bool isNumberText(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return pattern.match(text).hasMatch();
}

std::optional<double> readNumber(const QString& text) {
    const QString t = text.trimmed();
    if (!isNumberText(t)) return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::int64_t clampToInt64(double v) {
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v);
}

}  // namespace

int firstEmptyPosition(const CandidateTexts& positions) {
    for (int p = 0; p < 7; ++p)
        if (positions[p].isEmpty()) return p + 1;
    return 0;
}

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
    if (position < 1 || position > 7) return {};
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
    const auto value = readNumber(text);
    if (!value) return std::nullopt;
    const double rounded = std::nearbyint(*value);  // the default rounding: a half to the even neighbour
    if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
    return static_cast<int>(rounded);
}

std::optional<IssueRange> readIssueRange(const QString& fromText, const QString& toText) {
    const auto from = readNumber(fromText);
    const auto to = readNumber(toText);
    if (!from || !to) return std::nullopt;
    return IssueRange{clampToInt64(std::ceil(*from)), clampToInt64(std::floor(*to))};
}

using filtering::Codes;
using filtering::Engine;
using filtering::TaskPart;
using filtering::WorkerOutput;

FilterRunResult runFilter(const FilterRunInput& input, const FilterProgress& progress) {
    FilterRunResult result;
    result.total = betTotal(input.positions);
    if (firstEmptyPosition(input.positions) != 0 || result.total > LargestListableBetTotal) return result;

    Engine engine(input);
    if (engine.dropsEverything()) {
        if (progress) progress(result.total, result.total);
        return result;
    }

    // Small runs stay on the calling thread; starting threads would cost more than they save.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = result.total < 50000 ? 1u : std::min(cores, 64u);
    engine.chooseSplit(threads == 1 ? 1 : 64ull * threads);
    const std::uint64_t tasks = engine.taskCount();

    std::vector<TaskPart> parts(static_cast<std::size_t>(tasks));
    std::vector<WorkerOutput> outputs(threads);
    // Room for a little more than the sample promises; pages that stay unused cost nothing.
    for (WorkerOutput& o : outputs)
        o.singles.reserve(static_cast<std::size_t>(
            std::min(engine.expectedKept() * 1.5 / threads + 4096.0, static_cast<double>(result.total))));
    // One pool for both phases: the tasks, then (once every task's place in the result is known) the
    // writing of their bets. The calling thread works along and reports the progress between its tasks.
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> nextTask{0}, nextWrite{0};
    std::vector<std::uint64_t> offset(parts.size() + 1, 0);
    Codes codes;
    std::atomic<bool> outOfMemory{false};
    const auto placeTasks = [&]() noexcept {
        for (std::size_t i = 0; i < parts.size(); ++i) offset[i + 1] = offset[i] + parts[i].count;
        try {
            if (!outOfMemory) codes.resize(static_cast<std::size_t>(offset.back()));
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    };
    std::barrier tasksDone(static_cast<std::ptrdiff_t>(threads), placeTasks);
    using Clock = std::chrono::steady_clock;
    auto shownAt = Clock::now();
    const auto work = [&](std::size_t worker) {
        const bool reports = worker == 0 && progress;
        for (std::uint64_t t; !outOfMemory && (t = nextTask.fetch_add(1)) < tasks;) {
            try {
                parts[t] = engine.runTask(t, worker, outputs[worker], done);
            } catch (const std::bad_alloc&) {
                outOfMemory = true;
            }
            if (reports && Clock::now() - shownAt > std::chrono::milliseconds(20)) {
                progress(done.load(std::memory_order_relaxed), result.total);
                shownAt = Clock::now();
            }
        }
        tasksDone.arrive_and_wait();
        for (std::size_t i; !outOfMemory && (i = nextWrite.fetch_add(1)) < parts.size();)
            engine.write(outputs[parts[i].worker], parts[i], codes.data() + offset[i]);
    };
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work, i);
    work(0);
    for (std::thread& t : pool) t.join();
    outputs.clear();
    if (outOfMemory) {
        result.tooManyBets = true;
        return result;
    }
    std::vector<std::uint32_t> numbers;
    try {
        if (!engine.inTextOrder()) numbers = filtering::sortKeepingOrder(codes);
    } catch (const std::bad_alloc&) {
        result.tooManyBets = true;
        return result;
    }
    result.kept = codes.size();
    result.bets = BetList(engine.alphabets(), std::move(codes), std::move(numbers));
    if (progress) progress(result.total, result.total);
    return result;
}
