/*
 * Switches a simulated hardware keyboard on and off, giving the on-screen keyboard a resign or a
 * focus each time, and posts a change notification whenever the attachment changes or the query is
 * made unavailable or failing; queryAttached reads those three flags.
 */
#include "platform/HardwareKeyboard.h"

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/Notification.h"

namespace platform {

HardwareKeyboard::HardwareKeyboard(Application& application) : application_(application) {}

void HardwareKeyboard::attach() {
    if (attached_) {
        return;
    }
    attached_ = true;
    application_.keyboard().inputResigned();
    changed();
}

void HardwareKeyboard::detach() {
    if (!attached_) {
        return;
    }
    // Cleared before inputTookFocus, which ignores a focus while a hardware keyboard is attached.
    attached_ = false;
    // The keyboard comes back only when an input holds the focus.
    if (application_.firstResponder()) {
        application_.keyboard().inputTookFocus();
    }
    changed();
}

void HardwareKeyboard::setQueryAvailable(bool available) {
    change(queryAvailable_, available);
}

void HardwareKeyboard::setQueryFails(bool fails) {
    change(queryFails_, fails);
}

// Both query setters use this, so setting a flag to the value it already has posts nothing.
void HardwareKeyboard::change(bool& flag, bool value) {
    if (flag == value) {
        return;
    }
    flag = value;
    changed();
}

void HardwareKeyboard::changed() {
    application_.notificationCenter().post(
        Notification{std::string(hardwareKeyboardDidChangeNotification), std::nullopt});
}

std::optional<bool> HardwareKeyboard::queryAttached() const {
    if (queryFails_) {
        throw Exception("hardware keyboard query failed");
    }
    if (!queryAvailable_) {
        return std::nullopt;
    }
    return attached_;
}

}  // namespace platform
