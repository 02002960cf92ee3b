#pragma once

#include <memory>
#include <vector>

#include "bridge/NKBNativeKeyboard.h"
#include "platform/TextInput.h"

// The tests' one way into the controller's internals: the hidden views as they were made,
// whether an engine request is being applied, and the field being edited. Everything else tests
// reach through the C ABI and the platform stand-in.
class NKBNativeKeyboardTestPeer {
  public:
    // The six hidden views in the order they were made: user name, password, new password,
    // one-time code, single line, multi-line.
    static std::vector<std::shared_ptr<platform::TextInput>> views(
        const NKBNativeKeyboard& controller) {
        const NKBHiddenInputs& inputs = *controller.inputs_;
        return {inputs.usernameView_,    inputs.passwordView_,   inputs.newpasswordView_,
                inputs.oneTimeCodeView_, inputs.singleLineView_, inputs.multilineView_};
    }

    static platform::TextInput& currentView(const NKBNativeKeyboard& controller) {
        return controller.inputs_->currentTextInput();
    }

    // True while user edits are held because an engine request is being applied.
    static bool requestBeingApplied(const NKBNativeKeyboard& controller) {
        return controller.currentEvent_ != nullptr;
    }

    // Engine requests queued and not yet applied.
    static uint64_t queuedRequests(const NKBNativeKeyboard& controller) {
        return controller.unityEventQueue_->getCount();
    }

    // Shows the controller has processed.
    static uint64_t showsProcessed(const NKBNativeKeyboard& controller) {
        return controller.showsProcessed_;
    }

    // The engine has switched the update on (and not off since).
    static bool updatesEnabled(const NKBNativeKeyboard& controller) {
        return controller.updateLoop_.enabled();
    }

    static const NKBEditedField& field(const NKBNativeKeyboard& controller) {
        return controller.field_;
    }
};
