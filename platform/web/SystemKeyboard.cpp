// The on-screen keyboard of the web platform: the browser brings it up and takes it away; its
// geometry reports become the keyboard notifications.
#include "platform/SystemKeyboard.h"

#include <string>

#include "platform/Application.h"

namespace platform {

void SystemKeyboard::inputTookFocus() {
    if (application_.hardwareKeyboard().isAttached()) {
        return;
    }
    switch (state_) {
        case State::Hidden:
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
