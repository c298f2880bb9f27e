// The filter run against its baselines, in one run:
//   (a) ten digits in every position, default settings, the real latest draw and omission;
//   (b) every bound row and the exclusion row ticked, bounds so wide that every bet passes;
//   (c) as (b), the exclusion row over every real draw;
//   (d) one thread enumerating the same 10^7 bets and storing each, testing nothing;
//   (e) the bet-by-bet evaluation with the indicator functions, settings of (b), over a tenth of the bets
//       (its figures are per bet, so they scale to 10^7).
// The parity row stays unticked in (b) and (c), and the banker text empty: no bound makes them pass every
// bet of ten digits per position.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>

#include "betting/FilterRun.h"
#include "fixtures/Fixtures.h"
#include "indicators/Indicators.h"

namespace {

struct RealDraws {
    std::vector<Draw> draws;  // oldest first
};

const RealDraws& realDraws() {
    static const RealDraws real = [] {
        RealDraws r{readRealDraws()};
        std::sort(r.draws.begin(), r.draws.end(),
                  [](const Draw& a, const Draw& b) { return a.issue < b.issue; });
        return r;
    }();
    return real;
}

CandidateTexts allDigits() {
    CandidateTexts t;
    t.fill(QStringLiteral("0123456789"));
    return t;
}

FilterRunInput defaultSettingsInput() {
    FilterRunInput input;
    input.positions = allDigits();
    const auto& draws = realDraws().draws;
    input.latestDraw = draws.back().number;
    std::vector<std::u16string> latest;
    for (std::size_t i = draws.size() > 100 ? draws.size() - 100 : 0; i < draws.size(); ++i)
        latest.push_back(draws[i].number.toStdU16String());
    input.positionOmission = [omission = FunyilouOf(latest)] { return omission; };
    return input;
}

FilterRunInput everyRowWide(bool overRealDraws) {
    FilterRunInput input = defaultSettingsInput();
    for (const FilterRowInfo& info : filterRowInfos()) {
        FilterCondition& c = input.settings[info.row];
        if (info.kind == FilterRowKind::Bounds) c = {true, QStringLiteral("0"), QStringLiteral("32767")};
    }
    const auto& draws = realDraws().draws;
    input.settings[FilterRow::DrawnNumberExclusion] = {true, QString::number(draws.front().issue),
                                                       QString::number(draws.back().issue)};
    input.drawnNumbersInRange = [overRealDraws](std::int64_t lowest, std::int64_t highest) {
        std::vector<QString> numbers;
        if (!overRealDraws) return numbers;
        for (const auto& [issue, number] : realDraws().draws)
            if (issue >= lowest && issue <= highest) numbers.push_back(number);
        return numbers;
    };
    return input;
}

void report(benchmark::State& state, const FilterRunResult& r, std::uint64_t bets) {
    state.counters["bets"] = static_cast<double>(bets);
    state.counters["kept"] = static_cast<double>(r.kept);
    state.counters["ns_per_bet"] =
        benchmark::Counter(static_cast<double>(bets),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (r.kept > 0)
        state.counters["bytes_per_bet"] =
            static_cast<double>(r.bets.rowBytes()) / static_cast<double>(r.kept);
}

void runCase(benchmark::State& state, const FilterRunInput& input) {
    FilterRunResult r;
    for (auto _ : state) {
        r = runFilter(input);
        benchmark::DoNotOptimize(r.bets.codes().data());
    }
    report(state, r, r.total);
}

void BM_a_DefaultSettings(benchmark::State& state) {
    runCase(state, defaultSettingsInput());
}
void BM_b_EveryRowWide(benchmark::State& state) {
    runCase(state, everyRowWide(false));
}
void BM_c_EveryRowWideOverRealDraws(benchmark::State& state) {
    runCase(state, everyRowWide(true));
}

void BM_d_EnumerateAndStore(benchmark::State& state) {
    std::vector<std::uint32_t> codes;
    for (auto _ : state) {
        codes = {};
        codes.reserve(10000000);
        for (std::uint32_t a = 0; a < 10; ++a)
            for (std::uint32_t b = 0; b < 10; ++b)
                for (std::uint32_t c = 0; c < 10; ++c)
                    for (std::uint32_t d = 0; d < 10; ++d)
                        for (std::uint32_t e = 0; e < 10; ++e)
                            for (std::uint32_t f = 0; f < 10; ++f)
                                for (std::uint32_t g = 0; g < 10; ++g)
                                    codes.push_back(a << 24 | b << 20 | c << 16 | d << 12 | e << 8 | f << 4 |
                                                    g);
        benchmark::DoNotOptimize(codes.data());
        benchmark::ClobberMemory();
    }
    state.counters["bets"] = static_cast<double>(codes.size());
    state.counters["ns_per_bet"] =
        benchmark::Counter(static_cast<double>(codes.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_e_BetByBet(benchmark::State& state) {
    const FilterRunInput input = everyRowWide(false);
    const std::uint64_t bets = 1000000;
    FilterRunResult r;
    for (auto _ : state) r = runFilterBetByBet(input, bets);
    report(state, r, bets);
}

// The median of several repetitions steadies the ratios on a machine that does other work as well.
BENCHMARK(BM_a_DefaultSettings)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->DisplayAggregatesOnly();
BENCHMARK(BM_b_EveryRowWide)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->DisplayAggregatesOnly();
BENCHMARK(BM_c_EveryRowWideOverRealDraws)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->DisplayAggregatesOnly();
BENCHMARK(BM_d_EnumerateAndStore)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->DisplayAggregatesOnly();
BENCHMARK(BM_e_BetByBet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Prints the ratios the targets are stated in, from the per-bet times of this run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // The median of the repeated cases, the single run of the others.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            const std::string name = run.run_name.function_name.substr(3, 1);
            const auto it = run.counters.find("ns_per_bet");
            if (it != run.counters.end()) nsPerBet_[name] = it->second;
            const auto bytes = run.counters.find("bytes_per_bet");
            if (bytes != run.counters.end()) bytesPerBet_[name] = bytes->second;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto& t = nsPerBet_;
        // The counters hold seconds per bet.
        std::cout << "\nper bet: (a) " << t["a"] * 1e9 << " ns, (b) " << t["b"] * 1e9 << " ns, (c) "
                  << t["c"] * 1e9 << " ns, (d) " << t["d"] * 1e9 << " ns, (e) " << t["e"] * 1e9 << " ns\n"
                  << "(b) / (d) = " << t["b"] / t["d"] << "   (target at most 3)\n"
                  << "(e) / (b) = " << t["e"] / t["b"] << "   (target at least 50)\n"
                  << "(a) / (d) = " << t["a"] / t["d"] << "   (target below 1)\n"
                  << "(c) / (b) = " << t["c"] / t["b"] << "   (target at most 1.2)\n"
                  << "bytes per bet of (b) = " << bytesPerBet_["b"] << "   (target at most 4)\n";
    }

private:
    std::map<std::string, double> nsPerBet_, bytesPerBet_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (realDraws().draws.empty()) {
        std::cerr << "cannot read the real draws from " << TAVREX_REAL_DRAWS_CSV << "\n";
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
