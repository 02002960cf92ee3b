#pragma once

#include <cstdint>
#include <string_view>

#include <nkb/nkb.h>

#include "util/UnityStringEncoder.h"

// The engine's nine callback functions, the functions it sets apart from them (composition,
// field tapped, the field functions of version 4) and the operations that report to them. The table
// takes no ownership of the functions; beside them it keeps only the conversion buffer of the text
// reports. A null entry is skipped: its forwarding
// operation then does nothing. Every forwarding operation calls its function at most once,
// synchronously, on the calling thread (the main thread), and returns after it.
class NKBUnityCallback {
  public:
    // The engine's nine functions, in the order of the engine's registration (NKBInitialize).
    // The seventh, the engine's delete-key function, reports special keys.
    struct Functions {
        NKBTextEditUpdateCallback textEditUpdate = nullptr;
        NKBKeyboardShowCallback keyboardShow = nullptr;
        NKBKeyboardHideCallback keyboardHide = nullptr;
        NKBKeyboardDoneCallback keyboardDone = nullptr;
        NKBKeyboardNextCallback keyboardNext = nullptr;
        NKBKeyboardCancelCallback keyboardCancel = nullptr;
        NKBSpecialKeyCallback specialKeyPressed = nullptr;
        NKBKeyboardHeightChangedCallback keyboardHeightChanged = nullptr;
        NKBHardwareKeyboardChangedCallback hardwareKeyboardChanged = nullptr;
    };

    // The engine's field functions (NKBSetFieldCallbacks): each one set takes its report over from
    // its counterpart among the nine (the composition callback for onComposition).
    struct FieldFunctions {
        NKBFieldTextEditUpdateCallback textEditUpdate = nullptr;
        NKBFieldCompositionCallback composition = nullptr;
        NKBFieldEventCallback keyboardDone = nullptr;
        NKBFieldEventCallback keyboardCancel = nullptr;
        NKBFieldSpecialKeyCallback specialKeyPressed = nullptr;
    };

    // Stores the functions; none is checked.
    explicit NKBUnityCallback(const Functions& functions) : functions_(functions) {}

    // Hands the engine a fresh malloc'd UTF-8 copy of the text (Extensions::toUnityString: it
    // ends at the first U+0000 and a lone surrogate becomes U+FFFD), which the engine owns from
    // the call on. Start and end count UTF-16 units of the text, not bytes of the copy, and are
    // passed unchanged. With a null entry no copy is made; when the copy cannot be allocated,
    // the engine is not called. The text is transcoded once, into a buffer kept for the next
    // report, and copied at its exact size.
    //
    // The reports made in a field (text, done, cancel, special keys, composition) name the field
    // they were made in: `fieldId` goes to the field function that replaces the report, if the
    // engine set one, and is not passed otherwise.
    void onTextEditUpdate(std::u16string_view text, int32_t start, int32_t end,
                          int32_t fieldId = NKB_NO_FIELD) const;

    void onKeyboardShow() const;
    void onKeyboardHide() const;
    void onKeyboardDone(int32_t fieldId = NKB_NO_FIELD) const;
    // Nothing in the bridge reports it; kept so that the table is complete.
    void onKeyboardNext() const;
    void onKeyboardCancel(int32_t fieldId = NKB_NO_FIELD) const;

    // Passes the code (an NKBSpecialKey) unchanged.
    void onSpecialKeyPressed(int32_t code, int32_t fieldId = NKB_NO_FIELD) const;

    // Passes all 64 bits of the height, in pixels.
    void onKeyboardHeightChanged(uint64_t height) const;

    // Passes 1 when connected, 0 otherwise.
    void onHardwareKeyboardChanged(bool connected) const;

    // The marked range, or -1, -1 when the composition has ended; passed unchanged. The engine
    // sets this function apart from the nine (NKBSetCompositionCallback); none at first.
    void onComposition(int32_t start, int32_t end, int32_t fieldId = NKB_NO_FIELD) const;

    void setComposition(NKBCompositionCallback callback) { composition_ = callback; }

    // Replaces all five field functions; null ones give their reports back to the counterparts.
    void setFieldFunctions(const FieldFunctions& functions) { fieldFunctions_ = functions; }

    // The id of the declared field the player tapped, passed unchanged. Set apart from the nine
    // (NKBSetFieldTappedCallback); none at first.
    void onFieldTapped(int32_t fieldId) const;

    void setFieldTapped(NKBFieldTappedCallback callback) { fieldTapped_ = callback; }

  private:
    Functions functions_;
    FieldFunctions fieldFunctions_;
    NKBCompositionCallback composition_ = nullptr;
    NKBFieldTappedCallback fieldTapped_ = nullptr;
    // Reused by every text report; the reports all run on the main thread.
    mutable UnityStringEncoder textEncoder_;
};
