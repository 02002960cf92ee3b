#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Geometry.h"

namespace platform {

// Names of the on-screen keyboard's notifications.
inline constexpr std::string_view keyboardWillHideNotification = "KeyboardWillHide";
inline constexpr std::string_view keyboardDidHideNotification = "KeyboardDidHide";
inline constexpr std::string_view keyboardDidShowNotification = "KeyboardDidShow";
inline constexpr std::string_view keyboardDidChangeFrameNotification = "KeyboardDidChangeFrame";
// A hardware keyboard came or went, or what the query about it answers changed
// (HardwareKeyboard): posted on the main thread, without a frame.
inline constexpr std::string_view hardwareKeyboardDidChangeNotification =
    "HardwareKeyboardDidChange";

// A notification: its name and, for the keyboard's notifications, the keyboard's final frame in
// screen coordinates.
struct Notification {
    std::string name;
    std::optional<Rect> keyboardFrameEnd;
};

}  // namespace platform
