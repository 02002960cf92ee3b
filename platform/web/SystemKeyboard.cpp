// The on-screen keyboard of the web platform: the browser brings it up and takes it away; its
// geometry reports become the keyboard notifications.
#include "platform/SystemKeyboard.h"

#include <string>

#include "platform/Application.h"

extern "C" {
// A declared field that the player tapped has the focus and waits for an input to take it over
// (library_nkb_fields.js): the browser's keyboard is that field's until then.
int nkb_dom_field_holds_keyboard();
// The browser's last keyboard geometry had a height.
int nkb_dom_keyboard_up();
}

namespace platform {

void SystemKeyboard::inputTookFocus() {
    if (application_.hardwareKeyboard().isAttached()) {
        return;
    }
    switch (state_) {
        case State::Hidden:
            if (nkb_dom_keyboard_up() != 0) {
                // The input took over the declared field the player tapped, and the keyboard
                // that tap raised is already up: it is this input's from now on.
                ++generation_;
                state_ = State::Shown;
                post(keyboardDidChangeFrameNotification, shownFrame());
                post(keyboardDidShowNotification, shownFrame());
                break;
            }
            state_ = State::Appearing;
            break;
        case State::Hiding:
            // The browser keeps its keyboard when the focus comes back soon enough; when it
            // does take it away, its geometry says so.
            state_ = State::Shown;
            break;
        case State::Appearing:
        case State::Shown:
            break;
    }
}

void SystemKeyboard::inputResigned() {
    if (nkb_dom_field_holds_keyboard() != 0) {
        // The player tapped a declared field, which keeps the browser's keyboard for the input
        // that will take it over: for this input the keyboard is gone at once. Its going is told
        // after the work under way, as a keyboard's going always is, so that the bridge's update
        // that switches inputs does not see the keyboard gone for the one it is moving to.
        if (state_ != State::Hidden) {
            state_ = State::Hidden;
            post(keyboardWillHideNotification, hiddenFrame());
            const uint64_t generation = ++generation_;
            application_.mainQueue().post([this, generation] {
                if (generation == generation_) {
                    post(keyboardDidChangeFrameNotification, hiddenFrame());
                    post(keyboardDidHideNotification, hiddenFrame());
                }
            });
        }
        return;
    }
    switch (state_) {
        case State::Shown:
            state_ = State::Hiding;
            post(keyboardWillHideNotification, hiddenFrame());
            break;
        case State::Appearing:
            // The keyboard never came: nothing will report its going, so it is reported now.
            state_ = State::Hidden;
            post(keyboardWillHideNotification, hiddenFrame());
            post(keyboardDidChangeFrameNotification, hiddenFrame());
            post(keyboardDidHideNotification, hiddenFrame());
            break;
        case State::Hidden:
        case State::Hiding:
            break;
    }
}

void SystemKeyboard::geometryChanged(const Rect& frame) {
    if (frame.height > 0) {
        if (state_ == State::Hidden && !application_.firstResponder() &&
            nkb_dom_field_holds_keyboard() != 0) {
            // Raised by a tap on a declared field: no input has it until one takes the field
            // over (inputTookFocus).
            height_ = frame.height;
            return;
        }
        const bool wasShown = state_ == State::Shown;
        height_ = frame.height;
        state_ = State::Shown;
        post(keyboardDidChangeFrameNotification, frame);
        if (!wasShown) {
            post(keyboardDidShowNotification, frame);
        }
        return;
    }
    // No keyboard while none was up (or while one is still awaited) changes nothing.
    if (state_ == State::Hidden || state_ == State::Appearing) {
        return;
    }
    if (const auto input = application_.firstResponder(); input && state_ == State::Shown) {
        input->resignFirstResponder();
    }
    state_ = State::Hidden;
    post(keyboardDidChangeFrameNotification, hiddenFrame());
    post(keyboardDidHideNotification, hiddenFrame());
}

}  // namespace platform
