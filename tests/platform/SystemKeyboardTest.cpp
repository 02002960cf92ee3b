/*
 * Checks the simulated system keyboard as inputs in the key window gain and lose focus. An
 * appearance or a hide is scheduled on the main queue after the animation delay. A resign posts
 * will-hide at once, and did-change-frame followed by did-show or did-hide comes when the delay
 * ends. The fixture records every keyboard notification with its queue time and end frame. An
 * attached hardware keyboard keeps the system keyboard down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ApplicationScope.h"
#include "platform/Exception.h"
#include "platform/SystemKeyboard.h"
#include "platform/TextField.h"
#include "platform/TextView.h"

namespace platform {
namespace {

constexpr int64_t ms = 1'000'000;
// Default screen 390 by 844 and keyboard height 291: shown sits on the bottom edge at y 553,
// hidden starts just below at y 844.
constexpr Rect shown{0, 844 - 291, 390, 291};
constexpr Rect hidden{0, 844, 390, 291};

struct Posted {
    int64_t time;
    std::string name;
    std::optional<Rect> frame;
    friend bool operator==(const Posted&, const Posted&) = default;
};

void PrintTo(const Posted& posted, std::ostream* out) {
    *out << posted.name << "@" << posted.time / ms << "ms";
    if (posted.frame) {
        *out << " (" << posted.frame->x << ", " << posted.frame->y << ", " << posted.frame->width
             << ", " << posted.frame->height << ")";
    }
}

// Will-hide and did-hide carry the hidden frame and did-show the shown one; did-change-frame takes
// whichever frame it ends at.
Posted willHide(int64_t time) {
    return {time, std::string(keyboardWillHideNotification), hidden};
}
Posted didChangeFrame(int64_t time, Rect frame) {
    return {time, std::string(keyboardDidChangeFrameNotification), frame};
}
Posted didShow(int64_t time) {
    return {time, std::string(keyboardDidShowNotification), shown};
}
Posted didHide(int64_t time) {
    return {time, std::string(keyboardDidHideNotification), hidden};
}

// Two inputs in the key window and a record of every keyboard notification, with its virtual
// time.
class SystemKeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const std::string_view name :
             {keyboardWillHideNotification, keyboardDidHideNotification,
              keyboardDidShowNotification, keyboardDidChangeFrameNotification}) {
            application.notificationCenter().addObserver(
                observer, std::string(name), [this](const Notification& notification) {
                    posted.push_back({application.mainQueue().now(), notification.name,
                                      notification.keyboardFrameEnd});
                });
        }
        application.keyWindow().addSubview(field);
        application.keyWindow().addSubview(view);
    }

    void run(double seconds) { application.mainQueue().runFor(seconds); }
    SystemKeyboard::State state() const { return application.keyboard().state(); }

    // The keyboard fully up at 1 s with nothing recorded.
    void showAndSettle() {
        field->becomeFirstResponder();
        run(1);
        ASSERT_EQ(state(), SystemKeyboard::State::Shown);
        // Clears the show's notifications so a test sees only what follows.
        posted.clear();
    }

    ApplicationScope scope;
    Application& application = scope.application();
    std::shared_ptr<int> observer = std::make_shared<int>();
    // Both inputs lie outside the window's area.
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect{-500, 0, 250, 50});
    std::shared_ptr<TextView> view = std::make_shared<TextView>(Rect{-500, -50, 250, 50});
    std::vector<Posted> posted;
};

TEST_F(SystemKeyboardTest, AppearsAfterTheDelayWhenAnInputTakesTheFocus) {
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(state(), SystemKeyboard::State::Appearing);

    // One nanosecond before the default 250 ms delay, nothing has been posted yet.
    application.mainQueue().runUntil(250 * ms - 1);
    EXPECT_TRUE(posted.empty());
    run(1);

    EXPECT_EQ(posted, (std::vector<Posted>{didChangeFrame(250 * ms, shown), didShow(250 * ms)}));
    EXPECT_EQ(state(), SystemKeyboard::State::Shown);
}

TEST_F(SystemKeyboardTest, ResignAnnouncesTheHideAtOnceAndHidesAfterTheDelay) {
    showAndSettle();

    // The resign posts will-hide synchronously at 1000 ms, where showAndSettle left the clock.
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(posted, (std::vector<Posted>{willHide(1000 * ms)})) << "inside the resign call";
    EXPECT_EQ(state(), SystemKeyboard::State::Hiding);
    run(1);

    EXPECT_EQ(posted, (std::vector<Posted>{willHide(1000 * ms), didChangeFrame(1250 * ms, hidden),
                                           didHide(1250 * ms)}));
    EXPECT_EQ(state(), SystemKeyboard::State::Hidden);
    EXPECT_FALSE(field->resignFirstResponder()) << "no longer the first responder";
}

TEST_F(SystemKeyboardTest, ResignDuringTheAppearanceCancelsItButStillAnnouncesTheHide) {
    field->becomeFirstResponder();
    run(0.1);
    // 100 ms into a 250 ms appearance: the state drops straight to Hidden, yet will-hide is still
    // posted.
    field->resignFirstResponder();
    EXPECT_EQ(state(), SystemKeyboard::State::Hidden);
    EXPECT_EQ(posted, (std::vector<Posted>{willHide(100 * ms)}));

    // A later focus starts a fresh appearance with a time of its own.
    run(0.1);
    // At 200 ms. The cancelled appearance still finishes its hide at 100 + 250 = 350 ms, and this
    // new focus shows at 200 + 250 = 450 ms.
    field->becomeFirstResponder();
    run(1);

    EXPECT_EQ(posted, (std::vector<Posted>{willHide(100 * ms), didChangeFrame(350 * ms, hidden),
                                           didHide(350 * ms), didChangeFrame(450 * ms, shown),
                                           didShow(450 * ms)}));
    EXPECT_EQ(state(), SystemKeyboard::State::Shown);
}

TEST_F(SystemKeyboardTest, CancelledAppearanceNeverShows) {
    field->becomeFirstResponder();
    // A resign at time 0, before any run, completes its hide at 250 ms.
    field->resignFirstResponder();
    run(1);
    EXPECT_EQ(posted, (std::vector<Posted>{willHide(0), didChangeFrame(250 * ms, hidden),
                                           didHide(250 * ms)}));
    EXPECT_EQ(state(), SystemKeyboard::State::Hidden);
}

TEST_F(SystemKeyboardTest, FocusWhileHidingCancelsTheHide) {
    showAndSettle();
    field->resignFirstResponder();
    run(0.1);
    // At 1100 ms another input takes the focus and cancels the hide; the state returns straight to
    // Shown.
    view->becomeFirstResponder();
    EXPECT_EQ(state(), SystemKeyboard::State::Shown);
    run(1);
    EXPECT_EQ(posted, (std::vector<Posted>{willHide(1000 * ms)}))
        << "nothing more is posted for a cancelled hide";
}

TEST_F(SystemKeyboardTest, FocusPassingBetweenInputsKeepsTheKeyboard) {
    showAndSettle();
    // Moving the focus between inputs while the keyboard is shown posts nothing.
    EXPECT_TRUE(view->becomeFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_TRUE(view->isFirstResponder());
    run(1);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(state(), SystemKeyboard::State::Shown);

    // During an appearance the appearance keeps its time.
    view->resignFirstResponder();
    run(1);
    posted.clear();
    field->becomeFirstResponder();
    run(0.1);
    // The focus moves twice at 3100 ms during the appearance that started at 3000 ms, and the
    // keyboard still shows at 3000 + 250 = 3250 ms.
    view->becomeFirstResponder();
    field->becomeFirstResponder();
    run(1);
    EXPECT_EQ(posted, (std::vector<Posted>{didChangeFrame(3250 * ms, shown), didShow(3250 * ms)}));
}

TEST_F(SystemKeyboardTest, RefocusAndReloadChangeNothing) {
    field->becomeFirstResponder();
    run(0.1);
    // Focusing the input that already has the focus returns true and does not restart the
    // appearance, so it still shows at 250 ms.
    EXPECT_TRUE(field->becomeFirstResponder());
    field->reloadInputViews();
    run(1);
    EXPECT_EQ(posted, (std::vector<Posted>{didChangeFrame(250 * ms, shown), didShow(250 * ms)}));

    posted.clear();
    field->becomeFirstResponder();
    // Once the keyboard is shown, a refocus and a reload post nothing.
    field->reloadInputViews();
    run(1);
    EXPECT_TRUE(posted.empty());
}

TEST_F(SystemKeyboardTest, AttachingAHardwareKeyboardActsAsAResign) {
    showAndSettle();
    HardwareKeyboard& hardware = application.hardwareKeyboard();

    // Attaching posts will-hide at once, like a resign, but leaves the focus with the input.
    hardware.attach();
    EXPECT_EQ(posted, (std::vector<Posted>{willHide(1000 * ms)}));
    run(1);
    EXPECT_EQ(state(), SystemKeyboard::State::Hidden);
    EXPECT_TRUE(field->isFirstResponder()) << "the input keeps the focus";

    // While it is attached a focus brings no keyboard up.
    posted.clear();
    // Focus changes while the hardware keyboard is attached post nothing.
    view->becomeFirstResponder();
    view->resignFirstResponder();
    field->becomeFirstResponder();
    run(1);
    EXPECT_TRUE(posted.empty());

    // Detaching it acts as a focus.
    hardware.detach();
    // Detaching at 3000 ms with the field focused starts an appearance that shows at 3250 ms.
    EXPECT_EQ(state(), SystemKeyboard::State::Appearing);
    run(1);
    EXPECT_EQ(posted, (std::vector<Posted>{didChangeFrame(3250 * ms, shown), didShow(3250 * ms)}));
}

TEST_F(SystemKeyboardTest, DetachingWithoutAFocusedInputBringsNoKeyboard) {
    HardwareKeyboard& hardware = application.hardwareKeyboard();
    hardware.attach();
    // No input has the focus, so detaching starts nothing.
    hardware.detach();
    run(1);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(state(), SystemKeyboard::State::Hidden);
}

TEST_F(SystemKeyboardTest, FramesFollowTheHeightAndDelay) {
    SystemKeyboard& keyboard = application.keyboard();
    // Height 216 on the 844-high screen gives y = 844 - 216 = 628, and the 0.5 s delay puts both
    // posts at 500 ms.
    keyboard.setHeight(216);
    keyboard.setAnimationDelay(0.5);
    field->becomeFirstResponder();
    run(1);
    EXPECT_EQ(posted, (std::vector<Posted>{didChangeFrame(500 * ms, Rect{0, 628, 390, 216}),
                                           {500 * ms, std::string(keyboardDidShowNotification),
                                            Rect{0, 628, 390, 216}}}));
}

TEST(HardwareKeyboardTest, QueryAnswersAttachmentUnlessUnavailableOrFailing) {
    ApplicationScope scope;
    HardwareKeyboard& hardware = scope.application().hardwareKeyboard();
    // queryAttached gives a value while the query is available and nullopt when it is not. Once
    // set to fail it throws, even while still marked unavailable.
    EXPECT_EQ(hardware.queryAttached(), false);
    hardware.attach();
    EXPECT_EQ(hardware.queryAttached(), true);
    hardware.setQueryAvailable(false);
    EXPECT_EQ(hardware.queryAttached(), std::nullopt);
    hardware.setQueryFails(true);
    EXPECT_THROW((void)hardware.queryAttached(), Exception);
}

}  // namespace
}  // namespace platform
