#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/Notification.h"

namespace platform {

class Application;

// The on-screen keyboard. It follows the input focus, as the responder system and the hardware
// keyboard tell it, and posts the keyboard notifications through the application's notification
// centre. Main thread only.
//
// On the simulated phone it animates in and out in `animationDelay` seconds (the delayed
// notifications come from tasks on the main queue):
//
//   Hidden --focus--> Appearing --delay: did-change-frame, did-show--> Shown
//   Shown --resign: will-hide--> Hiding --delay: did-change-frame, did-hide--> Hidden
//   Hiding --focus: the hide is cancelled--> Shown
//   Appearing --resign: the appearance is cancelled, will-hide--> Hidden
//       (did-change-frame and did-hide still follow after the delay)
//
// Did-show and did-change-frame carry shownFrame(), the hide notifications hiddenFrame(), each
// as it is when posted. A focus while a hardware keyboard is attached does nothing.
//
// On the web the browser moves the keyboard: a focus only waits for it (Appearing), a resign
// announces the hide (will-hide) and the browser's geometry reports, through geometryChanged,
// bring did-change-frame with did-show or did-hide.
class SystemKeyboard {
  public:
    enum class State { Hidden, Appearing, Shown, Hiding };

    explicit SystemKeyboard(Application& application);
    SystemKeyboard(const SystemKeyboard&) = delete;
    SystemKeyboard& operator=(const SystemKeyboard&) = delete;

    State state() const { return state_; }

    // Seconds the keyboard takes to come or go: 0.25 unless set (below 0 counts as 0).
    double animationDelay() const { return animationDelay_; }
    void setAnimationDelay(double seconds) { animationDelay_ = seconds; }

    // The keyboard's height in points, accessory view not included: 291 unless set. A change
    // shows in the frames of the next notifications.
    double height() const { return height_; }
    void setHeight(double height) { height_ = height; }

    // At the bottom of the screen: (0, H - h, W, h) for a screen W × H and height h.
    Rect shownFrame() const;
    // Just below the screen, touching its bottom edge: (0, H, W, h).
    Rect hiddenFrame() const;

    // An input took the focus while none had it (not when the focus passes between inputs), or
    // a hardware keyboard went away while an input has it. Hidden: starts appearing. Hiding:
    // the hide is cancelled, nothing more is posted for it, Shown at once. Appearing, Shown:
    // nothing (an appearance keeps its time). With a hardware keyboard attached: nothing.
    void inputTookFocus();

    // The focused input resigned and none took the focus, or a hardware keyboard was attached.
    // Shown: will-hide at once, then hiding. Appearing: the appearance is cancelled and the
    // keyboard is Hidden at once, but will-hide is posted now and did-change-frame and did-hide
    // after the delay, as for a shown keyboard. Hidden, Hiding: nothing.
    void inputResigned();

    // The platform's own report of the keyboard's frame, in screen coordinates (the web's
    // virtual-keyboard geometry; the simulated phone never calls it). A frame with a height:
    // did-change-frame, and did-show unless Shown, then Shown. No height while an input has the
    // focus: the user put the keyboard away, so that input resigns (will-hide); then
    // did-change-frame and did-hide, Hidden. No height while Hidden or Appearing: nothing.
    void geometryChanged(const Rect& frame);

  private:
    int64_t delayNanoseconds() const;
    void post(std::string_view name, const Rect& frame);
    void scheduleHideNotifications();

    Application& application_;
    State state_ = State::Hidden;
    double animationDelay_ = 0.25;
    double height_ = 291;
    // Bumped by every transition; a scheduled appearance or hide whose generation has passed
    // does nothing when its time comes.
    uint64_t generation_ = 0;
};

}  // namespace platform
