#include "bridge/NKBUnityCallback.h"

NKBUnityCallback::NKBUnityCallback(
    NKBTextEditUpdateCallback textEditUpdateCallback, NKBKeyboardShowCallback keyboardShowCallback,
    NKBKeyboardHideCallback keyboardHideCallback, NKBKeyboardDoneCallback keyboardDoneCallback,
    NKBKeyboardNextCallback keyboardNextCallback, NKBKeyboardCancelCallback keyboardCancelCallback,
    NKBSpecialKeyCallback keyboardDeleteCallback,
    NKBKeyboardHeightChangedCallback keyboardHeightChangedCallback,
    NKBHardwareKeyboardChangedCallback hardwareKeyboardChangedCallback)
    : textEditUpdate_(textEditUpdateCallback),
      keyboardShow_(keyboardShowCallback),
      keyboardHide_(keyboardHideCallback),
      keyboardDone_(keyboardDoneCallback),
      keyboardNext_(keyboardNextCallback),
      keyboardCancel_(keyboardCancelCallback),
      specialKeyPressed_(keyboardDeleteCallback),
      keyboardHeightChanged_(keyboardHeightChangedCallback),
      hardwareKeyboardChanged_(hardwareKeyboardChangedCallback) {}

void NKBUnityCallback::onTextEditUpdate(std::u16string_view text, int32_t start,
                                        int32_t end) const {
    if (textEditUpdate_ == nullptr) {
        return;
    }
    if (char* const copy = textEncoder_.toUnityString(text)) {
        textEditUpdate_(copy, start, end);
    }
}

void NKBUnityCallback::onKeyboardShow() const {
    if (keyboardShow_ != nullptr) {
        keyboardShow_();
    }
}

void NKBUnityCallback::onKeyboardHide() const {
    if (keyboardHide_ != nullptr) {
        keyboardHide_();
    }
}

void NKBUnityCallback::onKeyboardDone() const {
    if (keyboardDone_ != nullptr) {
        keyboardDone_();
    }
}

void NKBUnityCallback::onKeyboardNext() const {
    if (keyboardNext_ != nullptr) {
        keyboardNext_();
    }
}

void NKBUnityCallback::onKeyboardCancel() const {
    if (keyboardCancel_ != nullptr) {
        keyboardCancel_();
    }
}

void NKBUnityCallback::onSpecialKeyPressed(int32_t code) const {
    if (specialKeyPressed_ != nullptr) {
        specialKeyPressed_(code);
    }
}

void NKBUnityCallback::onKeyboardHeightChanged(uint64_t height) const {
    if (keyboardHeightChanged_ != nullptr) {
        keyboardHeightChanged_(height);
    }
}

void NKBUnityCallback::onHardwareKeyboardChanged(bool connected) const {
    if (hardwareKeyboardChanged_ != nullptr) {
        hardwareKeyboardChanged_(connected ? 1 : 0);
    }
}

void NKBUnityCallback::onComposition(int32_t start, int32_t end) const {
    if (composition_ != nullptr) {
        composition_(start, end);
    }
}
