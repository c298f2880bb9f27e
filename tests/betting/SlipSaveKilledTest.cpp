// 保存 killed by a real SIGKILL at each of its calls in turn, in a child program run under strace; after
// every kill the start's recovery runs, and the save must then be all there or not there at all.
#include <gtest/gtest.h>

#include <QDir>
#include <iostream>
#include <map>
#include <tuple>
#include <vector>

#include "SaveScene.h"
#include "betting/SlipCommands.h"
#include "support/StraceChild.h"

namespace {

struct SaveCase {
    const char* name;
    SaveScene::Before before;
    bool hardLinks;  // false: every link fails, as on a file system without hard links
};
const SaveCase kOverOldFiles{"OverOldFiles", {.oldFiles = true}, true};
const SaveCase kNewFiles{"NewFiles", {}, true};
const SaveCase kWithoutHardLinks{"OverOldFilesWithoutHardLinks", {.oldFiles = true}, false};
// A slip of the same name and day is stored already: only the row's id tells the new save's row from it.
const SaveCase kOverAnEarlierSlip{
    "OverAnEarlierSlipOfTheSameName", {.oldFiles = true, .earlierSlip = true}, true};

// The calls a SIGKILL is delivered at: one run for the Nth call of each kind, N from first to last (0: until
// a save runs to its end). The many syncs are shared out between two tests, to keep each short.
struct KilledAt {
    const char* name;
    const char* calls;
    int first;
    int last;
};
const KilledAt kFsyncsFirst{"Fsync1To6", "fsync", 1, 6};
const KilledAt kFsyncsLater{"Fsync7On", "fsync", 7, 0};
const KilledAt kFdatasyncs{"Fdatasync", "fdatasync", 1, 0};
const KilledAt kRenames{"Rename", "rename,renameat,renameat2", 1, 0};
const KilledAt kLinks{"Link", "link,linkat", 1, 0};  // only an old file gets a second name, where links work
const KilledAt kUnlinks{"Unlink", "unlink,unlinkat", 1, 0};

std::vector<std::tuple<SaveCase, KilledAt>> killedSaves() {
    std::vector<std::tuple<SaveCase, KilledAt>> saves;
    for (const SaveCase& c : {kOverOldFiles, kNewFiles, kWithoutHardLinks})
        for (const KilledAt& killedAt : {kFsyncsFirst, kFsyncsLater, kFdatasyncs, kRenames, kLinks, kUnlinks})
            if (killedAt.calls != kLinks.calls || (c.before.oldFiles && c.hardLinks))
                saves.emplace_back(c, killedAt);
    // Between the place of the files and the row's commit, where a row told by its name alone would pass.
    saves.emplace_back(kOverAnEarlierSlip, kRenames);
    return saves;
}

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}
void PrintTo(const KilledAt& k, std::ostream* out) {
    *out << k.calls << " #" << k.first << "-";
    if (k.last > 0) *out << k.last;
}

class SlipSaveKilled : public ::testing::TestWithParam<std::tuple<SaveCase, KilledAt>> {};

}  // namespace

TEST_P(SlipSaveKilled, AtAnyCallLeavesAllOrNothingAfterTheNextStart) {
    const auto& [c, killedAt] = GetParam();
    std::map<std::string, int> outcomes;
    for (const QString& call : QString::fromLatin1(killedAt.calls).split(QLatin1Char(','))) {
        for (int n = killedAt.first; killedAt.last == 0 || n <= killedAt.last; ++n) {
            SCOPED_TRACE(call.toStdString() + " #" + std::to_string(n));
            ASSERT_LT(n, 100) << "the save never ran to its end";
            const SaveScene scene(c.before);
            QStringList injections{call + QStringLiteral(":signal=KILL:when=") + QString::number(n)};
            if (!c.hardLinks) injections << QStringLiteral("link,linkat:error=EPERM");
            const ChildOutcome child =
                runUnderStrace(QStringLiteral(TAVREX_SLIP_SAVE_CHILD), scene.childArguments(), injections);
            if (!child.killed) {
                ASSERT_TRUE(child.succeeded) << child.output.toStdString();
                EXPECT_EQ(scene.state(), "saved");
                break;
            }
            EXPECT_EQ(SlipCommands::recoverInterruptedSave(scene.folder()), FileReplacement::Recovery::Clean);
            const std::string state = scene.state();
            EXPECT_TRUE(state == "saved" || state == "untouched") << state;
            ++outcomes[state];
        }
    }
    for (const auto& [state, count] : outcomes)
        std::cout << "killed, then " << state << ": " << count << "\n";
    EXPECT_FALSE(outcomes.empty());
}

INSTANTIATE_TEST_SUITE_P(Calls, SlipSaveKilled, ::testing::ValuesIn(killedSaves()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
});

namespace {

// Where the save is killed before the start that is killed in turn: before its row is stored (as it puts
// the copy in place), or after (as it drops the first backup).
enum class KilledSave { BeforeTheRow, AfterTheRow };

class SlipSaveRecoveryKilled : public ::testing::TestWithParam<KilledSave> {};

}  // namespace

// The start's own recovery killed at each of its calls in turn: the start after it still leaves all of the
// save or none of it.
TEST_P(SlipSaveRecoveryKilled, AtAnyCallLeavesAllOrNothingAfterTheStartAfterIt) {
    const QString child = QStringLiteral(TAVREX_SLIP_SAVE_CHILD);
    const SaveScene trial({.oldFiles = true});
    const std::vector<TracedCall> calls =
        traceCalls(child, trial.childArguments(), {QStringLiteral("rename"), QStringLiteral("unlink")});
    const bool beforeTheRow = GetParam() == KilledSave::BeforeTheRow;
    const std::optional<int> at =
        beforeTheRow ? callNumber(calls, QStringLiteral("rename"), trial.chosenPath())
                     : callNumber(calls, QStringLiteral("unlink"),
                                  QDir(trial.programPath()).filePath(QStringLiteral("mstdgkcj.dll-journal")));
    ASSERT_TRUE(at);
    const QString killedSave = beforeTheRow ? QStringLiteral("rename:signal=KILL:when=%1").arg(*at)
                                            : QStringLiteral("unlink:signal=KILL:when=%1").arg(*at + 1);
    // What a killed process leaves on the disk changes only at its renames and removals.
    for (const char* call : {"rename", "unlink"}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string("the start killed at ") + call + " #" + std::to_string(n));
            ASSERT_LT(n, 50) << "the start never ran to its end";
            const SaveScene scene({.oldFiles = true});
            ASSERT_TRUE(runUnderStrace(child, scene.childArguments(), {killedSave}).killed);
            const ChildOutcome start = runUnderStrace(
                child, {QStringLiteral("--start"), scene.programPath()},
                {QString::fromLatin1(call) + QStringLiteral(":signal=KILL:when=") + QString::number(n)});
            if (start.killed)
                EXPECT_EQ(SlipCommands::recoverInterruptedSave(scene.folder()),
                          FileReplacement::Recovery::Clean);
            else
                ASSERT_TRUE(start.succeeded) << start.output.toStdString();
            EXPECT_EQ(scene.state(), beforeTheRow ? "untouched" : "saved");
            if (!start.killed) break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, SlipSaveRecoveryKilled,
                         ::testing::Values(KilledSave::BeforeTheRow, KilledSave::AfterTheRow),
                         [](const auto& info) {
                             return info.param == KilledSave::BeforeTheRow ? "BeforeTheRow" : "AfterTheRow";
                         });
