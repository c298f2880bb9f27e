#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "BetList.h"
#include "FilterRun.h"
#include "indicators/BetLength.h"

// The fast run. Bets are enumerated as a tree (position 1 at the root, position 7 at the leaves). Each node
// carries the partial values of every indicator over its fixed positions; tables computed once per run give,
// for every depth, the least and greatest amount the remaining positions can add. A row whose possible range
// lies inside its bounds is settled for the whole subtree, one whose range misses them drops the subtree,
// and a subtree with every row settled is listed without further tests. At a leaf every range is exact, so
// the kept bets are exactly those that pass every row. The last one to three positions are tested together,
// every combination of their characters at once as one bit set per row. The first levels are split into
// tasks that run on all cores; once every task's count is known, each task writes its bets at its place in
// the result, so the result is in enumeration order.
namespace filtering {

constexpr int kNoDigit = 10;  // class of a character without a digit value
constexpr int kNoClass = 11;  // "no previous position" at the root
constexpr int kClasses = 12;

// Sums of a term per position.
enum Additive {
    ASum,
    AOdd,
    APrime,
    ASmall,
    ANew,
    AIsolated,
    ALeft,
    ARight,
    ADiagonal,
    AOmission,
    AdditiveCount
};
// Sums of a term per neighbour pair.
enum Pair { PConsecutive, PGap, PBreak, PairCount };
// Class runs, in the order of the run rows' indicators.
enum RunClass { RBig, RSmall, ROdd, REven, RPrime, RunClassCount };

// How the engine computes a bound row (FilterEngine.cpp holds the table of rows).
enum class TermKind { Own, Additive, Pair, Run };
enum class SumValue { Sum, LatestLengthLessSum, PositionsLessSum };  // an additive row's value from its sum
struct RowTerm {
    TermKind kind = TermKind::Own;
    int index = 0;  // an Additive, Pair or RunClass
    SumValue value = SumValue::Sum;
};

struct Symbol {
    char16_t ch = 0;
    std::uint8_t cls = 0;
    std::uint8_t bankerBit = 0;
    std::uint32_t code = 0;  // alphabet index times the position's stride
    std::array<std::int32_t, AdditiveCount> add{};
};

struct Position {
    std::vector<Symbol> symbols;            // the alphabet, ascending
    std::vector<std::uint32_t> symbolOf;    // per character of the text, its symbol
    std::array<bool, kClasses> hasClass{};  // classes present in the alphabet
    // The text's indices grouped by symbol, each group ascending; symbol i's are from firstIndex[i] on.
    std::vector<std::uint32_t> textIndices, firstIndex;
};

struct State {
    std::array<std::int32_t, AdditiveCount> add{};
    std::array<std::int32_t, PairCount> pair{};
    std::array<std::uint8_t, RunClassCount> runCur{}, runMax{};
    std::uint8_t lastCls = kNoClass;
    std::uint8_t repCur = 0, repMax = 0;
    std::uint8_t banker = 0;
    char16_t maxCh = 0, minCh = 0;
    std::uint16_t once = 0, twice = 0, seen = 0, diffs = 0;
    std::uint32_t code = 0;
};

using Codes = BetCodes;
// A set of up to 1024 combinations of symbols of the last positions.
constexpr std::size_t kMaskWords = 16;
struct Mask {
    std::array<std::uint64_t, kMaskWords> w{};
    static Mask first(std::size_t n) {
        Mask m;
        for (std::size_t i = 0; i < kMaskWords; ++i) {
            const std::size_t from = i * 64;
            m.w[i] = n >= from + 64 ? ~std::uint64_t{0}
                     : n <= from    ? 0
                                    : (std::uint64_t{1} << (n - from)) - 1;
        }
        return m;
    }
    bool test(std::size_t i) const { return (w[i >> 6] >> (i & 63)) & 1; }
    void set(std::size_t i) { w[i >> 6] |= std::uint64_t{1} << (i & 63); }
    void reset(std::size_t i) { w[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
    bool none() const {
        std::uint64_t any = 0;
        for (std::uint64_t x : w) any |= x;
        return any == 0;
    }
    Mask& operator&=(const Mask& o) {
        for (std::size_t i = 0; i < kMaskWords; ++i) w[i] &= o.w[i];
        return *this;
    }
    Mask& operator|=(const Mask& o) {
        for (std::size_t i = 0; i < kMaskWords; ++i) w[i] |= o.w[i];
        return *this;
    }
    Mask without(const Mask& o) const {
        Mask m;
        for (std::size_t i = 0; i < kMaskWords; ++i) m.w[i] = w[i] & ~o.w[i];
        return m;
    }
    bool operator==(const Mask&) const = default;
};

// What a task keeps, in enumeration order: whole subtrees (listed only once the offsets are known, straight
// into the result) and runs of single bets.
struct Segment {
    std::uint32_t base;      // a subtree's code, or the first index into the task's single bets
    std::int32_t depth;      // the subtree's depth, or minus the number of single bets
    std::uint32_t from = 0;  // with to > 0: only the subtree's bets from to to (enumeration order)
    std::uint32_t to = 0;
};
// One worker's kept bets over all its tasks; a task owns a stretch of the segments.
struct WorkerOutput {
    std::vector<Segment> segments;
    Codes singles;
};
struct TaskPart {
    std::size_t worker = 0;
    std::size_t segmentBegin = 0, segmentEnd = 0;
    std::uint64_t count = 0;
};
// The drawn numbers of the range within a subtree: a stretch of the engine's ascending excluded codes.
struct ExcludedStretch {
    std::size_t begin = 0, end = 0;
    bool empty() const { return begin == end; }
};
struct Sink {
    WorkerOutput& out;
    std::size_t segmentBegin;
    std::uint64_t count = 0;
};

// The last one to three positions (the block), tested for all their combinations at once against a node
// above them. Combinations are numbered in enumeration order of the symbols. Each row whose outcome depends
// on a few values of the node (a partial sum, the last class, the current run) has a table of the passing
// combinations per such value; the digit-set rows are worked out per combination.
struct Combo {
    std::uint32_t code = 0;  // the block's code digits
    std::array<std::uint8_t, 3> cls{};
    std::array<std::int32_t, AdditiveCount> add{};
    std::array<std::int32_t, PairCount> innerPairs{};         // pair terms within the block
    std::array<std::uint8_t, RunClassCount> lead{}, inner{};  // leading and longest run of each class
    std::uint8_t leadSame = 0, innerSame = 0;                 // the same for one repeated digit
    char16_t maxCh = 0, minCh = 0;
    std::uint8_t banker = 0;
};

struct Block {
    bool usable = false;
    int depth = BetLength;  // the depth of the nodes it is tested against
    int size = 0;           // positions in the block
    std::vector<Combo> combos;
    Mask all;
    bool inSymbolOrder = false;            // enumeration order is combination order
    std::vector<std::uint16_t> textOrder;  // otherwise: the combination of each bet, in enumeration order
    // Combinations whose additive term is at most v, v from the least term on.
    std::array<std::vector<Mask>, AdditiveCount> addAtMost;
    std::array<int, AdditiveCount> addLeast{};
    // Per pair row and class of the node's last position: combinations whose pair terms add up to at most v.
    std::array<std::array<std::vector<Mask>, kClasses>, PairCount> pairAtMost;
    std::array<std::array<int, kClasses>, PairCount> pairLeast{};
    // Per run row (FilterRow number), by current run and longest run so far.
    std::array<std::vector<Mask>, FilterRowCount + 1> byRun;
    std::vector<Mask> byRepeat;                         // by last class, current and longest repeat
    std::array<std::array<Mask, 10>, 10> spanPasses{};  // by largest and smallest digit so far
    std::array<Mask, 10> sumLastDigitPasses{};          // by the last digit of the sum so far
    std::array<Mask, 2> parityPasses{};                 // by the parity of the sum so far
    std::vector<Mask> bankerPasses;                     // by the banker characters found so far
    static std::size_t runIndex(int cur, int longest) { return static_cast<std::size_t>(cur * 8 + longest); }
    static std::size_t repeatIndex(int cls, int cur, int longest) {
        return static_cast<std::size_t>((cls * 8 + cur) * 8 + longest);
    }
};

class Engine {
public:
    explicit Engine(const FilterRunInput& input);

    // The drawn numbers of the exclusion row's range are read apart from the set-up, once every check has
    // passed, so that the run can use the time they take; no task may run before.
    bool readsDrawnNumbers() const { return readsDrawnNumbers_; }
    void readExcluded(const FilterRunInput& input);

    bool dropsEverything() const { return dropsAll_; }
    bool inTextOrder() const { return inTextOrder_; }
    BetList::Alphabets alphabets() const;
    // Whether a candidate text holds a character twice, and the places of the characters in their texts.
    bool hasRepeats() const;
    BetList::FoundOrder foundOrder() const;

    // Tasks: the index tuples of the first splitDepth positions, in enumeration order.
    void chooseSplit(std::uint64_t wantedTasks);
    std::uint64_t taskCount() const { return taskCount_; }
    // The code of a task's first positions. Tasks of equal codes hold the same characters there, so they
    // keep the same bets below them, in the same order.
    std::uint32_t taskCode(std::uint64_t task) const;
    std::uint64_t betsPerTask() const { return subtreeSize_[static_cast<std::size_t>(splitDepth_)]; }
    // Codes of a task's bets lie in [taskCode, taskCode + codeSpanPerTask).
    std::uint64_t codeSpanPerTask() const { return codeSpan_[static_cast<std::size_t>(splitDepth_)]; }
    double expectedKept() const { return expectedKept_; }
    TaskPart runTask(std::uint64_t task, std::size_t worker, WorkerOutput& out,
                     std::atomic<std::uint64_t>& done) const;
    // Writes a task's bets from to on; returns the end.
    std::uint32_t* write(const WorkerOutput& out, const TaskPart& part, std::uint32_t* to) const;
    // Writes the bets of tasks that keep every bet and share one code, in bet order, with their running
    // numbers; foundStarts are the tasks' first places in found order, ascending. offsets is scratch.
    // Without numbers (null), only the codes, of texts without repeats.
    void writeWholeTasksInBetOrder(std::uint32_t taskCode, const std::vector<std::uint64_t>& foundStarts,
                                   std::uint32_t* codes, std::uint32_t* numbers,
                                   std::array<std::vector<std::uint64_t>, BetLength + 1>& offsets) const;

private:
    enum class Verdict { Fail, Settled, Open };
    struct Progress {
        std::atomic<std::uint64_t>& shared;
        std::uint64_t local = 0;
        void add(std::uint64_t n) {
            local += n;
            if (local >= (1u << 16)) flush();
        }
        void flush() {
            shared.fetch_add(local, std::memory_order_relaxed);
            local = 0;
        }
    };

    void extend(const State& s, const Symbol& y, State& t) const;
    Verdict judge(const State& s, int depth, std::uint32_t& open) const;
    void range(FilterRow row, const State& s, int d, int& lo, int& hi) const;
    void ownRange(FilterRow row, const State& s, int d, int& lo, int& hi) const;
    void spanRange(const State& s, int d, int& lo, int& hi) const;
    ExcludedStretch excludedBelow(ExcludedStretch parent, std::uint32_t code, int depth) const;
    void visitSettled(int depth, std::uint32_t code, ExcludedStretch excluded, Sink& out,
                      Progress& progress) const;
    void visit(int depth, const State& s, std::uint32_t open, ExcludedStretch excluded, Sink& out,
               Progress& progress) const;
    void visitBlock(const State& s, std::uint32_t open, ExcludedStretch excluded, Sink& out,
                    Progress& progress) const;
    Mask passing(int rank, const State& s) const;
    Mask ownPassing(FilterRow row, const State& s) const;
    Mask upTo(const std::vector<Mask>& table, int least, int v) const;
    template <class Value>
    Mask combosWithin(FilterRow row, Value&& value) const;
    template <class Test>
    Mask combosWhere(Test&& test) const;
    template <class Term>
    std::vector<Mask> atMostTables(Term&& term, int& least) const;
    bool inBounds(FilterRow row, int v) const;
    bool openAtRoot(FilterRow row) const;
    void keepSubtree(int depth, std::uint32_t base, Sink& out) const;
    std::uint32_t* writeSubtree(int depth, std::uint32_t base, std::uint32_t* to) const;
    void buildBlock();
    void buildSumBounds();
    bool chooseBlockPositions();
    void summariseCombos();
    void buildBlockOrder();
    void buildSumTables();
    void buildRunTables();
    void buildDigitTables();
    void orderRowsBySelectivity();

    void buildPositions(const FilterRunInput& input);
    void buildExcluded(const std::vector<std::u16string>& numbers);
    void buildRows(const FilterRunInput& input);
    void buildSuffixTables();

    std::array<std::u16string, BetLength> texts_;
    std::array<Position, BetLength> positions_;
    std::array<std::uint64_t, BetLength + 1> subtreeSize_{};  // bets under a node of each depth
    std::array<std::uint64_t, BetLength + 1> codeSpan_{};     // codes under a node of each depth
    std::uint64_t total_ = 0;
    bool inTextOrder_ = true;
    bool dropsAll_ = false;
    bool readsDrawnNumbers_ = false;

    std::uint32_t rowsInForce_ = 0;  // bits by row number
    std::array<int, FilterRowCount + 1> lo_{}, hi_{};
    int wantedParity_ = 1;
    std::uint8_t bankerFull_ = 0;
    int latestLength_ = 0;
    std::vector<std::uint32_t> excluded_;  // codes of the drawn numbers of the range, ascending

    // Suffix tables, per depth d: what positions d to 7 can still add.
    std::array<std::array<std::int32_t, AdditiveCount>, BetLength + 1> addMin_{}, addMax_{};
    std::array<std::array<std::array<std::int32_t, PairCount>, kClasses>, BetLength + 1> pairMin_{},
        pairMax_{};
    std::array<std::array<std::uint8_t, RunClassCount>, BetLength + 1> canContinue_{}, canRunWithin_{},
        mustContinue_{}, mustRunWithin_{};
    std::array<std::array<std::uint8_t, kNoDigit>, BetLength + 1> repeatContinue_{};
    std::array<std::uint8_t, BetLength + 1> repeatWithin_{};
    std::array<char16_t, BetLength + 1> maxOfMax_{}, maxOfMin_{}, minOfMin_{}, minOfMax_{};
    std::array<bool, BetLength + 1> parityFixed_{};
    std::array<int, BetLength + 1> parityOfRest_{};
    std::array<std::uint8_t, BetLength + 1> bankerOfRest_{};
    std::array<std::uint16_t, 1024 * kNoDigit> diffTable_{};

    // Listing whole subtrees: the suffix codes of the last positions, in enumeration order.
    int tailDepth_ = BetLength;
    std::array<std::vector<std::uint32_t>, BetLength + 1> tail_;
    // The same from below the tasks on, in bet order, with each bet's place in found order within them.
    int betOrderTailDepth_ = BetLength;
    std::vector<std::uint32_t> betOrderTailCodes_, betOrderTailPlaces_;
    std::vector<std::uint32_t> betOrderTailRunEnds_;  // where each run of one code ends
    void buildBetOrderTail();

    // Per additive row, the range of the sum that passes.
    std::array<int, AdditiveCount> sumLo_{}, sumHi_{};
    Block block_;

    // Open rows are bit sets by rank: the order in which they are tested, most selective first.
    std::array<FilterRow, FilterRowCount + 1> rowAtRank_{};
    std::uint32_t rankedRows_ = 0;
    std::uint32_t rootOpen_ = 0;  // rows the bounds do not settle for all bets
    double expectedKept_ = 0;     // from the sample, to size the workers' buffers
    int rankOf(FilterRow row) const {
        for (std::size_t r = 0; r < rowAtRank_.size(); ++r)
            if (rowAtRank_[r] == row) return static_cast<int>(r);
        return 0;
    }

    int splitDepth_ = 0;
    std::uint64_t taskCount_ = 1;
};

}  // namespace filtering
