#include "bridge/NKBUnityCallback.h"

namespace {

// Calls the engine's function with the arguments, unless it is null.
template <typename Function, typename... Arguments>
void callIfSet(Function function, Arguments... arguments) {
    if (function != nullptr) {
        function(arguments...);
    }
}

}  // namespace

void NKBUnityCallback::onTextEditUpdate(std::u16string_view text, int32_t start,
                                        int32_t end) const {
    if (functions_.textEditUpdate == nullptr) {
        return;
    }
    if (char* const copy = textEncoder_.toUnityString(text)) {
        functions_.textEditUpdate(copy, start, end);
    }
}

void NKBUnityCallback::onKeyboardShow() const {
    callIfSet(functions_.keyboardShow);
}

void NKBUnityCallback::onKeyboardHide() const {
    callIfSet(functions_.keyboardHide);
}

void NKBUnityCallback::onKeyboardDone() const {
    callIfSet(functions_.keyboardDone);
}

void NKBUnityCallback::onKeyboardNext() const {
    callIfSet(functions_.keyboardNext);
}

void NKBUnityCallback::onKeyboardCancel() const {
    callIfSet(functions_.keyboardCancel);
}

void NKBUnityCallback::onSpecialKeyPressed(int32_t code) const {
    callIfSet(functions_.specialKeyPressed, code);
}

void NKBUnityCallback::onKeyboardHeightChanged(uint64_t height) const {
    callIfSet(functions_.keyboardHeightChanged, height);
}

void NKBUnityCallback::onHardwareKeyboardChanged(bool connected) const {
    callIfSet(functions_.hardwareKeyboardChanged, connected ? 1 : 0);
}

void NKBUnityCallback::onComposition(int32_t start, int32_t end) const {
    callIfSet(composition_, start, end);
}

void NKBUnityCallback::onFieldTapped(int32_t fieldId) const {
    callIfSet(fieldTapped_, fieldId);
}
