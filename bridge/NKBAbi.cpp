// The public C ABI: each entry point forwards to the keyboard controller. Nothing happens before
// NKBInitialize, and no C++ exception crosses into the engine.
#include <exception>
#include <string>

#include <nkb/nkb.h>
#include <nkb/nkb_inspect.h>

#include "bridge/NKBNativeKeyboard.h"
#include "util/Extensions.h"

namespace {

// Runs the action on the singleton, if there is one. Exceptions stop here: the engine's side of
// the boundary cannot take them. The only ones possible are allocation failures, after which the
// request is simply not made.
template <typename Action>
void withController(Action&& action) noexcept {
    try {
        if (const auto controller = NKBNativeKeyboard::getInstance()) {
            action(*controller);
        }
    } catch (...) {
    }
}

// What the action reads of the singleton's inspection, or `none` before NKBInitialize.
template <typename Result, typename Action>
Result inspect(Result none, Action&& action) noexcept {
    try {
        if (const auto controller = NKBNativeKeyboard::getInstance()) {
            return action(controller->inspect());
        }
    } catch (...) {
    }
    return none;
}

}  // namespace

extern "C" {

void NKBInitialize(NKBTextEditUpdateCallback onTextEditUpdate,
                   NKBKeyboardShowCallback onKeyboardShow, NKBKeyboardHideCallback onKeyboardHide,
                   NKBKeyboardDoneCallback onKeyboardDone, NKBKeyboardNextCallback onKeyboardNext,
                   NKBKeyboardCancelCallback onKeyboardCancel,
                   NKBSpecialKeyCallback onKeyboardDelete,
                   NKBKeyboardHeightChangedCallback onKeyboardHeightChanged,
                   NKBHardwareKeyboardChangedCallback onHardwareKeyboardChanged) {
    try {
        NKBNativeKeyboard::initialize({onTextEditUpdate, onKeyboardShow, onKeyboardHide,
                                       onKeyboardDone, onKeyboardNext, onKeyboardCancel,
                                       onKeyboardDelete, onKeyboardHeightChanged,
                                       onHardwareKeyboardChanged});
    } catch (...) {
    }
}

void NKBEnableUpdates(void) {
    withController([](NKBNativeKeyboard& controller) { controller.enableUpdates(); });
}

void NKBDisableUpdates(void) {
    withController([](NKBNativeKeyboard& controller) { controller.disableUpdates(); });
}

void NKBShowKeyboard(const char* text, int32_t selectionStart, int32_t selectionEnd,
                     const char* configurationJSON) {
    withController([&](NKBNativeKeyboard& controller) {
        // Configuration bytes that are not UTF-8 do not decode: all settings zero. The text starts
        // a field, so it is always put into the input, bad bytes replaced: keeping what the input
        // held would carry the previous field's text (a password, say) into this one.
        const auto configuration = Extensions::fromUnityString(configurationJSON);
        controller.showKeyboard(Extensions::fromUnityStringReplacing(text), selectionStart,
                                selectionEnd, configuration.value_or(std::u16string()));
    });
}

void NKBHideKeyboard(void) {
    withController([](NKBNativeKeyboard& controller) { controller.hideKeyboard(); });
}

void NKBRestoreKeyboard(void) {
    withController([](NKBNativeKeyboard& controller) { controller.restoreKeyboard(); });
}

void NKBUpdateTextEdit(const char* text, int32_t selectionStart, int32_t selectionEnd) {
    withController([&](NKBNativeKeyboard& controller) {
        // A push whose bytes are not UTF-8 is dropped rather than wiping the field.
        if (auto decoded = Extensions::fromUnityString(text)) {
            controller.updateTextEdit(std::move(*decoded), selectionStart, selectionEnd);
        }
    });
}

void NKBRequestTextEditUpdate(void) {
    withController([](NKBNativeKeyboard& controller) { controller.requestTextEditUpdate(); });
}

void NKBEnableHardwareKeyboardUpdates(void) {
    withController(
        [](NKBNativeKeyboard& controller) { controller.enableHardwareKeyboardUpdates(); });
}

void NKBDisableHardwareKeyboardUpdates(void) {
    withController(
        [](NKBNativeKeyboard& controller) { controller.disableHardwareKeyboardUpdates(); });
}

void NKBSetCompositionCallback(NKBCompositionCallback callback) {
    withController(
        [callback](NKBNativeKeyboard& controller) { controller.setCompositionCallback(callback); });
}

void NKBDeclareFields(const char* declarationsJSON) {
    withController([&](NKBNativeKeyboard& controller) {
        // Null clears, like "[]"; bytes that are not UTF-8 are dropped and the last declaration
        // stays.
        if (declarationsJSON == nullptr) {
            controller.declareFields(u"[]");
        } else if (const auto decoded = Extensions::fromUnityString(declarationsJSON)) {
            controller.declareFields(*decoded);
        }
    });
}

void NKBSetFieldTappedCallback(NKBFieldTappedCallback callback) {
    withController(
        [callback](NKBNativeKeyboard& controller) { controller.setFieldTappedCallback(callback); });
}

void NKBSetFieldCallbacks(NKBFieldTextEditUpdateCallback onTextEditUpdate,
                          NKBFieldCompositionCallback onComposition,
                          NKBFieldEventCallback onKeyboardDone,
                          NKBFieldEventCallback onKeyboardCancel,
                          NKBFieldSpecialKeyCallback onKeyboardDelete) {
    const NKBUnityCallback::FieldFunctions functions{
        onTextEditUpdate, onComposition, onKeyboardDone, onKeyboardCancel, onKeyboardDelete};
    withController(
        [&functions](NKBNativeKeyboard& controller) { controller.setFieldCallbacks(functions); });
}

void NKBFree(void* buffer) {
    Extensions::freeUnityString(buffer);
}

int32_t NKBAbiVersion(void) {
    return NKB_ABI_VERSION;
}

using Inspection = NKBNativeKeyboard::Inspection;

int32_t NKBInspectKeyboardState(void) {
    return inspect<int32_t>(NKB_STATE_NONE, [](const Inspection& seen) { return seen.state; });
}

int32_t NKBInspectKeyboardVisible(void) {
    return inspect<int32_t>(0, [](const Inspection& seen) { return seen.keyboardVisible ? 1 : 0; });
}

uint64_t NKBInspectKeyboardHeight(void) {
    return inspect<uint64_t>(0, [](const Inspection& seen) { return seen.keyboardHeight; });
}

const char* NKBInspectCurrentViewName(void) {
    // The names are string literals, so their data outlives the call.
    return inspect<const char*>("",
                                [](const Inspection& seen) { return seen.currentViewName.data(); });
}

void* NKBInspectCurrentView(void) {
    return inspect<void*>(nullptr,
                          [](const Inspection& seen) -> void* { return seen.currentView; });
}

}  // extern "C"
