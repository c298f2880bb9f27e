// A filter run on many threads in a process of its own, which its test starts under a limit on the user's
// processes: some of the threads cannot start. It compares the run with the bet-by-bet evaluation.
//
// "FilterRunChild check" only exits with 0: the test's check that the user can run the program at all.
// Otherwise it prints how many threads besides its own it could start just before the runs (all of them
// parked, then ended), and whether each run kept the same bets; it exits with 0 when every one did.

#include <atomic>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "betting/FilterRunTestSupport.h"

namespace {

constexpr unsigned kThreads = 16;

// How many of wanted threads start, each held until all have been tried.
unsigned threadsThatStart(unsigned wanted) {
    std::atomic<bool> go{false};
    std::vector<std::thread> started;
    started.reserve(wanted);
    try {
        while (started.size() < wanted) started.emplace_back([&go] { go.wait(false); });
    } catch (const std::system_error&) {
    }
    go = true;
    go.notify_all();
    for (std::thread& t : started) t.join();
    return static_cast<unsigned>(started.size());
}

bool sameRun(const FilterRunResult& a, const FilterRunResult& b) {
    if (a.total != b.total || a.kept != b.kept || a.bets.size() != b.bets.size()) return false;
    for (std::size_t i = 0; i < a.bets.size(); ++i)
        if (a.bets.betString(i) != b.bets.betString(i) || a.bets.runningNumber(i) != b.bets.runningNumber(i))
            return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "check") return 0;
    std::printf("threads that could start: %u of %u\n", threadsThatStart(kThreads - 1), kThreads - 1);
    std::fflush(stdout);

    bool same = true;
    for (const SpreadCase& c : kSpreadCases) {
        const FilterRunInput input = c.input();
        const bool sameBets =
            sameRun(runFilter(input, {}, FilterRunSpread{kThreads, 600}), runFilterBetByBet(input));
        std::printf("%s: %s\n", c.name, sameBets ? "same bets" : "other bets");
        same = same && sameBets;
    }
    std::printf("same bets: %s\n", same ? "yes" : "no");
    return same ? 0 : 1;
}
