// The switch of the update loop and the hardware-keyboard poll: at most one task is ever
// scheduled, and a disabled loop runs on until idle.
#include <gtest/gtest.h>

#include "bridge/NKBLoopSwitch.h"

namespace {

// Guards against a second task being scheduled, which would tick twice as often.
TEST(LoopSwitch, EnablingTwiceSchedulesOneTask) {
    NKBLoopSwitch loop;
    EXPECT_TRUE(loop.enable());
    EXPECT_FALSE(loop.enable());
}

TEST(LoopSwitch, EnablingAStoppingLoopKeepsItsTask) {
    NKBLoopSwitch loop;
    ASSERT_TRUE(loop.enable());
    loop.disable();
    EXPECT_FALSE(loop.enable()) << "the scheduled task goes on; a second one must not start";
    EXPECT_TRUE(loop.runAgain(true)) << "re-enabled before the task ran: the loop keeps running";
}

TEST(LoopSwitch, ADisabledLoopRunsUntilIdleThenStops) {
    NKBLoopSwitch loop;
    ASSERT_TRUE(loop.enable());
    EXPECT_TRUE(loop.runAgain(true)) << "enabled loops never stop";
    loop.disable();
    EXPECT_TRUE(loop.runAgain(false)) << "busy: runs on";
    EXPECT_FALSE(loop.runAgain(true)) << "idle: stops";
    EXPECT_FALSE(loop.cancelWhenDone());
    EXPECT_TRUE(loop.enable()) << "a stopped loop needs a new task";
}

TEST(LoopSwitch, DisablingAStoppedLoopChangesNothing) {
    NKBLoopSwitch loop;
    loop.disable();
    EXPECT_FALSE(loop.cancelWhenDone());
    EXPECT_TRUE(loop.enable());
}

}  // namespace
