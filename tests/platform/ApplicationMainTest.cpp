/*
 * Checks that applicationMain installs a fresh shared application for the run and passes argc and
 * argv to the delegate. It picks the queue's clock through the delegate and runs the main queue
 * until a task stops it. It then calls the termination hook and returns the delegate's exit
 * status. Afterwards the application that was shared before is shared again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/ApplicationMain.h"
#include "platform/ApplicationScope.h"

namespace {

using platform::Application;
using platform::MainQueue;

// Records what applicationMain tells it; its launch posts a task that stops the queue after a
// virtual second.
class RecordingDelegate : public platform::ApplicationDelegate {
  public:
    // Uses the virtual clock only when the first argument after the program is exactly --virtual;
    // with argc 1, argv[1] is never read.
    MainQueue::ClockKind clockKind(int argc, char** argv) const override {
        return argc > 1 && std::string(argv[1]) == "--virtual" ? MainQueue::ClockKind::Virtual
                                                               : MainQueue::ClockKind::Real;
    }

    void applicationDidFinishLaunching(Application& application, int argc, char** argv) override {
        launched = &application;
        wasShared = &Application::shared() == &application;
        arguments.assign(argv, argv + argc);
        // Reads the slot at argc so the test can check that argv stays null-terminated.
        argvEnd = argv[argc];
        clock = application.mainQueue().clockKind();
        MainQueue& queue = application.mainQueue();
        // Due one virtual second (1'000'000'000 ns) after launch, so stoppedAt must read exactly
        // that on the virtual clock.
        queue.post(
            [&queue, this] {
                stoppedAt = queue.now();
                queue.stop();
            },
            1'000'000'000);
        // Never runs: the queue has stopped by then.
        queue.post([this] { lateTaskRan = true; }, 2'000'000'000);
    }

    void applicationWillTerminate(Application& application) override {
        // True only when termination receives the same application that was launched.
        terminated = &application == launched;
    }

    // Not 0, so the expected return value can only come from this delegate.
    int exitStatus() const override { return 7; }

    Application* launched = nullptr;
    bool wasShared = false;
    std::vector<std::string> arguments;
    const char* argvEnd = "not read";
    MainQueue::ClockKind clock = MainQueue::ClockKind::Real;
    int64_t stoppedAt = -1;
    bool lateTaskRan = false;
    bool terminated = false;
};

TEST(ApplicationMain, RunsTheDelegatesApplicationUntilItsQueueStops) {
    platform::ApplicationScope outer;
    std::string program = "host";
    std::string flag = "--virtual";
    std::string empty;
    // Three arguments, one of them empty, followed by the null slot that argv[argc] must be.
    char* argv[] = {program.data(), flag.data(), empty.data(), nullptr};
    RecordingDelegate delegate;

    EXPECT_EQ(platform::applicationMain(3, argv, delegate), 7);

    EXPECT_TRUE(delegate.wasShared);
    // The run uses an application of its own, not the one the outer scope installed.
    EXPECT_NE(delegate.launched, &outer.application());
    EXPECT_EQ(delegate.arguments, (std::vector<std::string>{"host", "--virtual", ""}));
    EXPECT_EQ(delegate.argvEnd, nullptr);
    EXPECT_EQ(delegate.clock, MainQueue::ClockKind::Virtual);
    EXPECT_EQ(delegate.stoppedAt, 1'000'000'000);
    EXPECT_FALSE(delegate.lateTaskRan);
    EXPECT_TRUE(delegate.terminated);
    // The application it replaced is the shared one again.
    EXPECT_EQ(&Application::shared(), &outer.application());
}

// The launch may end the application at once; on the real clock the run must then return
// without waiting.
TEST(ApplicationMain, AStopDuringTheLaunchEndsTheRunAtOnce) {
    // Overrides only the launch, so clockKind and exitStatus keep their defaults: the real clock
    // and 0, as the checks below show.
    struct StopAtOnce : platform::ApplicationDelegate {
        void applicationDidFinishLaunching(Application& application, int, char**) override {
            application.mainQueue().post([this] { taskRan = true; });
            // Stops before the queue has ever run, so the task just posted must never run.
            application.mainQueue().stop();
            clock = application.mainQueue().clockKind();
        }
        bool taskRan = false;
        MainQueue::ClockKind clock = MainQueue::ClockKind::Virtual;
    } delegate;
    std::string program = "host";
    char* argv[] = {program.data(), nullptr};

    EXPECT_EQ(platform::applicationMain(1, argv, delegate), 0);
    EXPECT_EQ(delegate.clock, MainQueue::ClockKind::Real);
    EXPECT_FALSE(delegate.taskRan);
}

}  // namespace
