#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "FilterEngine.h"

namespace filtering {

// Runs an engine's tasks on a pool of threads and writes the kept bets into one result in bet order.
//
// Two phases: the tasks count and collect their bets, then (once every task's place is known) each thread
// writes one contiguous share of the result, so that no two threads fault in the same pages, and then helps
// with the far ends of the others' shares. When found order is not bet order (candidate texts out of order
// or with repeats), a task's bets are sorted within the task, and the tasks whose first positions hold the
// same characters are interleaved: they keep the same bets, so only the first of them is run at all. The
// running numbers are written with the bets; nothing of the size of the result is allocated besides the
// codes and the running numbers. A first step on the calling thread (reading the drawn numbers) can come
// before the phases; the other threads meanwhile fault in the pages the sample says the result will fill.
class FilterRunPool {
public:
    FilterRunPool(const Engine& engine, unsigned threads, std::uint64_t total);
    FilterRunPool(const FilterRunPool&) = delete;
    FilterRunPool& operator=(const FilterRunPool&) = delete;

    // progress(done) is called on the calling thread between its tasks, at most every 20 ms; it may be
    // empty. firstStep, if given, runs on the calling thread before any task. False when memory ran out.
    bool run(const std::function<void(std::uint64_t done)>& progress,
             const std::function<void()>& firstStep = {});

    BetCodes takeCodes() { return std::move(codes_); }
    // Empty when found order is bet order, or when every bet of texts without repeats was kept (the
    // numbers then follow from the codes).
    BetCodes takeRunningNumbers() { return std::move(numbers_); }
    bool numbersFollowFromCodes() const { return numbersFromCodes_; }

private:
    // A stretch of the result: one task's bets, or those of all tasks of one group.
    struct Stretch {
        std::uint64_t start = 0;
        std::uint64_t rows = 0;
        std::size_t firstTask = 0;  // into taskOrder_
        std::size_t tasks = 0;
    };
    struct Scratch {
        std::vector<std::uint64_t> keyed, spare;
        std::vector<std::uint64_t> foundStarts;
        std::array<std::vector<std::uint64_t>, BetLength + 1> offsets;
    };

    std::size_t reserveExpectedResult();
    void faultInResult(std::size_t words);
    void runTasks(std::size_t worker, const std::function<void(std::uint64_t)>& progress);
    // The stretches of a thread's share not yet taken, [front, back), packed in one word.
    struct alignas(64) Share {
        std::atomic<std::uint64_t> range{0};
    };
    static constexpr std::uint64_t kNoStretch = ~std::uint64_t{0};
    static std::uint64_t packShare(std::uint64_t front, std::uint64_t back) { return back << 32 | front; }
    static std::uint64_t front(std::uint64_t range) { return range & 0xFFFFFFFFu; }
    static std::uint64_t back(std::uint64_t range) { return range >> 32; }

    void placeStretches() noexcept;
    void placeShares(std::uint64_t rows) noexcept;
    void writeShare(std::size_t worker);
    void writeStretch(const Stretch& stretch, Scratch& scratch);
    static std::uint64_t takeFront(Share& share);
    static std::uint64_t takeBack(Share& share);
    void writeGroup(const Stretch& stretch, Scratch& scratch);
    void sortGroup(const Stretch& stretch, Scratch& scratch);
    void groupTasksByCode();

    const Engine& engine_;
    unsigned threads_;  // those asked for, then those that started
    const std::uint64_t total_;
    const bool sorting_;

    std::vector<TaskPart> parts_;
    std::vector<WorkerOutput> outputs_;
    std::vector<Share> shares_;                  // per thread
    std::vector<std::uint64_t> representative_;  // per task: the first task of equal code
    std::vector<std::uint64_t> taskOrder_;       // tasks by code, then by task
    std::vector<std::uint32_t> taskCodes_;
    std::vector<std::uint64_t> foundStart_;  // per task: its first bet's place in found order
    std::vector<Stretch> stretches_;         // by start

    std::atomic<std::uint64_t> done_{0};
    std::atomic<std::uint64_t> nextTask_{0};
    std::atomic<bool> outOfMemory_{false};
    std::atomic<bool> firstStepDone_{false};
    std::atomic<std::size_t> nextChunk_{0};
    bool numbersFromCodes_ = false;
    BetCodes codes_;
    BetCodes numbers_;
};

}  // namespace filtering
