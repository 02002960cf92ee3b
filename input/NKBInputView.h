#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/InputAssistantItem.h"
#include "platform/InputTraits.h"
#include "platform/View.h"

// The interface through which the keyboard controller drives whichever hidden input view is
// current, without knowing its kind. Main thread only.
class NKBInputView {
  public:
    virtual ~NKBInputView() = default;

    // Set the view's input trait to the platform value, unchanged and unchecked. The keyboard
    // shows the change only after refreshInputViews.
    virtual void changeKeyboardType(platform::KeyboardType keyboardType) = 0;
    virtual void changeAutocorrectionType(platform::AutocorrectionType autocorrectionType) = 0;
    virtual void changeSecureTextEntry(bool secureTextEntry) = 0;
    virtual void changeAutocapitalizationType(
        platform::AutocapitalizationType autocapitalizationType) = 0;
    virtual void changeReturnKeyType(platform::ReturnKeyType returnKeyType) = 0;

    // Replaces the whole text as a program does (caret at the end, no delegate call).
    virtual void changeText(const std::u16string& text) = 0;

    // Selects from start to end (UTF-16 offsets from the beginning), neither clamped nor ordered
    // here: an offset outside the text gives no position, and the selection then stays as it
    // was. Equal offsets place the caret.
    virtual void changeSelection(int32_t start, int32_t end) = 0;

    // Takes the input focus, which brings the keyboard up; the platform's answer is ignored.
    virtual void requestFocus() = 0;

    // Drops the input focus, which takes the keyboard down; the platform's answer is ignored.
    virtual void loseFocus() = 0;

    // Makes the keyboard take up changed traits.
    virtual void refreshInputViews() = 0;

    // The shortcuts bar shown above the keyboard for this view.
    virtual platform::InputAssistantItem& getShortcut() = 0;

    // The view's input accessory view, or null.
    virtual std::shared_ptr<platform::View> getAccesoryView() = 0;

    // The view's current text.
    virtual const std::u16string& getText() = 0;
};
