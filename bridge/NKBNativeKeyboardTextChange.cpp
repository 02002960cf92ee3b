// The user's edits: allowed or refused before they happen, validated, corrected and reported to
// the engine after they happen. The delete key is reported as a special key.
//
// Marked text. An input method (Japanese, Chinese, Korean) shows the letters being composed as
// marked text until the player picks a candidate. Validating, rewriting or refusing them breaks
// the input method (the candidates vanish, letters double, a marked "k" is upper-cased before it
// becomes "か"), so while text is marked in the view:
//   - should-change: a change that starts a composition (nothing marked yet) follows the rules of
//     any insertion: a full field refuses it, emoji are refused where not allowed, and "\n" is the
//     done key as always. Once text is marked, every update of it is allowed: no limit check and
//     no emoji check (input methods offer emoji among their candidates).
//   - did-change: no validation, no rewrite, no clearing of the undo history. The engine hears
//     the text and selection as they are (it draws the marked letters), preceded by the marked
//     range through the composition callback.
//   - the commit: the committed letters count as one insertion made when the composition began.
//     Emoji are removed from them when the field does not allow them, then the whole text is
//     validated and corrected as after any edit, and reported, preceded once by the composition
//     callback's -1, -1. Letters removed instead of committed end the composition the same way.
//     The emoji are removed at the commit itself, also while an engine request holds the report
//     back, because only then is it known which letters were committed.
//
// Held edits. While an engine request is being applied (`currentEvent` is set) a user's edit is
// neither validated nor reported; it is remembered instead. When the tick's event pass finds no
// event, a remembered edit is handled at once as an edit of the current view as it then stands.
// The return key that reports done handles a remembered edit first, so that the engine has the
// field's text before it hears done.
#include <algorithm>
#include <string>
#include <utility>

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

// Places an empty selection at the caret: by positions in a single-line view, by a range in the
// multi-line view (which throws when the caret lies outside the text).
void placeCaret(platform::TextInput& input, int32_t caret) {
    if (auto* const textView = dynamic_cast<platform::TextView*>(&input)) {
        // A negative caret becomes a location far outside the text, which the view refuses.
        const auto location = static_cast<uint64_t>(static_cast<int64_t>(caret));
        textView->setSelectedRange({location, 0});
        return;
    }
    const auto position = input.positionFromPosition(input.beginningOfDocument(), caret);
    input.setSelectedTextRange(input.textRangeFromPosition(position, position));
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
    if (input.markedTextRange()) {
        // The input method updates its own letters; the field's rules wait for the commit.
        return true;
    }
    if (replacement.empty()) {
        return true;
    }
    if (replacement == u"\n" && lineType_ != NKBLineTypeMultiLineNewline) {
        handleHeldEdit();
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
    handleTextChange(textField);
}

void NKBNativeKeyboard::textViewDidChange(platform::TextView& textView) {
    handleTextChange(textView);
}

void NKBNativeKeyboard::handleTextChange(platform::TextInput& input) {
    if (const auto marked = input.markedTextRange()) {
        const auto start = static_cast<size_t>(marked->start.offset);
        const auto length = static_cast<size_t>(marked->end.offset - marked->start.offset);
        composition_ = Composition{marked->start.offset, input.text().substr(start, length)};
    } else if (composition_) {
        removeCommittedEmoji(input);
    }
    if (currentEvent_) {
        // The engine's own request is being applied: the edit waits for the hold to end.
        editHeld_ = true;
        return;
    }
    reportUserEdit(input);
}

void NKBNativeKeyboard::removeCommittedEmoji(platform::TextInput& input) {
    const Composition composition = *std::exchange(composition_, std::nullopt);
    const std::u16string text = input.text();
    const auto start = static_cast<size_t>(composition.start);
    // Letters removed rather than committed leave nothing to check.
    if (emojisAllowed_ || start > text.size() ||
        text.compare(start, composition.letters.size(), composition.letters) != 0) {
        return;
    }
    std::u16string result = text;
    result.replace(start, composition.letters.size(), NKBUtil::removingEmoji(composition.letters));
    if (result != text) {
        correctText(input, text, selectionOf(input).start, result);
    }
}

void NKBNativeKeyboard::correctText(platform::TextInput& input, const std::u16string& text,
                                    int32_t selectionStart, const std::u16string& result) {
    input.undoManager().removeAllActions();
    input.setText(result);
    // The caret keeps its distance from the end of the text.
    const int32_t caret = wrappingCaret(selectionStart, result.size(), text.size());
    try {
        placeCaret(input, caret);
    } catch (const platform::Exception&) {
        platform::Application::shared().log().write("iOS: Failed to change caret: " +
                                                    std::to_string(caret));
    }
}

void NKBNativeKeyboard::reportUserEdit(platform::TextInput& input) {
    editHeld_ = false;
    const auto marked = input.markedTextRange();
    if (!marked && characterValidation_ != NKBCharacterValidationNone) {
        const auto selection = selectionOf(input);
        const std::u16string text = input.text();
        const int32_t selectionStart = selection.end - selection.start > 0 ? selection.start : -1;
        textValidator_->validate(u"", text, selection.start, selectionStart);
        const std::u16string& result = textValidator_->resultText();
        if (!Extensions::isEqualToString(result, text)) {
            correctText(input, text, selection.start, result);
        }
    }

    if (marked) {
        compositionReported_ = true;
        unityCallback_->onComposition(static_cast<int32_t>(marked->start.offset),
                                      static_cast<int32_t>(marked->end.offset));
    } else if (compositionReported_) {
        compositionReported_ = false;
        unityCallback_->onComposition(-1, -1);
    }
    const auto reported = selectionOf(input);
    const std::u16string& text = input.text();
    unityCallback_->onTextEditUpdate(text, reported.start, reported.end);
    lastText_ = text;
    lastSelectionStartPosition_ = reported.start;
    lastSelectionEndPosition_ = reported.end;
}

void NKBNativeKeyboard::handleHeldEdit() {
    if (editHeld_) {
        reportUserEdit(currentTextInput());
    }
}

void NKBNativeKeyboard::textFieldDidDelete() {
    unityCallback_->onSpecialKeyPressed(NKBSpecialKeyDelete);
}
