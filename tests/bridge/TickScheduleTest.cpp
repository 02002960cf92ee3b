#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "bridge/NKBTickSchedule.h"
#include "platform/MainQueue.h"

namespace {

constexpr int64_t ms = 1'000'000;

// The schedule under test runs a plain function: it reaches the test through these.
platform::MainQueue* queue = nullptr;
NKBTickSchedule* schedule = nullptr;
std::vector<int64_t> runTimes;
// Whether each run says it is idle, in turn (then not idle).
std::vector<bool> idleRuns;

void run() {
    runTimes.push_back(queue->now());
    const bool idle = runTimes.size() <= idleRuns.size() && idleRuns[runTimes.size() - 1];
    schedule->next(idle);
}

class TickScheduleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        queue = &mainQueue;
        runTimes.clear();
        idleRuns.clear();
    }
    void TearDown() override {
        queue = nullptr;
        schedule = nullptr;
    }

    platform::MainQueue mainQueue;
};

TEST_F(TickScheduleTest, RunsKeepToTheGridOfTheFirstIdleOrNot) {
    NKBTickSchedule ticks(mainQueue, 100 * ms, run);
    schedule = &ticks;
    idleRuns = {false, true, true, false, true};
    mainQueue.runFor(0.05);
    ticks.start();
    mainQueue.runFor(0.35);
    // A hurry between runs changes no time on the simulated phone, nor one from another thread.
    ticks.hurry();
    std::thread([&] { ticks.hurry(); }).join();
    mainQueue.runFor(0.2);

    EXPECT_EQ(runTimes,
              (std::vector<int64_t>{50 * ms, 150 * ms, 250 * ms, 350 * ms, 450 * ms, 550 * ms}));
}

TEST_F(TickScheduleTest, ATakenOverScheduleGoesOnWithTheSameGrid) {
    NKBTickSchedule first(mainQueue, 100 * ms, run);
    schedule = &first;
    idleRuns = {true, true, true, true};
    first.start();
    mainQueue.runFor(0.15);
    NKBTickSchedule second(mainQueue, 100 * ms, run);
    second.takeOver(first);
    schedule = &second;
    second.hurry();
    mainQueue.runFor(0.2);

    EXPECT_EQ(runTimes, (std::vector<int64_t>{0, 100 * ms, 200 * ms, 300 * ms}));
    EXPECT_EQ(mainQueue.pendingCount(), 1U) << "one task for the loop, not two";
}

}  // namespace
