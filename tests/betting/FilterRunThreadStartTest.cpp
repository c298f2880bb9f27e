#include "FilterRunTestSupport.h"
#include "support/ProcessLimitChild.h"

namespace {

using namespace Qt::StringLiterals;

// A thread of the run that cannot start leaves the run to the threads that did, the calling one at least:
// the same bets as bet by bet. The fault is the user's real process limit (prlimit --nproc counts every
// process and thread of the user), set for each row so that exactly that many threads of the child can
// start, the calling one included, while the run asks for more.
TEST(FilterRunThreadStartTest, AThreadThatCannotStartLeavesTheRunToThoseThatDid) {
    struct Row {
        int starting;
        QStringList threadsAsked;
        int tasks;
    };
    const Row rows[] = {
        {1, {u"2"_s, u"5"_s}, 64},
        {2, {u"3"_s, u"5"_s}, 64},
        {3, {u"16"_s}, 600},
        {4, {u"5"_s}, 64},
    };
    const ProcessLimitChild child(QStringLiteral(TAVREX_FILTER_RUN_CHILD));
    if (!child.cannotRun().isEmpty()) GTEST_SKIP() << child.cannotRun().toStdString();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.starting << " threads start");
        QString expected;
        for (const SpreadCase& c : kSpreadCases)
            for (const QString& threads : row.threadsAsked)
                expected += QString::fromUtf8(c.name) + u", "_s + QString::number(row.starting) + u" of "_s +
                            threads + u" threads: same bets\n"_s;
        const ProcessLimitChild::Outcome outcome =
            child.run(row.starting, QStringList{QString::number(row.tasks)} + row.threadsAsked);
        EXPECT_EQ(outcome.output.toStdString(), expected.toStdString());
        ASSERT_EQ(outcome.exitCode, 0);  // a hung run costs the child's whole deadline: once is enough
    }
}

}  // namespace
