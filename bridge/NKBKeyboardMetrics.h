#pragma once

#include <cstdint>
#include <memory>

#include "bridge/NKBKeyboardState.h"
#include "bridge/NKBUnityCallback.h"
#include "input/NKBInputView.h"
#include "platform/HardwareKeyboard.h"
#include "platform/Notification.h"
#include "platform/Screen.h"
#include "platform/Window.h"

// The on-screen keyboard as the bridge measures it: its height from the platform's notifications,
// whether the controller's waiting states see it up, the height reported to the engine, and the
// attachment of a hardware keyboard. Heights are whole points from the notification on
// (uint64_t, 0 for no keyboard), converted to pixels once, for the report. Main thread only.
class NKBKeyboardMetrics {
  public:
    NKBKeyboardMetrics(std::shared_ptr<const NKBUnityCallback> callbacks,
                       const platform::Window& window, const platform::Screen& screen,
                       const platform::HardwareKeyboard& hardwareKeyboard);

    // Keyboard notifications. `currentView` adds its accessory view to the height.
    void onKeyboardDidShow(const platform::Notification& notification, NKBInputView& currentView);
    void onKeyboardDidHide();
    // A keyboard whose final frame lies outside the window counts as gone: height 0.
    void onKeyboardDidChangeFrame(const platform::Notification& notification,
                                  NKBInputView& currentView);

    // Takes the keyboard's height from the metrics of a controller being replaced, whose
    // notifications this controller never saw. What was reported stays the old engine's: the new
    // one hears the height once the state agrees with it.
    void takeOver(const NKBKeyboardMetrics& previous) {
        currentKeyboardHeight_ = previous.currentKeyboardHeight_;
    }

    // Derives keyboardVisible from the height in the three waiting states.
    void updateKeyboardVisibility(int32_t state);

    // Reports a changed height in pixels, holding back a height that disagrees with the state.
    void updateKeyboardHeight(int32_t state);

    // True when updateKeyboardHeight would report a height in that state.
    bool hasHeightToReport(int32_t state) const;

    // Reports a change in the attachment of a hardware keyboard.
    void updateHardwareKeyboardConnectivity();

    // Whether a hardware keyboard is attached now, asked of the platform at once (the polling
    // reports changes every 3 s); false whenever the platform cannot say.
    bool hardwareKeyboardAttached() const { return isHardwareKeyboardConnected(); }

    bool keyboardVisible() const { return keyboardVisible_; }
    uint64_t currentKeyboardHeight() const { return currentKeyboardHeight_; }

  private:
    // The keyboard's final height with the view's accessory view, in whole points: cut toward
    // zero and held in 0 to 2^31 - 1. A notification without a frame counts as height 0; a frame
    // below 0 (a negative height, or an accessory view taller than the keyboard) covers nothing.
    static uint64_t getKeyboardHeight(const platform::Notification& notification,
                                      NKBInputView& currentView);

    // Whether a hardware keyboard is attached; false whenever the platform cannot say.
    bool isHardwareKeyboardConnected() const;

    std::shared_ptr<const NKBUnityCallback> unityCallback_;
    const platform::Window& window_;
    const platform::Screen& screen_;
    const platform::HardwareKeyboard& hardwareKeyboard_;
    uint64_t currentKeyboardHeight_ = 0;
    uint64_t lastKeyboardHeight_ = 0;
    bool keyboardVisible_ = false;
    bool hardwareKeyboardConnected_ = false;
};
