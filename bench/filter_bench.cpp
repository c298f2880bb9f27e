// The filter run against its baselines, in one run:
//   (a) ten digits in every position, default settings, the real latest draw and omission;
//   (b) every bound row and the exclusion row ticked, bounds so wide that every bet passes;
//   (c) as (b), with what a click reads from a real database file (the latest draw, the omission table and
//       the drawn numbers of the exclusion row's range, every real draw);
//   (d) one thread enumerating the same 10^7 bets and storing each into a fresh block, testing nothing;
//   (e) the bet-by-bet evaluation with the indicator functions, settings of (b), over a tenth of the bets
//       (its figures are per bet, so they scale to 10^7);
//   (f) the floor of a kept list: every usable CPU writes its share of 10^7 codes into a fresh block;
//   (g) "9876543210" in every position, every row unticked: found order is the reverse of bet order;
//   (h) as (g) with "0123456789";
//   (i) twelve runs of 5*10^6 kept bets one after the other, each list dropped before the next run as the
//       window does: the resident memory after the first and after the twelfth.
// The parity row stays unticked in (b) and (c), and the banker text empty: no bound makes them pass every
// bet of ten digits per position.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>

#include "betting/FilterRun.h"
#include "fixtures/Fixtures.h"
#include "indicators/Indicators.h"
#include "records/DrawDatabase.h"
#include "records/Omission.h"

namespace {

constexpr int kTypeId = 229;
constexpr std::size_t kBets = 10000000;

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

// The real draws in a database file of the schema, as the program keeps them.
class RealDatabase {
public:
    RealDatabase() {
        error_ = createDatabaseFromSchema(path());
        if (error_.isEmpty()) error_ = insertDraws(path(), kTypeId, realDraws().draws);
    }
    QString path() const { return folder_.filePath(QStringLiteral("mstdgkcj.dll")); }
    const QString& error() const { return error_; }

private:
    QTemporaryDir folder_;
    QString error_;
};

const RealDatabase& realDatabase() {
    static const RealDatabase database;
    return database;
}

CandidateTexts sameInEveryPosition(const QString& text) {
    CandidateTexts t;
    t.fill(text);
    return t;
}

FilterRunInput defaultSettingsInput() {
    FilterRunInput input;
    input.positions = sameInEveryPosition(QStringLiteral("0123456789"));
    const auto& draws = realDraws().draws;
    input.latestDraw = draws.back().number;
    std::vector<std::u16string> latest;
    for (std::size_t i = draws.size() > 100 ? draws.size() - 100 : 0; i < draws.size(); ++i)
        latest.push_back(draws[i].number.toStdU16String());
    input.positionOmission = [omission = FunyilouOf(latest)] { return omission; };
    return input;
}

FilterRunInput everyRowWide() {
    FilterRunInput input = defaultSettingsInput();
    for (const FilterRowInfo& info : filterRowInfos()) {
        FilterCondition& c = input.settings[info.row];
        if (info.kind == FilterRowKind::Bounds) c = {true, QStringLiteral("0"), QStringLiteral("32767")};
    }
    const auto& draws = realDraws().draws;
    input.settings[FilterRow::DrawnNumberExclusion] = {true, QString::number(draws.front().issue),
                                                       QString::number(draws.back().issue)};
    input.drawnNumbersInRange = [](std::int64_t, std::int64_t) { return std::vector<std::u16string>{}; };
    return input;
}

FilterRunInput everyRowUnticked(const QString& text) {
    FilterRunInput input;
    input.positions = sameInEveryPosition(text);
    for (FilterCondition& c : input.settings.rows) c.enabled = false;
    return input;
}

double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4096.0;
}

// The most resident memory since resetPeak().
double peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb * 1024.0;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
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

// One more run after the timed ones, alone in memory: the most it held at once, per kept bet.
void reportPeak(benchmark::State& state, const FilterRunInput& input) {
    const double before = residentBytes();
    resetPeak();
    const FilterRunResult r = runFilter(input);
    if (r.kept > 0)
        state.counters["peak_bytes_per_bet"] = (peakResidentBytes() - before) / static_cast<double>(r.kept);
}

void runCase(benchmark::State& state, const FilterRunInput& input) {
    FilterRunResult r;
    for (auto _ : state) {
        r = {};  // as the window drops its list before the run
        r = runFilter(input);
        benchmark::DoNotOptimize(r.bets.codes().data());
    }
    report(state, r, r.total);
    r = {};
    reportPeak(state, input);
}

void BM_a_DefaultSettings(benchmark::State& state) {
    runCase(state, defaultSettingsInput());
}
void BM_b_EveryRowWide(benchmark::State& state) {
    runCase(state, everyRowWide());
}

// As frmMain builds its input on a click: every read goes to the database file.
void BM_c_EveryRowWideOverRealDraws(benchmark::State& state) {
    const DrawDatabase database(realDatabase().path());
    const FilterRunInput wide = everyRowWide();
    FilterRunResult r;
    for (auto _ : state) {
        r = {};
        FilterRunInput input;
        input.positions = wide.positions;
        input.settings = wide.settings;
        DrawDatabase::Reader reader = database.openReader();
        if (const std::optional<Draw> latest = reader.FindLatestDraw(kTypeId))
            input.latestDraw = latest->number;
        input.positionOmission = [&reader] { return Funyilou(reader, kTypeId); };
        input.drawnNumbersInRange = [&reader](std::int64_t lowest, std::int64_t highest) {
            return reader.ListNumbersInRange(kTypeId, lowest, highest);
        };
        r = runFilter(input);
        benchmark::DoNotOptimize(r.bets.codes().data());
    }
    report(state, r, r.total);
    state.counters["excluded"] = static_cast<double>(r.dropped());
}

void BM_d_EnumerateAndStore(benchmark::State& state) {
    std::size_t stored = 0;
    for (auto _ : state) {
        BetCodes codes;  // a fresh block every time, as a run allocates its result
        codes.reserve(kBets);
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
        stored = codes.size();
    }
    state.counters["bets"] = static_cast<double>(stored);
    state.counters["ns_per_bet"] =
        benchmark::Counter(static_cast<double>(stored),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_e_BetByBet(benchmark::State& state) {
    const FilterRunInput input = everyRowWide();
    const std::uint64_t bets = 1000000;
    FilterRunResult r;
    for (auto _ : state) r = runFilterBetByBet(input, bets);
    report(state, r, bets);
}

void BM_f_FreshWriteFloor(benchmark::State& state) {
    const unsigned threads = usableCpuCount();
    for (auto _ : state) {
        BetCodes codes;
        codes.resize(kBets);  // left uninitialised: the writers fault the pages in
        std::uint32_t* const data = codes.data();
        const auto writeShare = [data, threads](unsigned t) {
            const std::size_t from = kBets * t / threads, to = kBets * (t + 1) / threads;
            for (std::size_t i = from; i < to; ++i) data[i] = static_cast<std::uint32_t>(i);
        };
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(writeShare, t);
        writeShare(0);
        for (std::thread& t : pool) t.join();
        benchmark::DoNotOptimize(codes.data());
        benchmark::ClobberMemory();
    }
    state.counters["threads"] = threads;
    state.counters["bets"] = static_cast<double>(kBets);
    state.counters["ns_per_bet"] =
        benchmark::Counter(static_cast<double>(kBets),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_g_UnsortedCandidates(benchmark::State& state) {
    runCase(state, everyRowUnticked(QStringLiteral("9876543210")));
}
void BM_h_SortedCandidates(benchmark::State& state) {
    runCase(state, everyRowUnticked(QStringLiteral("0123456789")));
}

void BM_i_TwelveRunsResidentMemory(benchmark::State& state) {
    // An odd digit sum keeps exactly half of the 10^7 bets.
    FilterRunInput input = everyRowUnticked(QStringLiteral("0123456789"));
    input.settings[FilterRow::DigitSumParity].enabled = true;
    input.settings.parity = DigitSumParity::Odd;
    double first = 0, twelfth = 0;
    std::uint64_t kept = 0;
    for (auto _ : state) {
        FilterRunResult r;
        for (int run = 1; run <= 12; ++run) {
            r = {};
            r = runFilter(input);
            kept = r.kept;
            if (run == 1) first = residentBytes();
        }
        twelfth = residentBytes();
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.counters["rss_after_first_mb"] = first / 1e6;
    state.counters["rss_after_twelfth_mb"] = twelfth / 1e6;
    state.counters["twelfth_over_first"] = twelfth / first;
}

// The median of several repetitions steadies the ratios on a machine that does other work as well.
void repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->DisplayAggregatesOnly();
}
BENCHMARK(BM_a_DefaultSettings)->Apply(repeated);
BENCHMARK(BM_b_EveryRowWide)->Apply(repeated);
BENCHMARK(BM_c_EveryRowWideOverRealDraws)->Apply(repeated);
BENCHMARK(BM_d_EnumerateAndStore)->Apply(repeated);
BENCHMARK(BM_e_BetByBet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_f_FreshWriteFloor)->Apply(repeated);
BENCHMARK(BM_g_UnsortedCandidates)->Apply(repeated);
BENCHMARK(BM_h_SortedCandidates)->Apply(repeated);
BENCHMARK(BM_i_TwelveRunsResidentMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Prints the ratios the targets are stated in, from the per-bet times of this run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // The median of the repeated cases, the single run of the others.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            const std::string name = run.run_name.function_name.substr(3, 1);
            for (const auto& [counter, value] : run.counters) counters_[name][counter] = value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto ns = [&](const char* name) { return counters_[name]["ns_per_bet"]; };
        const auto ratio = [&](const char* a, const char* b, const char* target) {
            std::cout << "(" << a << ") / (" << b << ") = " << ns(a) / ns(b) << "   (target " << target
                      << ")\n";
        };
        std::cout << "\nper bet (ns):";
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"})
            std::cout << " (" << name << ") " << ns(name) * 1e9;
        std::cout << "\n";
        ratio("b", "f", "at most 1.3");
        ratio("g", "h", "at most 1.5");
        ratio("c", "b", "at most 1.5");
        ratio("b", "d", "at most 3");
        ratio("e", "b", "at least 50");
        ratio("a", "d", "below 1");
        std::cout << "bytes per bet of (b) = " << counters_["b"]["bytes_per_bet"] << "   (target at most 4)\n"
                  << "peak bytes per bet of (g) = " << counters_["g"]["peak_bytes_per_bet"]
                  << ", of (h) = " << counters_["h"]["peak_bytes_per_bet"] << "   (target at most 8)\n"
                  << "resident after the 1st run " << counters_["i"]["rss_after_first_mb"]
                  << " MB, after the 12th " << counters_["i"]["rss_after_twelfth_mb"]
                  << " MB   (target within 10%)\n";
    }

private:
    std::map<std::string, std::map<std::string, double>> counters_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // Qt SQL needs one
    // The ratios are printed under the console format only; any other format is left to the library.
    bool console = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--benchmark_format=", 0) == 0) console = arg == "--benchmark_format=console";
    }
    benchmark::Initialize(&argc, argv);
    if (realDraws().draws.empty()) {
        std::cerr << "cannot read the real draws from " << TAVREX_REAL_DRAWS_CSV << "\n";
        return 1;
    }
    if (!realDatabase().error().isEmpty()) {
        std::cerr << "cannot build the draw database: " << realDatabase().error().toStdString() << "\n";
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(console ? &reporter : nullptr);
    benchmark::Shutdown();
    return 0;
}
