/*
 * Checks a default-made main queue, whose exact times here show a virtual clock. Tasks are held
 * until a run and then run by due time, in post order at equal times. Tasks posted by tasks join
 * the same run. The clock only moves forward and is held at INT64_MAX. A throwing task ends the
 * run, and the thread that last ran the queue counts as its main thread. One test uses the real
 * clock to check run and stop across threads.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/MainQueue.h"

namespace platform {
namespace {

// Nanoseconds per millisecond: delays and times are in nanoseconds, while runFor takes seconds.
constexpr int64_t ms = 1'000'000;

// Records which task ran at what virtual time.
struct Ran {
    std::string name;
    int64_t time;
    friend bool operator==(const Ran&, const Ran&) = default;
};

void PrintTo(const Ran& run, std::ostream* out) {
    *out << run.name << "@" << run.time;
}

class MainQueueTest : public ::testing::Test {
  protected:
    // Records the name with the queue time at which the task actually runs, not the time it was
    // posted.
    MainQueue::Task record(std::string name) {
        return [this, name] { runs.push_back({name, queue.now()}); };
    }

    MainQueue queue;
    std::vector<Ran> runs;
};

TEST_F(MainQueueTest, PostNeverRunsInsideTheCall) {
    queue.post(record("a"));
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(queue.pendingCount(), 1U);
    // A zero-length run still runs the tasks already due at the current time.
    queue.runFor(0);
    EXPECT_EQ(runs, (std::vector<Ran>{{"a", 0}}));
}

TEST_F(MainQueueTest, TasksRunInTimeOrderAndFirstInFirstOutAtTheSameTime) {
    queue.post(record("late"), 30 * ms);
    queue.post(record("first at 10"), 10 * ms);
    queue.post(record("now"), 0);
    queue.post(record("second at 10"), 10 * ms);
    // A negative delay is treated as 0, so this task runs right after "now", in post order.
    queue.post(record("negative delay counts as 0"), -5 * ms);
    queue.post(record("third at 10"), 10 * ms);

    // 0.02 s is 20 ms, so the task due at 30 ms stays pending.
    queue.runFor(0.02);

    EXPECT_EQ(runs, (std::vector<Ran>{{"now", 0},
                                      {"negative delay counts as 0", 0},
                                      {"first at 10", 10 * ms},
                                      {"second at 10", 10 * ms},
                                      {"third at 10", 10 * ms}}));
    EXPECT_EQ(queue.now(), 20 * ms) << "the clock ends at the end of the run";
    EXPECT_EQ(queue.pendingCount(), 1U) << "the task due after the run waits";
}

TEST_F(MainQueueTest, TasksPostedByTasksRunInTimeOrderWithinOneRun) {
    queue.post(
        [this] {
            runs.push_back({"parent", queue.now()});
            // Delays count from the parent's run time of 10 ms, so the children are due at 15, 10
            // and 110 ms.
            queue.post(record("child +5"), 5 * ms);
            queue.post(record("child +0"), 0);
            queue.post(record("child beyond the run"), 100 * ms);
        },
        10 * ms);
    queue.post(record("queued at 12"), 12 * ms);
    queue.post(record("queued at 10"), 10 * ms);

    queue.runFor(0.05);

    // A child due at the parent's own time runs after the tasks already due then.
    EXPECT_EQ(runs, (std::vector<Ran>{{"parent", 10 * ms},
                                      {"queued at 10", 10 * ms},
                                      {"child +0", 10 * ms},
                                      {"queued at 12", 12 * ms},
                                      {"child +5", 15 * ms}}));
    EXPECT_EQ(queue.pendingCount(), 1U);
    // One more second carries the clock past 110 ms, so the last child runs.
    queue.runFor(1);
    EXPECT_EQ(runs.back(), (Ran{"child beyond the run", 110 * ms}));
}

TEST_F(MainQueueTest, ClockMovesOnlyWhileRunAndNeverBack) {
    EXPECT_EQ(queue.now(), 0);
    queue.runUntil(40 * ms);
    // An earlier target does nothing, because the clock never goes back.
    queue.runUntil(10 * ms);
    EXPECT_EQ(queue.now(), 40 * ms);
    queue.runFor(-1);
    EXPECT_EQ(queue.now(), 40 * ms);
    queue.runFor(0.0000000014);  // rounds to 1 ns
    EXPECT_EQ(queue.now(), 40 * ms + 1);
    // uptime is now() in seconds: 40'000'001 ns is 0.040000001 s.
    EXPECT_DOUBLE_EQ(queue.uptime(), 0.040000001);
}

TEST_F(MainQueueTest, HugeDelaysAreHeldAtTheEndOfTheClock) {
    queue.runUntil(5);
    // The clock is at 5 ns, so 5 + INT64_MAX would overflow. The due time is held at INT64_MAX
    // instead, and the 1e300 s run, far past the int64 range, stops there too.
    queue.post(record("far"), INT64_MAX);
    queue.runFor(1e300);
    EXPECT_EQ(runs, (std::vector<Ran>{{"far", INT64_MAX}}));
}

TEST_F(MainQueueTest, TaskPostedFromAnotherThreadRunsOnTheMainThread) {
    // Moves the clock to 1 s first, so the expected 1005 ms shows that the delay counts from the
    // clock at the time of the post.
    queue.runFor(1);
    std::thread::id ranOn;
    bool sawMainThread = false;
    std::thread poster([&] {
        EXPECT_FALSE(queue.isMainThread());
        queue.post(
            [&] {
                ranOn = std::this_thread::get_id();
                sawMainThread = queue.isMainThread();
                runs.push_back({"posted", queue.now()});
            },
            5 * ms);
    });
    poster.join();
    // A post from another thread runs nothing; the task waits for the next run on this thread.
    EXPECT_TRUE(runs.empty());
    queue.runFor(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(sawMainThread);
    EXPECT_EQ(runs, (std::vector<Ran>{{"posted", 1005 * ms}}))
        << "due at the virtual time of the post plus its delay";
}

TEST_F(MainQueueTest, MainThreadIsTheThreadThatRanTheQueue) {
    EXPECT_TRUE(queue.isMainThread()) << "before any run: the creating thread";
    std::thread runner([&] { queue.runFor(0); });
    runner.join();
    // The runner thread ran the queue last, so this thread is no longer the main one.
    EXPECT_FALSE(queue.isMainThread());
}

TEST_F(MainQueueTest, ThrowingTaskEndsTheRunAndLeavesTheQueueUsable) {
    queue.post([] { throw std::runtime_error("task failed"); }, 1 * ms);
    queue.post(record("after"), 2 * ms);
    // The exception leaves runFor with the clock at the failing task's time, and the later task
    // stays queued.
    EXPECT_THROW(queue.runFor(1), std::runtime_error);
    EXPECT_EQ(queue.now(), 1 * ms);
    queue.runFor(1);
    EXPECT_EQ(runs, (std::vector<Ran>{{"after", 2 * ms}}));
}

TEST_F(MainQueueTest, LazyTasksTakeTheirTurnAsAnyOtherOnTheSimulatedPhone) {
    queue.post(record("a"), 10 * ms);
    // On this queue a lazy task runs at its due time in post order, here between a and b.
    const uint64_t lazy = queue.postLazily(record("lazy"), 10 * ms);
    queue.post(record("b"), 10 * ms);
    queue.postLazily(record("lazy later"), 20 * ms);

    queue.runFor(0.05);
    // The lazy task has already run, so hurrying its id has no effect.
    queue.hurry(lazy);  // after its run: nothing

    EXPECT_EQ(runs,
              (std::vector<Ran>{
                  {"a", 10 * ms}, {"lazy", 10 * ms}, {"b", 10 * ms}, {"lazy later", 20 * ms}}));
    EXPECT_EQ(queue.pendingCount(), 0U);
}

TEST_F(MainQueueTest, InsideTaskOnlyWhileOneOfItsTasksRuns) {
    std::vector<bool> inside;
    queue.post([&] {
        inside.push_back(queue.insideTask());
        queue.post([&] { inside.push_back(queue.insideTask()); });
        // A task that runs the queue on: still inside once the inner run is over.
        queue.runFor(0);
        inside.push_back(queue.insideTask());
    });
    EXPECT_FALSE(queue.insideTask());
    queue.runFor(0);
    EXPECT_FALSE(queue.insideTask());
    EXPECT_EQ(inside, (std::vector<bool>{true, true, true}));
    bool fromAnotherThread = true;
    // insideTask is false on another thread, even while a task is running on the main thread.
    queue.post([&] { std::thread([&] { fromAnotherThread = queue.insideTask(); }).join(); });
    queue.runFor(0);
    EXPECT_FALSE(fromAnotherThread);
}

TEST_F(MainQueueTest, EmptyTaskIsDropped) {
    // An empty std::function is not queued.
    queue.post(MainQueue::Task{});
    EXPECT_EQ(queue.pendingCount(), 0U);
}

TEST_F(MainQueueTest, VirtualRunJumpsToEachTaskUntilStopped) {
    queue.post(record("a"), 2000 * ms);
    queue.post(
        [this] {
            runs.push_back({"stop", queue.now()});
            queue.stop();
        },
        5000 * ms);
    queue.post(record("after the stop"), 6000 * ms);
    // On the virtual clock, run() jumps straight to each due task until one calls stop, so the 6 s
    // task stays pending.
    queue.run();
    EXPECT_EQ(runs, (std::vector<Ran>{{"a", 2000 * ms}, {"stop", 5000 * ms}}));
    EXPECT_EQ(queue.pendingCount(), 1U);
}

TEST(RealClockMainQueueTest, RunServesTasksUntilStopped) {
    MainQueue queue(MainQueue::ClockKind::Real);
    int runs = 0;
    // The real-clock run serves both tasks, and the second one stops it.
    queue.post([&] { ++runs; });
    queue.post([&] {
        ++runs;
        queue.stop();
    });
    queue.run();
    EXPECT_EQ(runs, 2);

    // A stop from another thread, whether it comes before or during the run, ends it.
    std::thread stopper([&] { queue.stop(); });
    queue.run();
    stopper.join();

    const int64_t before = queue.now();
    EXPECT_GT(before, 0);
    // On the real clock now() is already at or past this target, so runUntil returns without
    // running the clock back.
    queue.runUntil(before);
    EXPECT_GE(queue.now(), before);
}

}  // namespace
}  // namespace platform
