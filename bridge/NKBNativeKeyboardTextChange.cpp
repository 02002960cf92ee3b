// The user's edits: allowed or refused before they happen, validated, corrected and reported to
// the engine after they happen. The delete key is reported as a special key.
#include <algorithm>
#include <string>

#include "bridge/NKBNativeKeyboard.h"
#include "bridge/NKBSpecialKey.h"
#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "util/Extensions.h"
#include "util/NKBUtil.h"
#include "validation/NKBCharacterValidation.h"
#include "validation/NKBLineType.h"

namespace {

// The selection of an input as offsets from the beginning of its text, cut to 32 bits.
struct Selection {
    int32_t start;
    int32_t end;
};

Selection selectionOf(const platform::TextInput& input) {
    const auto range = input.selectedTextRange();
    const auto beginning = input.beginningOfDocument();
    return {static_cast<int32_t>(input.offsetFromPosition(beginning, range.start)),
            static_cast<int32_t>(input.offsetFromPosition(beginning, range.end))};
}

// Length of the text once the range (clamped into it) is replaced.
uint64_t lengthAfterReplacing(const std::u16string& text, platform::Range range,
                              const std::u16string& replacement) {
    const uint64_t length = text.size();
    const uint64_t location = std::min(range.location, length);
    const uint64_t replaced = std::min(range.length, length - location);
    return length - replaced + replacement.size();
}

// a + b - c in 32-bit two's-complement arithmetic, as the caret is computed.
int32_t wrappingCaret(int32_t start, size_t resultLength, size_t textLength) {
    const auto caret = static_cast<uint32_t>(start) + static_cast<uint32_t>(resultLength) -
                       static_cast<uint32_t>(textLength);
    return static_cast<int32_t>(caret);
}

}  // namespace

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
    if (replacement.empty()) {
        return true;
    }
    if (replacement == u"\n" && lineType_ != NKBLineTypeMultiLineNewline) {
        unityCallback_->onKeyboardDone();
        return false;
    }
    // The limit bites only once the field is full: a single paste may carry it past the limit,
    // after which only changes that end at or under it are allowed.
    if (characterLimit_ != 0 && currentView_->getText().size() >= characterLimit_ &&
        lengthAfterReplacing(input.text(), range, replacement) > characterLimit_) {
        return false;
    }
    if (input.isFirstResponder() && !emojisAllowed_ && NKBUtil::containsEmoji(replacement)) {
        return false;
    }
    return true;
}

void NKBNativeKeyboard::textFieldDidChange(platform::TextField& textField) {
    handleTextChange(textField, [&textField](int32_t caret) {
        const auto position =
            textField.positionFromPosition(textField.beginningOfDocument(), caret);
        textField.setSelectedTextRange(textField.textRangeFromPosition(position, position));
    });
}

void NKBNativeKeyboard::textViewDidChange(platform::TextView& textView) {
    handleTextChange(textView, [&textView](int32_t caret) {
        // A negative caret becomes a location far outside the text, which the view refuses.
        const auto location = static_cast<uint64_t>(static_cast<int64_t>(caret));
        textView.setSelectedRange({location, 0});
    });
}

void NKBNativeKeyboard::handleTextChange(platform::TextInput& input,
                                         const std::function<void(int32_t caret)>& placeCaret) {
    const auto selection = selectionOf(input);
    if (currentEvent_) {
        // The engine's own request is being applied: not the user's edit.
        return;
    }

    if (characterValidation_ != NKBCharacterValidationNone) {
        const std::u16string& text = input.text();
        const size_t textLength = text.size();
        const int32_t selectionStart = selection.end - selection.start > 0 ? selection.start : -1;
        textValidator_->validate(u"", text, selection.start, selectionStart);
        const std::u16string& result = textValidator_->resultText();
        if (!Extensions::isEqualToString(result, text)) {
            input.undoManager().removeAllActions();
            input.setText(result);
            // The caret keeps its distance from the end of the text.
            const int32_t caret = wrappingCaret(selection.start, result.size(), textLength);
            try {
                placeCaret(caret);
            } catch (const platform::Exception&) {
                platform::Application::shared().log().write("iOS: Failed to change caret: " +
                                                            std::to_string(caret));
            }
        }
    }

    const auto reported = selectionOf(input);
    const std::u16string& text = input.text();
    unityCallback_->onTextEditUpdate(text, reported.start, reported.end);
    lastText_ = text;
    lastSelectionStartPosition_ = reported.start;
    lastSelectionEndPosition_ = reported.end;
}

void NKBNativeKeyboard::textFieldDidDelete() {
    unityCallback_->onSpecialKeyPressed(NKBSpecialKeyDelete);
}
