// The on-screen keyboard's parts that every platform shares.
#include "platform/SystemKeyboard.h"

#include <string>

#include "platform/Application.h"

namespace platform {

SystemKeyboard::SystemKeyboard(Application& application) : application_(application) {}

Rect SystemKeyboard::shownFrame() const {
    const Rect screen = application_.screen().bounds();
    // With the default 390 × 844 screen and a height of 291, the frame is (0, 553, 390, 291).
    return {0, screen.height - height_, screen.width, height_};
}

Rect SystemKeyboard::hiddenFrame() const {
    const Rect screen = application_.screen().bounds();
    // Its top edge is the screen's bottom edge, so it touches the screen but does not intersect
    // it.
    return {0, screen.height, screen.width, height_};
}

// The centre's post is synchronous, so every observer has run before this returns.
void SystemKeyboard::post(std::string_view name, const Rect& frame) {
    application_.notificationCenter().post(Notification{std::string(name), frame});
}

}  // namespace platform
