#pragma once

#include <cstdint>
#include <string_view>

#include <nkb/nkb.h>

#include "util/UnityStringEncoder.h"

// The engine's nine callback functions and the operations that report to them. The table takes
// no ownership of the functions; beside them it keeps only the conversion buffer of the text
// reports. A null entry is skipped: its forwarding
// operation then does nothing. Every forwarding operation calls its function at most once,
// synchronously, on the calling thread (the main thread), and returns after it.
class NKBUnityCallback {
  public:
    // Stores the nine functions, in the order of the engine's registration; none is checked. The
    // seventh, the engine's delete-key function, fills specialKeyPressed.
    NKBUnityCallback(NKBTextEditUpdateCallback textEditUpdateCallback,
                     NKBKeyboardShowCallback keyboardShowCallback,
                     NKBKeyboardHideCallback keyboardHideCallback,
                     NKBKeyboardDoneCallback keyboardDoneCallback,
                     NKBKeyboardNextCallback keyboardNextCallback,
                     NKBKeyboardCancelCallback keyboardCancelCallback,
                     NKBSpecialKeyCallback keyboardDeleteCallback,
                     NKBKeyboardHeightChangedCallback keyboardHeightChangedCallback,
                     NKBHardwareKeyboardChangedCallback hardwareKeyboardChangedCallback);

    // Hands the engine a fresh malloc'd UTF-8 copy of the text (Extensions::toUnityString: it
    // ends at the first U+0000 and a lone surrogate becomes U+FFFD), which the engine owns from
    // the call on. Start and end count UTF-16 units of the text, not bytes of the copy, and are
    // passed unchanged. With a null entry no copy is made; when the copy cannot be allocated,
    // the engine is not called. The text is transcoded once, into a buffer kept for the next
    // report, and copied at its exact size.
    void onTextEditUpdate(std::u16string_view text, int32_t start, int32_t end) const;

    void onKeyboardShow() const;
    void onKeyboardHide() const;
    void onKeyboardDone() const;
    // Nothing in the bridge reports it; kept so that the table is complete.
    void onKeyboardNext() const;
    void onKeyboardCancel() const;

    // Passes the code (an NKBSpecialKey) unchanged.
    void onSpecialKeyPressed(int32_t code) const;

    // Passes all 64 bits of the height, in pixels.
    void onKeyboardHeightChanged(uint64_t height) const;

    // Passes 1 when connected, 0 otherwise.
    void onHardwareKeyboardChanged(bool connected) const;

    // The marked range, or -1, -1 when the composition has ended; passed unchanged. The engine
    // sets this function apart from the nine (NKBSetCompositionCallback); none at first.
    void onComposition(int32_t start, int32_t end) const;

    NKBTextEditUpdateCallback textEditUpdate() const { return textEditUpdate_; }
    void setTextEditUpdate(NKBTextEditUpdateCallback callback) { textEditUpdate_ = callback; }

    NKBKeyboardShowCallback keyboardShow() const { return keyboardShow_; }
    void setKeyboardShow(NKBKeyboardShowCallback callback) { keyboardShow_ = callback; }

    NKBKeyboardHideCallback keyboardHide() const { return keyboardHide_; }
    void setKeyboardHide(NKBKeyboardHideCallback callback) { keyboardHide_ = callback; }

    NKBKeyboardDoneCallback keyboardDone() const { return keyboardDone_; }
    void setKeyboardDone(NKBKeyboardDoneCallback callback) { keyboardDone_ = callback; }

    NKBKeyboardNextCallback keyboardNext() const { return keyboardNext_; }
    void setKeyboardNext(NKBKeyboardNextCallback callback) { keyboardNext_ = callback; }

    NKBKeyboardCancelCallback keyboardCancel() const { return keyboardCancel_; }
    void setKeyboardCancel(NKBKeyboardCancelCallback callback) { keyboardCancel_ = callback; }

    NKBSpecialKeyCallback specialKeyPressed() const { return specialKeyPressed_; }
    void setSpecialKeyPressed(NKBSpecialKeyCallback callback) { specialKeyPressed_ = callback; }

    NKBKeyboardHeightChangedCallback keyboardHeightChanged() const {
        return keyboardHeightChanged_;
    }
    void setKeyboardHeightChanged(NKBKeyboardHeightChangedCallback callback) {
        keyboardHeightChanged_ = callback;
    }

    NKBHardwareKeyboardChangedCallback hardwareKeyboardChanged() const {
        return hardwareKeyboardChanged_;
    }
    void setHardwareKeyboardChanged(NKBHardwareKeyboardChangedCallback callback) {
        hardwareKeyboardChanged_ = callback;
    }

    NKBCompositionCallback composition() const { return composition_; }
    void setComposition(NKBCompositionCallback callback) { composition_ = callback; }

  private:
    NKBTextEditUpdateCallback textEditUpdate_;
    NKBKeyboardShowCallback keyboardShow_;
    NKBKeyboardHideCallback keyboardHide_;
    NKBKeyboardDoneCallback keyboardDone_;
    NKBKeyboardNextCallback keyboardNext_;
    NKBKeyboardCancelCallback keyboardCancel_;
    NKBSpecialKeyCallback specialKeyPressed_;
    NKBKeyboardHeightChangedCallback keyboardHeightChanged_;
    NKBHardwareKeyboardChangedCallback hardwareKeyboardChanged_;
    NKBCompositionCallback composition_ = nullptr;
    // Reused by every text report; the reports all run on the main thread.
    mutable UnityStringEncoder textEncoder_;
};
