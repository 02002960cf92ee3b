/*
 * Tracks the on-screen keyboard's height from the platform's show, hide and frame-change
 * notifications and passes it on to the engine's callbacks. The notification handlers only write
 * currentKeyboardHeight_. updateKeyboardVisibility and updateKeyboardHeight then read that height
 * against the controller's state, and updateKeyboardHeight records what it sent in
 * lastKeyboardHeight_ so that each height is reported once. The hardware-keyboard check keeps its
 * own last answer and reports only when it changes.
 */
#include "bridge/NKBKeyboardMetrics.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/Exception.h"

namespace {

// The value cut toward zero into the target's range; NaN gives 0.
template <typename Integer>
Integer truncateSaturating(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The limits are compared as doubles before the cast, because casting an out-of-range double
    // to an integer is undefined; for example, 1e10 for int32_t gives 2147483647.
    if (value <= static_cast<double>(std::numeric_limits<Integer>::min())) {
        return std::numeric_limits<Integer>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<Integer>::max())) {
        return std::numeric_limits<Integer>::max();
    }
    return static_cast<Integer>(value);
}

}  // namespace

NKBKeyboardMetrics::NKBKeyboardMetrics(std::shared_ptr<const NKBUnityCallback> callbacks,
                                       const platform::Window& window,
                                       const platform::Screen& screen,
                                       const platform::HardwareKeyboard& hardwareKeyboard)
    : unityCallback_(std::move(callbacks)),
      window_(window),
      screen_(screen),
      hardwareKeyboard_(hardwareKeyboard) {}

uint64_t NKBKeyboardMetrics::getKeyboardHeight(const platform::Notification& notification,
                                               NKBInputView& currentView) {
    // Example: a frame height of 300.0 plus an accessory view of 44.5 gives 344.5, which is
    // truncated to 344 points.
    double height = notification.keyboardFrameEnd ? notification.keyboardFrameEnd->height : 0.0;
    if (const auto accessory = currentView.getAccesoryView()) {
        height += accessory->bounds().height;
    }
    const int32_t points = truncateSaturating<int32_t>(height);
    // A negative sum is clamped to 0 here, before the conversion to unsigned.
    return points > 0 ? static_cast<uint64_t>(points) : 0;
}

void NKBKeyboardMetrics::onKeyboardDidShow(const platform::Notification& notification,
                                           NKBInputView& currentView) {
    currentKeyboardHeight_ = getKeyboardHeight(notification, currentView);
}

void NKBKeyboardMetrics::onKeyboardDidHide() {
    currentKeyboardHeight_ = 0;
}

void NKBKeyboardMetrics::onKeyboardDidChangeFrame(const platform::Notification& notification,
                                                  NKBInputView& currentView) {
    currentKeyboardHeight_ = getKeyboardHeight(notification, currentView);
    // The height is set first and then overridden; the frame is converted from screen coordinates
    // into the window's before it is tested against the window frame.
    const platform::Rect frame = notification.keyboardFrameEnd.value_or(platform::Rect{});
    if (!platform::intersects(window_.convertRectFromScreen(frame), window_.frame())) {
        currentKeyboardHeight_ = 0;
    }
}

void NKBKeyboardMetrics::updateKeyboardVisibility(int32_t state) {
    // Visibility changes only in the waiting states and only when the height agrees with them; in
    // any other case keyboardVisible_ keeps its previous value.
    if (currentKeyboardHeight_ > 0 && state == NKBKeyboardStatePendingShow) {
        keyboardVisible_ = true;
    } else if (currentKeyboardHeight_ == 0 &&
               (state == NKBKeyboardStatePendingHide || state == NKBKeyboardStatePendingReshow)) {
        keyboardVisible_ = false;
    }
}

bool NKBKeyboardMetrics::hasHeightToReport(int32_t state) const {
    // An unchanged height is never sent twice; for example, last 300 and current 300 gives false.
    if (currentKeyboardHeight_ == lastKeyboardHeight_) {
        return false;
    }
    // A height that contradicts the state is held back until the state agrees with it.
    const bool believedUp =
        state == NKBKeyboardStatePendingShow || state == NKBKeyboardStateVisible;
    const bool believedDown =
        state == NKBKeyboardStateHidden || state == NKBKeyboardStatePendingHide;
    // Example: a height of 0 while Visible is held back, and it is reported once the state becomes
    // Hidden.
    return !((currentKeyboardHeight_ == 0 && believedUp) ||
             (currentKeyboardHeight_ > 0 && believedDown));
}

void NKBKeyboardMetrics::updateKeyboardHeight(int32_t state) {
    if (!hasHeightToReport(state)) {
        return;
    }
    // Points times the screen's native scale: 344 × 3.0 gives 1032 pixels, which are then
    // saturated into uint64_t.
    const auto pixels =
        static_cast<float>(static_cast<double>(currentKeyboardHeight_) * screen_.nativeScale());
    unityCallback_->onKeyboardHeightChanged(truncateSaturating<uint64_t>(pixels));
    // Points are stored here, not pixels, so the next comparison in hasHeightToReport compares
    // like with like.
    lastKeyboardHeight_ = currentKeyboardHeight_;
}

bool NKBKeyboardMetrics::isHardwareKeyboardConnected() const {
    try {
        // An empty answer counts as not attached.
        return hardwareKeyboard_.queryAttached().value_or(false);
    } catch (const platform::Exception&) {
        return false;
    }
}

void NKBKeyboardMetrics::updateHardwareKeyboardConnectivity() {
    const bool connected = isHardwareKeyboardConnected();
    // The flag starts false, so a keyboard already attached at the first poll is reported as true
    // once.
    if (connected != hardwareKeyboardConnected_) {
        hardwareKeyboardConnected_ = connected;
        unityCallback_->onHardwareKeyboardChanged(connected);
    }
}
