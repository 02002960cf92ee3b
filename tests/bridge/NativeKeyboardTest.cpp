// The keyboard controller as a whole: its lifetime as the singleton, and requests arriving from
// several threads while the main queue ticks. Behaviour over time is covered by the scenarios.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nkb/nkb.h>

#include "bridge/NKBNativeKeyboard.h"
#include "platform/Application.h"
#include "platform/ApplicationScope.h"
#include "tests/bridge/NKBNativeKeyboardTestPeer.h"

namespace {

std::atomic<int> textReports{0};

void countTextReport(char* text, int32_t /*start*/, int32_t /*end*/) {
    ++textReports;
    NKBFree(text);
}

void initializeCountingTextReports() {
    NKBInitialize(countTextReport, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr);
}

std::string utf8(const std::u16string& text) {
    return {text.begin(), text.end()};
}

class NativeKeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override { textReports = 0; }

    platform::ApplicationScope scope_;
    platform::MainQueue& queue_ = scope_.application().mainQueue();
};

// The hidden views must lie outside the window (never seen, never touched) and carry the content
// types by which the platform's autofill recognises a field.
TEST_F(NativeKeyboardTest, CreationPlacesSixHiddenViewsOutsideTheWindow) {
    initializeCountingTextReports();
    const auto controller = NKBNativeKeyboard::getInstance();
    auto& window = scope_.application().keyWindow();

    const auto views = NKBNativeKeyboardTestPeer::views(*controller);
    struct Expected {
        const platform::TextInput* view;
        platform::Rect frame;
        std::string contentType;
    };
    const Expected expected[] = {
        {views[0].get(), {-500, 0, 250, 50}, "username"},
        {views[1].get(), {-500, -50, 250, 50}, "password"},
        {views[2].get(), {-500, -100, 250, 50}, "new-password"},
        {views[3].get(), {-500, -150, 250, 50}, "one-time-code"},
        {views[4].get(), {-500, -200, 250, 50}, ""},
        {views[5].get(), {-500, -250, 250, 50}, ""},
    };
    ASSERT_EQ(window.subviews().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const auto& view = *expected[i].view;
        EXPECT_EQ(window.subviews()[i].get(), &view) << "added to the key window in this order";
        const platform::Rect frame = view.frame();
        EXPECT_EQ(frame.x, expected[i].frame.x);
        EXPECT_EQ(frame.y, expected[i].frame.y);
        EXPECT_EQ(frame.width, expected[i].frame.width);
        EXPECT_EQ(frame.height, expected[i].frame.height);
        EXPECT_FALSE(platform::intersects(frame, window.frame()));
        EXPECT_EQ(view.textContentType(), expected[i].contentType);
    }
    EXPECT_EQ(&NKBNativeKeyboardTestPeer::currentView(*controller), views[4].get());
}

// Guards against a replaced controller living on through its views or notification handlers and
// reporting edits made in views it no longer serves.
TEST_F(NativeKeyboardTest, ASecondInitializeLetsTheFirstControllerGo) {
    initializeCountingTextReports();
    std::weak_ptr<NKBNativeKeyboard> first = NKBNativeKeyboard::getInstance();
    const auto oldView = NKBNativeKeyboardTestPeer::views(*first.lock())[4];

    initializeCountingTextReports();
    queue_.runFor(1);

    EXPECT_TRUE(first.expired());
    ASSERT_NE(NKBNativeKeyboardTestPeer::views(*NKBNativeKeyboard::getInstance())[4], oldView);
    ASSERT_TRUE(oldView->becomeFirstResponder());
    oldView->insertText(u"x");
    oldView->deleteBackward();
    EXPECT_EQ(oldView->text(), u"");
    EXPECT_EQ(textReports, 0);
}

// Requests from several engine threads while the main thread ticks: each must be applied exactly
// once and in the order its thread made it. Run under ThreadSanitizer too.
TEST_F(NativeKeyboardTest, RequestsFromSeveralThreadsAreEachAppliedOnceInOrder) {
    initializeCountingTextReports();
    const auto controller = NKBNativeKeyboard::getInstance();

    // Every text the views take, in the order they take it (observed on the main thread).
    std::vector<std::u16string> applied;
    for (const auto& view : NKBNativeKeyboardTestPeer::views(*controller)) {
        view->addTextObserver(
            [&applied](const platform::TextInput& input) { applied.push_back(input.text()); });
    }
    NKBEnableUpdates();

    constexpr int threadCount = 4;
    constexpr int requestsPerThread = 60;
    std::map<int, std::vector<std::u16string>> sent;
    for (int t = 0; t < threadCount; ++t) {
        for (int i = 0; i < requestsPerThread; ++i) {
            const std::string text = "t" + std::to_string(t) + "-" + std::to_string(i);
            sent[t].emplace_back(text.begin(), text.end());
        }
    }

    std::atomic<int> finished{0};
    std::vector<std::thread> engineThreads;
    for (int t = 0; t < threadCount; ++t) {
        engineThreads.emplace_back([&sent, &finished, t] {
            const auto& texts = sent.at(t);
            for (size_t i = 0; i < texts.size(); ++i) {
                const std::string text = utf8(texts[i]);
                if (i % 3 == 0) {
                    NKBShowKeyboard(text.c_str(), 0, 0, "{\"characterLimit\": 10}");
                } else {
                    NKBUpdateTextEdit(text.c_str(), 1, 1);
                }
                if (i % 7 == 6) {
                    NKBHideKeyboard();
                }
            }
            ++finished;
        });
    }
    while (finished < threadCount) {
        queue_.runFor(0.1);
    }
    for (auto& thread : engineThreads) {
        thread.join();
    }
    // Long enough for every wait for the keyboard to end and the last pass to run.
    queue_.runFor(5);

    for (int t = 0; t < threadCount; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        const std::u16string prefix = u"t" + std::u16string(1, char16_t(u'0' + t)) + u"-";
        std::vector<std::u16string> fromThread;
        for (const auto& text : applied) {
            if (text.starts_with(prefix)) {
                fromThread.push_back(text);
            }
        }
        EXPECT_EQ(fromThread, sent.at(t));
    }
    EXPECT_EQ(textReports, 0);
}

}  // namespace
