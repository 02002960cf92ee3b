// The hidden views' delegate calls: the user's edits go to the field being edited, with the
// engine's request pass deciding whether they are held.
#include "bridge/NKBInputText.h"
#include "bridge/NKBNativeKeyboard.h"
#include "platform/TextField.h"
#include "platform/TextView.h"

// Both should-change delegate calls, for the field and for the view, end in the same
// shouldChangeText, so one set of rules serves both kinds of input.
bool NKBNativeKeyboard::textFieldShouldChangeCharactersInRange(platform::TextField& textField,
                                                               platform::Range range,
                                                               const std::u16string& replacement) {
    return shouldChangeText(textField, range, replacement);
}

bool NKBNativeKeyboard::textViewShouldChangeTextInRange(platform::TextView& textView,
                                                        platform::Range range,
                                                        const std::u16string& replacement) {
    return shouldChangeText(textView, range, replacement);
}

bool NKBNativeKeyboard::shouldChangeText(platform::TextInput& input, platform::Range range,
                                         const std::u16string& replacement) {
    // field_ takes the range as a separate location and length, and its answer goes back to the
    // platform unchanged as allow or refuse.
    NKBInputText text(input);
    return field_.shouldChangeText(text, range.location, range.length, replacement);
}

void NKBNativeKeyboard::textFieldDidChange(platform::TextField& textField) {
    handleTextChange(textField);
}

void NKBNativeKeyboard::textViewDidChange(platform::TextView& textView) {
    handleTextChange(textView);
}

void NKBNativeKeyboard::handleTextChange(platform::TextInput& input) {
    NKBInputText text(input);
    // The flag is true while currentEvent_ is set, so field_ learns that an engine request is
    // being applied without reading the keyboard's state itself.
    field_.textDidChange(text, currentEvent_ != nullptr);
}

void NKBNativeKeyboard::textFieldDidDelete() {
    // No input is passed here, because the delete callback carries none.
    field_.deleteKeyPressed();
}
