// Keyboard notifications, the visibility the tick waits on, the height reported to the engine,
// and the hardware-keyboard poll.
#include <cmath>
#include <limits>

#include "bridge/NKBNativeKeyboard.h"
#include "platform/Application.h"
#include "platform/Exception.h"
#include "util/NKBUtil.h"

namespace {

// A will-hide this soon after a show is the old keyboard going, not the user dismissing it.
constexpr double cancelGracePeriod = 0.5;
constexpr float hardwareKeyboardPollInterval = 3.0f;

// The value cut toward zero into the target's range; NaN gives 0.
template <typename Integer>
Integer truncateSaturating(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(std::numeric_limits<Integer>::min())) {
        return std::numeric_limits<Integer>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<Integer>::max())) {
        return std::numeric_limits<Integer>::max();
    }
    return static_cast<Integer>(value);
}

// The height kept for a frame's signed height. A frame below 0 (a negative height from the
// platform, or an accessory view that takes more than the keyboard gives) covers nothing: kept
// with its sign it would be reported as a huge unsigned height.
uint64_t heightInPoints(int32_t frameHeight) {
    return frameHeight > 0 ? static_cast<uint64_t>(frameHeight) : 0;
}

}  // namespace

int32_t NKBNativeKeyboard::getKeyboardHeight(const platform::Notification& notification) {
    double height = notification.keyboardFrameEnd ? notification.keyboardFrameEnd->height : 0.0;
    if (const auto accessory = currentView_->getAccesoryView()) {
        height += accessory->bounds().height;
    }
    return truncateSaturating<int32_t>(height);
}

void NKBNativeKeyboard::onKeyboardDidShow(const platform::Notification& notification) {
    currentKeyboardHeight_ = heightInPoints(getKeyboardHeight(notification));
}

void NKBNativeKeyboard::onKeyboardDidHide(const platform::Notification& /*notification*/) {
    currentKeyboardHeight_ = 0;
}

void NKBNativeKeyboard::onKeyboardDidChangeFrame(const platform::Notification& notification) {
    currentKeyboardHeight_ = heightInPoints(getKeyboardHeight(notification));
    checkKeyboardVisible(notification);
}

void NKBNativeKeyboard::checkKeyboardVisible(const platform::Notification& notification) {
    const platform::Rect frame = notification.keyboardFrameEnd.value_or(platform::Rect{});
    if (!platform::intersects(window_->convertRectFromScreen(frame), window_->frame())) {
        currentKeyboardHeight_ = 0;
    }
}

void NKBNativeKeyboard::onKeyboardWillHide(const platform::Notification& /*notification*/) {
    const bool dismissedWhileVisible =
        state_ == NKBKeyboardStateVisible && now() - visibleStartTime_ >= cancelGracePeriod;
    const bool dismissedWhileAppearing =
        state_ == NKBKeyboardStatePendingShow && currentKeyboardHeight_ > 0;
    if (dismissedWhileVisible || dismissedWhileAppearing) {
        unityCallback_->onKeyboardCancel();
        state_ = NKBKeyboardStateHidden;
    }
}

void NKBNativeKeyboard::updateKeyboardVisibility() {
    if (currentKeyboardHeight_ > 0 && state_ == NKBKeyboardStatePendingShow) {
        keyboardVisible_ = true;
    } else if (currentKeyboardHeight_ == 0 &&
               (state_ == NKBKeyboardStatePendingHide || state_ == NKBKeyboardStatePendingReshow)) {
        keyboardVisible_ = false;
    }
}

void NKBNativeKeyboard::updateKeyboardHeight() {
    if (currentKeyboardHeight_ == lastKeyboardHeight_) {
        return;
    }
    // A height that contradicts the state is held back until the state agrees with it.
    const bool believedUp =
        state_ == NKBKeyboardStatePendingShow || state_ == NKBKeyboardStateVisible;
    const bool believedDown =
        state_ == NKBKeyboardStateHidden || state_ == NKBKeyboardStatePendingHide;
    if ((currentKeyboardHeight_ == 0 && believedUp) ||
        (currentKeyboardHeight_ > 0 && believedDown)) {
        return;
    }
    const double nativeScale = platform::Application::shared().screen().nativeScale();
    const auto pixels =
        static_cast<float>(static_cast<double>(currentKeyboardHeight_) * nativeScale);
    unityCallback_->onKeyboardHeightChanged(truncateSaturating<uint64_t>(pixels));
    lastKeyboardHeight_ = currentKeyboardHeight_;
}

bool NKBNativeKeyboard::isHardwareKeyboardConnected() {
    try {
        return platform::Application::shared().hardwareKeyboard().queryAttached().value_or(false);
    } catch (const platform::Exception&) {
        return false;
    }
}

void NKBNativeKeyboard::updateHardwareKeyboardConnectivity() {
    const bool connected = isHardwareKeyboardConnected();
    if (connected != hardwareKeyboardConnected_) {
        hardwareKeyboardConnected_ = connected;
        unityCallback_->onHardwareKeyboardChanged(connected);
    }
}

void NKBNativeKeyboard::enableHardwareKeyboardUpdates() {
    if (hardwareKeyboardPoll_.enable()) {
        NKBUtil::runOnMainThread(hardwareKeyboardUpdateHandler_, 0);
    }
}

void NKBNativeKeyboard::disableHardwareKeyboardUpdates() {
    hardwareKeyboardPoll_.disable();
}

void NKBNativeKeyboard::runHardwareKeyboardUpdateHandler() {
    const auto controller = getInstance();
    if (!controller) {
        return;
    }
    controller->updateHardwareKeyboardConnectivity();
    // A disabled poll stops after this one last check.
    if (controller->hardwareKeyboardPoll_.runAgain(true)) {
        NKBUtil::runOnMainThread(controller->hardwareKeyboardUpdateHandler_,
                                 hardwareKeyboardPollInterval);
    }
}

void NKBNativeKeyboard::observeKeyboardNotifications() {
    using Handler = void (NKBNativeKeyboard::*)(const platform::Notification&);
    const std::pair<std::string_view, Handler> handlers[] = {
        {platform::keyboardDidShowNotification, &NKBNativeKeyboard::onKeyboardDidShow},
        {platform::keyboardDidHideNotification, &NKBNativeKeyboard::onKeyboardDidHide},
        {platform::keyboardDidChangeFrameNotification,
         &NKBNativeKeyboard::onKeyboardDidChangeFrame},
        {platform::keyboardWillHideNotification, &NKBNativeKeyboard::onKeyboardWillHide},
    };
    auto& center = platform::Application::shared().notificationCenter();
    const std::weak_ptr<NKBNativeKeyboard> weakSelf = weak_from_this();
    for (const auto& [name, method] : handlers) {
        // A copy of the binding: clang before 16 cannot capture a structured binding.
        const Handler handler = method;
        center.addObserver(weakSelf, std::string(name),
                           [weakSelf, handler](const platform::Notification& notification) {
                               if (const auto self = weakSelf.lock()) {
                                   ((*self).*handler)(notification);
                               }
                           });
    }
}
