// The seek position rule on its own: the target until the engine's reading lies at it.
#include "SeekPositionRule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct RuleCase {
    const char* name;
    double target;
    double engine; // the engine's reading at the time of the read
    bool running;
    double waited; // seconds since the request
    double expected;
    bool stillPending;
};

void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.name;
}

const RuleCase kCases[] = {
    {"StaleReadWhilePlaying", 30.0, 4.2, true, 0.05, 30.0, true},
    {"StaleReadWhilePaused", 30.0, 4.2, false, 0.5, 30.0, true},
    {"NoClockYet", 30.0, NAN, true, 0.05, 30.0, true},
    {"NoInputYet", 30.0, -1.0, true, 0.05, 30.0, true},
    {"CaughtUpAtTarget", 30.0, 30.0, false, 0.2, 30.0, false},
    {"CaughtUpAndPlayingOn", 30.0, 30.4, true, 0.5, 30.4, false},
    {"LandedJustBefore", 30.0, 29.96, true, 0.1, 29.96, false},
    {"PausedDoesNotRunAhead", 30.0, 30.4, false, 0.5, 30.0, true},
    {"BackwardStaleRead", 1.0, 3.5, true, 0.2, 1.0, true},
    {"GivenUpAfterTooLong", 30.0, 12.0, true, 3.5, 12.0, false},
};

class SeekPositionRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SeekPositionRuleTest, AnswersTargetUntilCaughtUp) {
    const RuleCase& c = GetParam();
    SeekPositionRule rule;
    rule.requested(c.target, 100.0);
    EXPECT_DOUBLE_EQ(rule.read(c.engine, c.running, 100.0 + c.waited), c.expected);
    EXPECT_EQ(rule.pending(), c.stillPending);
}

INSTANTIATE_TEST_SUITE_P(Reads, SeekPositionRuleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SeekPositionRule, OnceCaughtUpTheEngineRulesAgain) {
    SeekPositionRule rule;
    rule.requested(10.0, 0.0);
    EXPECT_DOUBLE_EQ(rule.read(10.02, true, 0.1), 10.02);
    // A later reading far from the target (a new file, a loop) is the engine's own.
    EXPECT_DOUBLE_EQ(rule.read(0.5, true, 0.2), 0.5);
    EXPECT_FALSE(rule.pending());
}

TEST(SeekPositionRule, ALaterRequestReplacesThePendingOne) {
    SeekPositionRule rule;
    rule.requested(10.0, 0.0);
    rule.requested(20.0, 0.1);
    EXPECT_DOUBLE_EQ(rule.read(10.0, false, 0.2), 20.0);
}

} // namespace
