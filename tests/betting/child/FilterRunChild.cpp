// A filter run on many threads in a process of its own, which its test starts under a limit on the user's
// processes: some of the threads cannot start. It compares the run with the bet-by-bet evaluation.
//
// "FilterRunChild check" only exits with 0: the test's check that the user can run the program at all.
// "FilterRunChild <tasks> <threads>..." runs every spread case over each number of threads in that many
// tasks. Before each run it prints how many of the threads asked for could start, the calling one
// included (tried just then, each held until all were tried, and all ended before the run), and then
// whether the run kept the same bets; it exits with 0 when every one did.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "betting/FilterRunTestSupport.h"

namespace {

// The threads of this process, as the kernel counts them against the user's limit.
unsigned threadsOfThisProcess() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Threads:")) return static_cast<unsigned>(std::stoul(line.substr(8)));
    return 0;
}

// A joined thread still counts until the kernel has reaped it, which comes a moment after the join.
void waitUntilAlone() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (threadsOfThisProcess() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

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
    if (argc < 3) return 2;
    const std::uint64_t tasks = std::stoull(argv[1]);

    bool same = true;
    for (const SpreadCase& c : kSpreadCases) {
        const FilterRunInput input = c.input();
        const FilterRunResult literal = runFilterBetByBet(input);
        for (int a = 2; a < argc; ++a) {
            const auto threads = static_cast<unsigned>(std::stoul(argv[a]));
            waitUntilAlone();
            const unsigned starting = 1 + threadsThatStart(threads - 1);
            waitUntilAlone();
            const bool sameBets = sameRun(runFilter(input, {}, FilterRunSpread{threads, tasks}), literal);
            std::printf("%s, %u of %u threads: %s\n", c.name, starting, threads,
                        sameBets ? "same bets" : "other bets");
            same = same && sameBets;
        }
    }
    return same ? 0 : 1;
}
