#include "platform/HardwareKeyboard.h"

#include "platform/Application.h"
#include "platform/Exception.h"

namespace platform {

HardwareKeyboard::HardwareKeyboard(Application& application) : application_(application) {}

void HardwareKeyboard::attach() {
    if (attached_) {
        return;
    }
    attached_ = true;
    application_.keyboard().inputResigned();
}

void HardwareKeyboard::detach() {
    if (!attached_) {
        return;
    }
    attached_ = false;
    if (application_.firstResponder()) {
        application_.keyboard().inputTookFocus();
    }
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
