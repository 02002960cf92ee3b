/*
 * Checks NKBUtil::runOnMainThread against the main queue of a fresh ApplicationScope. A task never
 * runs inline, even with zero delay. It comes due after its delay in seconds, converted to
 * nanoseconds in single precision, with negative and NaN delays treated as zero. A task posted
 * from another thread runs on the thread that drives the queue, and an infinite delay leaves the
 * task pending. Time moves only when queue.runFor is called, with seconds, while queue.now reads
 * nanoseconds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "platform/ApplicationScope.h"
#include "util/NKBUtil.h"

namespace {

class RunOnMainThreadTest : public ::testing::Test {
  protected:
    // Each test gets its own scope and queue. queue is bound from scope, so scope must stay
    // declared first: members are initialised in declaration order.
    platform::ApplicationScope scope;
    platform::MainQueue& queue = scope.application().mainQueue();
};

TEST_F(RunOnMainThreadTest, ZeroDelayReturnsBeforeTheTaskRuns) {
    bool ran = false;
    NKBUtil::runOnMainThread([&] { ran = true; }, 0);
    EXPECT_FALSE(ran);
    queue.runFor(0);
    EXPECT_TRUE(ran);
}

// Negative and NaN delays run at the current time. The 1.7f row tells a single-precision product
// apart from a double-precision one.
TEST_F(RunOnMainThreadTest, TaskRunsAtTheDelayComputedInSinglePrecision) {
    const struct {
        float delay;
        int64_t nanoseconds;
    } cases[] = {
        {0.1f, 100'000'000},
        {3.0f, 3'000'000'000},
        // 1.7f × 1e9 is 1700000047.7 in double precision but 1.7e9 in single precision.
        {1.7f, 1'700'000'000},
        {-1.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        const int64_t start = queue.now();
        int64_t ranAt = -1;
        NKBUtil::runOnMainThread([&] { ranAt = queue.now(); }, c.delay);
        // Running the queue for 10 seconds passes every finite delay in the table (the largest is
        // 3 s), so each task has run before its offset is checked.
        queue.runFor(10);
        EXPECT_EQ(ranAt - start, c.nanoseconds);
    }
}

TEST_F(RunOnMainThreadTest, TaskFromAnotherThreadRunsOnTheMainThread) {
    std::thread::id ranOn;
    // join makes sure the post has finished before the main thread starts running the queue.
    std::thread([&] {
        NKBUtil::runOnMainThread([&] { ranOn = std::this_thread::get_id(); }, 0.5f);
    }).join();
    queue.runFor(0.4);
    // A default-constructed thread id means the task has not run yet at 0.4 s; it is due at 0.5 s.
    EXPECT_EQ(ranOn, std::thread::id());
    queue.runFor(0.2);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunOnMainThreadTest, InfiniteDelayNeverComesDue) {
    bool ran = false;
    NKBUtil::runOnMainThread([&] { ran = true; }, std::numeric_limits<float>::infinity());
    // Even after 1e6 seconds the task is not due, and pendingCount shows it was queued rather than
    // dropped.
    queue.runFor(1e6);
    EXPECT_FALSE(ran);
    EXPECT_EQ(queue.pendingCount(), 1U);
}

}  // namespace
