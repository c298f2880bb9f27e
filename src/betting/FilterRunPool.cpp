#include "FilterRunPool.h"

#include <algorithm>
#include <barrier>
#include <bit>
#include <chrono>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

namespace filtering {

FilterRunPool::FilterRunPool(const Engine& engine, unsigned threads, std::uint64_t total)
    : engine_(engine),
      threads_(threads),
      total_(total),
      sorting_(!engine.inTextOrder()),
      parts_(static_cast<std::size_t>(engine.taskCount())),
      outputs_(threads),
      shares_(threads),
      representative_(parts_.size()),
      taskOrder_(parts_.size()) {
    // Room for a little more than the sample promises; pages that stay unused cost nothing.
    for (WorkerOutput& o : outputs_)
        o.singles.reserve(static_cast<std::size_t>(
            std::min(engine.expectedKept() * 1.5 / threads + 4096.0, static_cast<double>(total))));
    for (std::size_t t = 0; t < parts_.size(); ++t) representative_[t] = taskOrder_[t] = t;
    if (sorting_) groupTasksByCode();
}

void FilterRunPool::groupTasksByCode() {
    taskCodes_.resize(parts_.size());
    for (std::size_t t = 0; t < parts_.size(); ++t) taskCodes_[t] = engine_.taskCode(t);
    std::stable_sort(taskOrder_.begin(), taskOrder_.end(),
                     [&](std::uint64_t a, std::uint64_t b) { return taskCodes_[a] < taskCodes_[b]; });
    for (std::size_t i = 1; i < taskOrder_.size(); ++i)
        if (taskCodes_[taskOrder_[i]] == taskCodes_[taskOrder_[i - 1]])
            representative_[taskOrder_[i]] = representative_[taskOrder_[i - 1]];
}

// Room for the result as large as the sample promises and a little more, before any thread starts; the pages
// beyond what the run keeps go back after the count.
std::size_t FilterRunPool::reserveExpectedResult() {
    const double expected = std::min(engine_.expectedKept(), static_cast<double>(total_));
    if (threads_ < 2 || expected * sizeof(std::uint32_t) < LargeBlockBytes) return 0;
    try {
        codes_.resize(
            static_cast<std::size_t>(std::min(expected * 1.125 + 65536.0, static_cast<double>(total_))));
    } catch (const std::bad_alloc&) {
        codes_ = BetCodes();
    }
    return std::min(codes_.size(), static_cast<std::size_t>(expected));
}

// Faults in the prepared result a huge page at a time, each page by one thread, until the first step is done.
void FilterRunPool::faultInResult(std::size_t words) {
    constexpr std::size_t kChunk = LargeBlockBytes / sizeof(std::uint32_t);
    constexpr std::size_t kPageWords = 4096 / sizeof(std::uint32_t);
    for (std::size_t c; !firstStepDone_.load(std::memory_order_relaxed) &&
                        (c = nextChunk_.fetch_add(1, std::memory_order_relaxed)) * kChunk < words;) {
        volatile std::uint32_t* const chunk = codes_.data() + c * kChunk;
        const std::size_t n = std::min(kChunk, words - c * kChunk);
        for (std::size_t i = 0; i < n; i += kPageWords) chunk[i] = 0;
    }
}

// One pool for both phases. The calling thread works along and reports the progress between its tasks. It
// takes the first step before any task runs (the drawn numbers are read then) while the other threads fault
// in the pages the result will most likely fill: the kernel clearing them is most of what writing millions
// of bets costs.
bool FilterRunPool::run(const std::function<void(std::uint64_t)>& progress,
                        const std::function<void()>& firstStep) {
    const std::size_t prepared = firstStep ? reserveExpectedResult() : 0;
    firstStepDone_ = !firstStep;
    std::exception_ptr failure;
    std::barrier tasksDone(static_cast<std::ptrdiff_t>(threads_), [this]() noexcept { placeStretches(); });
    const auto work = [&](std::size_t worker) {
        if (worker == 0 && firstStep) {
            try {
                firstStep();
            } catch (const std::bad_alloc&) {
                outOfMemory_ = true;
            } catch (...) {
                failure = std::current_exception();
                outOfMemory_ = true;  // every thread goes straight through
            }
            firstStepDone_ = true;
            firstStepDone_.notify_all();
        } else if (worker > 0) {
            faultInResult(prepared);
            firstStepDone_.wait(false);
        }
        runTasks(worker, worker == 0 ? progress : std::function<void(std::uint64_t)>{});
        tasksDone.arrive_and_wait();
        writeShare(worker);
    };
    std::vector<std::thread> pool;
    pool.reserve(threads_ - 1);
    // A thread that cannot start (the user's process limit, no memory for its stack) leaves the run to those
    // that did, the calling one at least. The barrier and the shares then count only those: the count
    // changes before the calling thread arrives at the barrier, and the others read it once it is passed.
    try {
        for (unsigned i = 1; i < threads_; ++i) pool.emplace_back(work, i);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    for (const auto started = static_cast<unsigned>(pool.size() + 1); threads_ > started; --threads_)
        tasksDone.arrive_and_drop();
    work(0);
    for (std::thread& t : pool) t.join();
    outputs_.clear();
    if (failure) std::rethrow_exception(failure);
    return !outOfMemory_;
}

void FilterRunPool::runTasks(std::size_t worker, const std::function<void(std::uint64_t)>& progress) {
    using Clock = std::chrono::steady_clock;
    auto shownAt = Clock::now();
    for (std::uint64_t t; !outOfMemory_ && (t = nextTask_.fetch_add(1)) < parts_.size();) {
        if (representative_[t] != t) {
            done_.fetch_add(engine_.betsPerTask(), std::memory_order_relaxed);  // its group's first runs
        } else {
            try {
                parts_[t] = engine_.runTask(t, worker, outputs_[worker], done_);
            } catch (const std::bad_alloc&) {
                outOfMemory_ = true;
            }
        }
        if (progress && Clock::now() - shownAt > std::chrono::milliseconds(20)) {
            progress(done_.load(std::memory_order_relaxed));
            shownAt = Clock::now();
        }
    }
}

// Every task's count is known: where each stretch of the result starts, and the result itself.
void FilterRunPool::placeStretches() noexcept {
    if (outOfMemory_) return;
    foundStart_.assign(parts_.size() + 1, 0);
    for (std::size_t t = 0; t < parts_.size(); ++t) {
        if (representative_[t] != t) parts_[t] = parts_[representative_[t]];
        foundStart_[t + 1] = foundStart_[t] + parts_[t].count;
    }
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < taskOrder_.size();) {
        std::size_t end = i + 1;
        while (sorting_ && end < taskOrder_.size() &&
               taskCodes_[taskOrder_[end]] == taskCodes_[taskOrder_[i]])
            ++end;
        const std::uint64_t rows = parts_[taskOrder_[i]].count * (end - i);
        if (rows > 0) stretches_.push_back({start, rows, i, end - i});
        start += rows;
        i = end;
    }
    numbersFromCodes_ = sorting_ && start == engine_.betsPerTask() * parts_.size() && !engine_.hasRepeats();
    try {
        if (start > codes_.capacity()) codes_ = BetCodes();  // no copy of what was prepared
        codes_.resize(static_cast<std::size_t>(start));
        releaseUnusedCapacity(codes_);
        if (sorting_ && !numbersFromCodes_) numbers_.resize(static_cast<std::size_t>(start));
    } catch (const std::bad_alloc&) {
        outOfMemory_ = true;
    }
    placeShares(start);
}

// Each thread's share: the stretches that start within its contiguous part of the rows.
void FilterRunPool::placeShares(std::uint64_t rows) noexcept {
    const auto firstAtOrAfter = [&](std::uint64_t at) {
        return static_cast<std::uint64_t>(
            std::lower_bound(stretches_.begin(), stretches_.end(), at,
                             [](const Stretch& s, std::uint64_t r) { return s.start < r; }) -
            stretches_.begin());
    };
    for (unsigned w = 0; w < threads_; ++w)
        shares_[w].range.store(
            packShare(firstAtOrAfter(rows * w / threads_), firstAtOrAfter(rows * (w + 1) / threads_)),
            std::memory_order_relaxed);
}

// A thread writes its own share from the front; once it is done it takes stretches from the back of the
// others' shares, so a thread that starts late or is held up does not set the end of the run, and the
// pages a thief writes are the far end of the share, away from the owner's.
void FilterRunPool::writeShare(std::size_t worker) {
    Scratch scratch;
    try {
        for (std::uint64_t i; !outOfMemory_ && (i = takeFront(shares_[worker])) != kNoStretch;)
            writeStretch(stretches_[static_cast<std::size_t>(i)], scratch);
        for (unsigned k = 1; k < threads_; ++k) {
            Share& other = shares_[(worker + k) % threads_];
            for (std::uint64_t i; !outOfMemory_ && (i = takeBack(other)) != kNoStretch;)
                writeStretch(stretches_[static_cast<std::size_t>(i)], scratch);
        }
    } catch (const std::bad_alloc&) {
        outOfMemory_ = true;
    }
}

void FilterRunPool::writeStretch(const Stretch& stretch, Scratch& scratch) {
    if (sorting_) {
        writeGroup(stretch, scratch);
    } else {
        const TaskPart& part = parts_[taskOrder_[stretch.firstTask]];
        engine_.write(outputs_[part.worker], part, codes_.data() + stretch.start);
    }
}

std::uint64_t FilterRunPool::takeFront(Share& share) {
    std::uint64_t range = share.range.load(std::memory_order_relaxed);
    while (front(range) < back(range))
        if (share.range.compare_exchange_weak(range, packShare(front(range) + 1, back(range)),
                                              std::memory_order_relaxed))
            return front(range);
    return kNoStretch;
}

std::uint64_t FilterRunPool::takeBack(Share& share) {
    std::uint64_t range = share.range.load(std::memory_order_relaxed);
    while (front(range) < back(range))
        if (share.range.compare_exchange_weak(range, packShare(front(range), back(range) - 1),
                                              std::memory_order_relaxed))
            return back(range) - 1;
    return kNoStretch;
}

// The bets of a group in bet order. Tasks that keep every bet are listed straight in bet order.
void FilterRunPool::writeGroup(const Stretch& stretch, Scratch& scratch) {
    const std::uint64_t first = taskOrder_[stretch.firstTask];
    if (parts_[first].count < engine_.betsPerTask()) return sortGroup(stretch, scratch);
    scratch.foundStarts.clear();
    for (std::size_t k = stretch.firstTask; k < stretch.firstTask + stretch.tasks; ++k)
        scratch.foundStarts.push_back(foundStart_[taskOrder_[k]]);
    std::uint32_t* const numbers = numbersFromCodes_ ? nullptr : numbers_.data() + stretch.start;
    engine_.writeWholeTasksInBetOrder(taskCodes_[first], scratch.foundStarts, codes_.data() + stretch.start,
                                      numbers, scratch.offsets);
}

// The first task's bets sorted by code (a stable radix sort of the code below the task's positions, tagged
// with the place in found order), then each code once per task of the group.
void FilterRunPool::sortGroup(const Stretch& stretch, Scratch& scratch) {
    const std::uint64_t first = taskOrder_[stretch.firstTask];
    const TaskPart& part = parts_[first];
    const std::size_t n = static_cast<std::size_t>(part.count);
    const std::uint32_t groupCode = taskCodes_[first];
    std::uint32_t* const codes = codes_.data() + stretch.start;
    engine_.write(outputs_[part.worker], part, codes);  // found order, overwritten below
    scratch.keyed.resize(n);
    scratch.spare.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        scratch.keyed[i] = static_cast<std::uint64_t>(codes[i] - groupCode) << 32 | i;
    const int keyBits = std::bit_width(engine_.codeSpanPerTask() - 1);
    for (int shift = 32; shift < 32 + keyBits; shift += 8) {
        std::array<std::size_t, 257> count{};
        for (std::uint64_t k : scratch.keyed) ++count[((k >> shift) & 255u) + 1];
        if (std::find(count.begin(), count.end(), n) != count.end()) continue;  // one bucket only
        for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
        for (std::uint64_t k : scratch.keyed) scratch.spare[count[(k >> shift) & 255u]++] = k;
        scratch.keyed.swap(scratch.spare);
    }

    std::uint32_t* to = codes;
    std::uint32_t* numbers = numbers_.data() + stretch.start;
    for (std::size_t i = 0; i < n;) {
        const std::uint64_t below = scratch.keyed[i] >> 32;
        std::size_t end = i + 1;
        while (end < n && scratch.keyed[end] >> 32 == below) ++end;
        const auto code = static_cast<std::uint32_t>(groupCode + below);
        for (std::size_t k = stretch.firstTask; k < stretch.firstTask + stretch.tasks; ++k) {
            const auto base = static_cast<std::uint32_t>(foundStart_[taskOrder_[k]] + 1);
            for (std::size_t q = i; q < end; ++q) {
                *to++ = code;
                *numbers++ = base + static_cast<std::uint32_t>(scratch.keyed[q]);
            }
        }
        i = end;
    }
}

}  // namespace filtering
