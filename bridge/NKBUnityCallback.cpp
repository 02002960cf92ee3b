/*
 * Forwards bridge reports to the engine's registered C functions. A report made in a field prefers
 * its field function, passing the field id first. Otherwise it falls back to the plain function,
 * except that composition falls back to the separately set composition_. Every other report calls
 * its one function through callIfSet.
 */
#include "bridge/NKBUnityCallback.h"

namespace {

// Calls the engine's function with the arguments, unless it is null.
template <typename Function, typename... Arguments>
void callIfSet(Function function, Arguments... arguments) {
    // A null entry means the engine registered nothing, and the report is silently dropped.
    if (function != nullptr) {
        function(arguments...);
    }
}

}  // namespace

void NKBUnityCallback::onTextEditUpdate(std::u16string_view text, int32_t start, int32_t end,
                                        int32_t fieldId) const {
    // This is checked before transcoding, so a report that nobody receives costs no conversion or
    // allocation.
    if (fieldFunctions_.textEditUpdate == nullptr && functions_.textEditUpdate == nullptr) {
        return;
    }
    char* const copy = textEncoder_.toUnityString(text);
    // A null copy means the allocation failed; the report is dropped rather than passing a null
    // string.
    if (copy == nullptr) {
        return;
    }
    // The copy is not freed here, because the receiving function owns it from the call on.
    if (fieldFunctions_.textEditUpdate != nullptr) {
        fieldFunctions_.textEditUpdate(fieldId, copy, start, end);
    } else {
        functions_.textEditUpdate(copy, start, end);
    }
}

void NKBUnityCallback::onKeyboardShow() const {
    callIfSet(functions_.keyboardShow);
}

void NKBUnityCallback::onKeyboardHide() const {
    callIfSet(functions_.keyboardHide);
}

void NKBUnityCallback::onKeyboardDone(int32_t fieldId) const {
    if (fieldFunctions_.keyboardDone != nullptr) {
        fieldFunctions_.keyboardDone(fieldId);
    } else {
        callIfSet(functions_.keyboardDone);
    }
}

void NKBUnityCallback::onKeyboardNext() const {
    callIfSet(functions_.keyboardNext);
}

void NKBUnityCallback::onKeyboardCancel(int32_t fieldId) const {
    if (fieldFunctions_.keyboardCancel != nullptr) {
        fieldFunctions_.keyboardCancel(fieldId);
    } else {
        callIfSet(functions_.keyboardCancel);
    }
}

void NKBUnityCallback::onSpecialKeyPressed(int32_t code, int32_t fieldId) const {
    // The field function takes the field id before the code, the reverse of this method's
    // parameter order.
    if (fieldFunctions_.specialKeyPressed != nullptr) {
        fieldFunctions_.specialKeyPressed(fieldId, code);
    } else {
        callIfSet(functions_.specialKeyPressed, code);
    }
}

void NKBUnityCallback::onKeyboardHeightChanged(uint64_t height) const {
    callIfSet(functions_.keyboardHeightChanged, height);
}

void NKBUnityCallback::onHardwareKeyboardChanged(bool connected) const {
    // The flag is passed as the integer 1 or 0, not as a bool.
    callIfSet(functions_.hardwareKeyboardChanged, connected ? 1 : 0);
}

void NKBUnityCallback::onComposition(int32_t start, int32_t end, int32_t fieldId) const {
    if (fieldFunctions_.composition != nullptr) {
        fieldFunctions_.composition(fieldId, start, end);
    } else {
        callIfSet(composition_, start, end);
    }
}

void NKBUnityCallback::onFieldTapped(int32_t fieldId) const {
    callIfSet(fieldTapped_, fieldId);
}
