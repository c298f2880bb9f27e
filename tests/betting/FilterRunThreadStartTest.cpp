#include <QRegularExpression>

#include "FilterRunTestSupport.h"
#include "support/ProcessLimitChild.h"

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

// The real limit: prlimit --nproc counts every process and thread of the user, so a limit of the user's
// tasks now plus three lets the child start two threads besides its own, and the run asks for sixteen.
TEST(FilterRunThreadStartTest, UnderTheUsersProcessLimitTheRunKeepsTheSameBets) {
    const ProcessLimitChild child(QStringLiteral(TAVREX_FILTER_RUN_CHILD));
    if (!child.cannotRun().isEmpty()) GTEST_SKIP() << child.cannotRun().toStdString();
    const ProcessLimitChild::Outcome outcome = child.run(3);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
    EXPECT_TRUE(outcome.output.contains(u"same bets: yes"_s)) << outcome.output.toStdString();
    const QRegularExpressionMatch started =
        QRegularExpression(u"threads that could start: (\\d+) of 15"_s).match(outcome.output);
    ASSERT_TRUE(started.hasMatch()) << outcome.output.toStdString();
    EXPECT_LT(started.captured(1).toInt(), 15) << "the limit let every thread start";
}

}  // namespace
