/*
 * Drives SlipCommands::saveSlip through five outcomes and checks where the wait cursor shows.
 * PointerWatchingDialogs and PointerWatchingClock note whether the override cursor has the wait
 * shape at two points: at each message or Save As dialog, and at the clock read made while the
 * slip is written. Each case lists, in order, the texts and titles it expects, each with its
 * cursor state. After every run no override cursor may remain.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "betting/SlipCommands.h"
#include "support/FixedClock.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

namespace {

constexpr int kQxc = 229;

bool hourglassShown() {
    return QApplication::overrideCursor() != nullptr &&
           QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// Notes, for every message and the Save As dialog, whether the hourglass was on when it showed.
class PointerWatchingDialogs final : public RecordingDialogs {
public:
    // Notes the cursor state before forwarding the message, so the state recorded is the one in
    // force while the message is up.
    void inform(QWidget* owner, const QString& text, const QString& title) override {
        hourglassAt << text + (hourglassShown() ? QStringLiteral(" under the hourglass") : QString());
        RecordingDialogs::inform(owner, text, title);
    }
    std::optional<QString> saveAs(QWidget* owner, const QString& title, const QString& filter,
                                  const QString& suffix) override {
        hourglassAt << title + (hourglassShown() ? QStringLiteral(" under the hourglass") : QString());
        return RecordingDialogs::saveAs(owner, title, filter, suffix);
    }
    QStringList hourglassAt;
};

// The slip heading asks for the time while the slip is being written.
class PointerWatchingClock final : public Clock {
public:
    // Each call overwrites the flag, so it holds the state at the latest read; the fixed moment
    // keeps the written slip predictable.
    QDateTime now() const override {
        hourglassWhileWriting = hourglassShown();
        return QDateTime(QDate(2026, 3, 5), QTime(21, 30, 15));
    }
    // Stays empty when the clock is never read, as for the empty list, which is why the check
    // below runs only when bets exist.
    mutable std::optional<bool> hourglassWhileWriting;
};

SlipBets betsOf(const QStringList& bets) {
    // The lambda copies the list, so betAt keeps working after the caller's list is gone.
    return SlipBets{qint32(bets.size()), [bets](qint32 i) { return bets[i]; }};
}

struct PointerCase {
    const char* name;
    QStringList bets;
    std::function<void(const TempProgramFolder&, RecordingDialogs&)> arrange;
    QStringList hourglassAt;  // what showed, in order, with the pointer of each
};

}  // namespace

// Saving covers its work with the hourglass, shows every dialog under the normal pointer and leaves the
// normal pointer on every way out.
TEST(SlipCommandsPointer, HourglassWhileWritingNormalPointerForDialogsAndAfter) {
    const QStringList nine = {"0147258", "0147259", "0147268", "0147269", "0147358",
                              "0147359", "0147368", "0147369", "0148258"};
    // Builds an arrange step that scripts the Save As answer to a path inside the case's own
    // program folder, which exists only once the case runs.
    const auto choose = [](const QString& relative) {
        return [relative](const TempProgramFolder& program, RecordingDialogs& dialogs) {
            dialogs.answerSaveAs(program.folder().file(relative));
        };
    };
    const std::vector<PointerCase> cases = {
        {"empty list", {}, {}, {"请选择投注号码！"}},
        {"saved", nine, choose("mine.txt"), {"另存为", "导出成功！"}},
        {"dialog cancelled",
         nine,
         [](const TempProgramFolder&, RecordingDialogs& dialogs) { dialogs.answerSaveAs(std::nullopt); },
         {"另存为"}},
        {"dated file unwritable",
         nine,
         [](const TempProgramFolder& program, RecordingDialogs&) {
             // A plain file takes the output name, so writing the dated slip fails before any Save
             // As dialog is shown; the file is closed when blocker leaves scope.
             QFile blocker(program.folder().file(QStringLiteral("output")));
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         },
         {"导出失败！"}},
        {"copy failed", nine, choose("no such folder/mine.txt"), {"另存为", "导出失败！"}},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder program;
        PointerWatchingDialogs dialogs;
        RecordingShell shell;
        PointerWatchingClock clock;
        // Arrange runs after the folder exists and before saving; the empty-list case has none.
        if (c.arrange) c.arrange(program, dialogs);
        SlipCommands(program.folder(), dialogs, shell, clock).saveSlip(betsOf(c.bets), kQxc);
        EXPECT_EQ(dialogs.hourglassAt, c.hourglassAt);
        if (!c.bets.isEmpty()) {
            EXPECT_EQ(clock.hourglassWhileWriting, std::optional<bool>(true));
        }
        // Every outcome, including the early ones that end on a message, must leave no override
        // cursor.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}
