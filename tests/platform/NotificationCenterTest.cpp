/*
 * Checks that the notification center delivers each post only to the handlers registered for its
 * name, in the order they were added. Handlers are keyed to observers held weakly, so a released
 * observer is skipped and its handler dropped. Handlers may also register observers and post while
 * a post is being delivered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/NotificationCenter.h"

namespace platform {
namespace {

class NotificationCenterTest : public ::testing::Test {
  protected:
    NotificationCenter::Handler record(std::string who) {
        // Records each call as who:name.
        return [this, who](const Notification& notification) {
            calls.push_back(who + ":" + notification.name);
        };
    }

    NotificationCenter center;
    std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, DeliversByNameInTheOrderObserversWereAdded) {
    const auto first = std::make_shared<int>();
    const auto second = std::make_shared<int>();
    // second registers before first, so second is called first.
    center.addObserver(second, "Show", record("second"));
    center.addObserver(first, "Show", record("first"));
    center.addObserver(first, "Hide", record("first"));

    center.post({"Show", Rect{0, 553, 390, 291}});
    // A name with no observers is ignored.
    center.post({"Other", {}});

    EXPECT_EQ(calls, (std::vector<std::string>{"second:Show", "first:Show"}));
}

TEST_F(NotificationCenterTest, ObserverThatHasGoneIsNeverCalled) {
    auto staying = std::make_shared<int>();
    auto leaving = std::make_shared<int>();
    center.addObserver(leaving, "Show", record("leaving"));
    center.addObserver(staying, "Show", record("staying"));

    leaving.reset();
    // This post finds leaving expired, skips it and removes its handler.
    center.post({"Show", {}});

    EXPECT_EQ(calls, (std::vector<std::string>{"staying:Show"}));
    EXPECT_EQ(center.observerCount(), 1U) << "the gone observer's handler is dropped";
}

TEST_F(NotificationCenterTest, ObserverLetGoByAnEarlierHandlerOfTheSamePostIsSkipped) {
    auto first = std::make_shared<int>();
    auto second = std::make_shared<int>();
    center.addObserver(first, "Show", [&](const Notification&) {
        calls.push_back("first");
        // second is released mid-delivery while its handler is still in this post's list, so that
        // handler must be skipped.
        second.reset();
    });
    center.addObserver(second, "Show", record("second"));

    center.post({"Show", {}});

    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(NotificationCenterTest, HandlerMayAddObserversAndPost) {
    const auto observer = std::make_shared<int>();
    center.addObserver(observer, "Outer", [&](const Notification&) {
        calls.push_back("outer");
        center.addObserver(observer, "Outer", record("added"));
        // A nested post is delivered at once, inside the outer handler.
        center.post({"Inner", {}});
    });
    center.addObserver(observer, "Inner", record("inner"));

    center.post({"Outer", {}});
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner:Inner"}))
        << "an observer added during a post hears from the next post on";
}

}  // namespace
}  // namespace platform
