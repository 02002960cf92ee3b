/*
 * Simulates the on-screen keyboard's animation as a state machine of Hidden, Appearing, Shown and
 * Hiding, driven by focus. A transition posts a main-queue task that, after delayNanoseconds,
 * completes it and sends the did-change-frame and did-show or did-hide notifications. Each
 * transition bumps generation_, and a pending completion whose captured generation no longer
 * matches returns without effect, so a later transition cancels it. A focus while a hardware
 * keyboard is attached changes nothing.
 */
#include "platform/SystemKeyboard.h"

#include <cmath>
#include <string>

#include "platform/Application.h"

namespace platform {

int64_t SystemKeyboard::delayNanoseconds() const {
    // Converts seconds to nanoseconds, rounded: a delay of 0.25 gives 250000000.
    const double nanoseconds = std::round(animationDelay_ * 1e9);
    // Below 0 and NaN count as 0; MainQueue holds a far due time at the clock's end.
    if (!(nanoseconds > 0)) {
        return 0;
    }
    // 9.2e18 lies just under INT64_MAX (about 9.22e18), so the cast never overflows; longer delays
    // saturate.
    return nanoseconds >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(nanoseconds);
}

void SystemKeyboard::inputTookFocus() {
    if (application_.hardwareKeyboard().isAttached()) {
        return;
    }
    switch (state_) {
        case State::Hidden: {
            state_ = State::Appearing;
            const uint64_t appearance = ++generation_;
            application_.mainQueue().post(
                [this, appearance] {
                    if (generation_ != appearance) {
                        return;
                    }
                    state_ = State::Shown;
                    const Rect frame = shownFrame();
                    post(keyboardDidChangeFrameNotification, frame);
                    post(keyboardDidShowNotification, frame);
                },
                delayNanoseconds());
            break;
        }
        case State::Hiding:
            // Cancels the pending hide; the keyboard never left, so no show is announced again.
            ++generation_;
            state_ = State::Shown;
            break;
        case State::Appearing:
        case State::Shown:
            break;
    }
}

void SystemKeyboard::inputResigned() {
    switch (state_) {
        case State::Shown: {
            state_ = State::Hiding;
            const uint64_t hide = ++generation_;
            // The will-hide notification goes out at once; the did notifications come after the
            // delay.
            post(keyboardWillHideNotification, hiddenFrame());
            application_.mainQueue().post(
                [this, hide] {
                    if (generation_ != hide) {
                        return;
                    }
                    state_ = State::Hidden;
                    const Rect frame = hiddenFrame();
                    post(keyboardDidChangeFrameNotification, frame);
                    post(keyboardDidHideNotification, frame);
                },
                delayNanoseconds());
            break;
        }
        case State::Appearing:
            // The keyboard never came up, yet the hide is announced as for a shown one. These
            // notifications belong to no state and are not cancelled by a later focus.
            ++generation_;
            state_ = State::Hidden;
            post(keyboardWillHideNotification, hiddenFrame());
            application_.mainQueue().post(
                [this] {
                    const Rect frame = hiddenFrame();
                    post(keyboardDidChangeFrameNotification, frame);
                    post(keyboardDidHideNotification, frame);
                },
                delayNanoseconds());
            break;
        case State::Hidden:
        case State::Hiding:
            break;
    }
}

}  // namespace platform
