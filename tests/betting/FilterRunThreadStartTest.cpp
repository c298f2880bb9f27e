#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

#include "FilterRunTestSupport.h"

namespace {

using namespace Qt::StringLiterals;

// A thread of the run that cannot start (the test makes its start fail as the user's process limit does)
// leaves the run to the threads that did, the calling one at least: the same bets as bet by bet.
TEST(FilterRunThreadStartTest, AThreadThatCannotStartLeavesTheRunToThoseThatDid) {
    // The threads asked for, and those that start: the calling one alone, or some of the others too.
    const std::pair<unsigned, unsigned> spreads[] = {{2, 1}, {3, 2}, {5, 1}, {5, 2}, {5, 4}, {16, 3}};
    for (const SpreadCase& c : kSpreadCases) {
        const FilterRunInput input = c.input();
        const FilterRunResult literal = runFilterBetByBet(input);
        for (const auto& [threads, starting] : spreads) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << starting << " of " << threads << " threads");
            expectSameRun(runFilter(input, {}, FilterRunSpread{threads, 64, starting}), literal);
            if (HasFatalFailure()) return;
        }
    }
}

// The tasks (threads) of a user, as /proc shows them now.
int tasksOf(uid_t uid) {
    int tasks = 0;
    for (const QString& pid : QDir(u"/proc"_s).entryList({u"[0-9]*"_s}, QDir::Dirs)) {
        QFile status(u"/proc/"_s + pid + u"/status"_s);
        if (!status.open(QIODevice::ReadOnly)) continue;  // ended meanwhile
        bool ofUser = false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Uid:")) ofUser = line.mid(4).trimmed().split('\t').value(0).toUInt() == uid;
            if (ofUser && line.startsWith("Threads:")) tasks += line.mid(8).trimmed().toInt();
        }
    }
    return tasks;
}

// A user id that no account has and no process runs as, so that the limit counts the child's tasks alone.
uid_t idleUserId() {
    for (uid_t uid = 64000 + static_cast<uid_t>(getpid() % 900);; ++uid)
        if (getpwuid(uid) == nullptr && tasksOf(uid) == 0) return uid;
}

struct Outcome {
    int exitCode = -1;
    QString output;
};

Outcome run(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) return {-1, u"timed out"_s};
    const QString output = QString::fromUtf8(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit) return {-1, output + u"(ended by a signal)"_s};
    return {process.exitCode(), output};
}

// How to start the child as an ordinary user: as this user when it is one, otherwise (root, whom the limit
// does not bind) as an idle user id, from a copy in a folder that user can reach.
struct ChildStart {
    QStringList asUser;  // the command that runs what follows as the user (setpriv), or nothing
    QString program;
    uid_t uid = 0;
    std::optional<QTemporaryDir> copyFolder;
    QString cannotRun;  // why it cannot run, when it cannot
};

void prepareChild(ChildStart& start) {
    start.program = QStringLiteral(TAVREX_FILTER_RUN_CHILD);
    start.uid = geteuid();
    if (start.uid != 0) return;
    start.uid = idleUserId();
    const QString id = QString::number(start.uid);
    start.asUser = {u"setpriv"_s, u"--reuid="_s + id, u"--regid="_s + id, u"--clear-groups"_s};
    // The build tree may lie where other users cannot go (in /root, in a folder of mode 0700).
    for (const QString& parent : {QDir::tempPath(), u"/tmp"_s, u"/var/tmp"_s, u"/dev/shm"_s}) {
        start.copyFolder.emplace(parent + u"/filter-run-child-XXXXXX"_s);
        const QString copy = start.copyFolder->filePath(u"FilterRunChild"_s);
        const auto everyoneRuns = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (!start.copyFolder->isValid() || !QFile::setPermissions(start.copyFolder->path(), everyoneRuns) ||
            !QFile::copy(start.program, copy) || !QFile::setPermissions(copy, everyoneRuns))
            continue;
        const Outcome check = run(start.asUser.front(), start.asUser.mid(1) + QStringList{copy, u"check"_s},
                                  start.copyFolder->path());
        if (check.exitCode == 0) {
            start.program = copy;
            return;
        }
        start.cannotRun += u"\n"_s + parent + u": "_s + check.output.trimmed();
    }
    start.cannotRun = u"user id "_s + id + u" can run no copy of the child:"_s + start.cannotRun;
}

// The real limit: prlimit --nproc counts every process and thread of the user, so a limit of the user's
// tasks now plus three lets the child start two threads besides its own, and the run asks for sixteen.
TEST(FilterRunThreadStartTest, UnderTheUsersProcessLimitTheRunKeepsTheSameBets) {
    ChildStart child;
    prepareChild(child);
    if (!child.cannotRun.isEmpty()) GTEST_SKIP() << child.cannotRun.toStdString();
    const QString limit = QString::number(tasksOf(child.uid) + 3);
    const Outcome outcome =
        run(u"prlimit"_s, QStringList{u"--nproc="_s + limit} + child.asUser + QStringList{child.program},
            child.copyFolder ? child.copyFolder->path() : QDir::tempPath());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    EXPECT_TRUE(outcome.output.contains(u"same bets: yes"_s)) << outcome.output.toStdString();
    const QRegularExpressionMatch started =
        QRegularExpression(u"threads that could start: (\\d+) of 15"_s).match(outcome.output);
    ASSERT_TRUE(started.hasMatch()) << outcome.output.toStdString();
    EXPECT_LT(started.captured(1).toInt(), 15) << "the limit let every thread start";
}

}  // namespace
