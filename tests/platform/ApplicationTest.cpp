/*
 * Checks that application scopes nest like a stack over the process-wide shared application. It
 * also checks that the key window and the keyboard follow the screen size, and that tasks still
 * pending are released along with the application.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/Application.h"
#include "platform/ApplicationScope.h"

namespace platform {
namespace {

TEST(ApplicationTest, ScopesInstallAndRestoreTheSharedApplication) {
    Application& outside = Application::shared();
    EXPECT_EQ(outside.mainQueue().clockKind(), MainQueue::ClockKind::Real);
    {
        ApplicationScope outer;
        EXPECT_EQ(&Application::shared(), &outer.application());
        {
            ApplicationScope inner;
            EXPECT_EQ(&Application::shared(), &inner.application());
            Application* seenByAnotherThread = nullptr;
            // A second thread sees the same application, so the shared one is not kept per thread.
            std::thread([&] { seenByAnotherThread = &Application::shared(); }).join();
            EXPECT_EQ(seenByAnotherThread, &inner.application());
        }
        EXPECT_EQ(&Application::shared(), &outer.application());
    }
    EXPECT_EQ(&Application::shared(), &outside);
}

TEST(ApplicationTest, KeyWindowCoversTheScreen) {
    ApplicationScope scope;
    Application& application = scope.application();
    EXPECT_EQ(application.keyWindow().frame(), (Rect{0, 0, 390, 844}));

    application.screen().setSize({1024, 1366});
    EXPECT_EQ(application.keyWindow().frame(), (Rect{0, 0, 1024, 1366}));
    // The shown keyboard is 291 high and sits on the bottom edge: y = 1366 - 291 = 1075.
    EXPECT_EQ(application.keyboard().shownFrame(), (Rect{0, 1366 - 291, 1024, 291}));
}

TEST(ApplicationTest, PendingTasksAreLetGoWithTheApplication) {
    const auto captured = std::make_shared<int>();
    {
        ApplicationScope scope;
        scope.application().mainQueue().post([captured] {}, 1'000'000'000);
        // Two owners: this test, and the copy captured by the pending task.
        EXPECT_EQ(captured.use_count(), 2);
    }
    EXPECT_EQ(captured.use_count(), 1);
}

}  // namespace
}  // namespace platform
