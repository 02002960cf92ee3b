#include "bridge/NKBEditedField.h"

#include <algorithm>
#include <string>
#include <utility>

#include "bridge/NKBSpecialKey.h"
#include "util/Extensions.h"
#include "util/NKBUtil.h"
#include "validation/NKBCharacterValidation.h"
#include "validation/NKBLineType.h"

namespace {

// The selection of an input as offsets cut to 32 bits.
struct Selection {
    int32_t start;
    int32_t end;
};

Selection selectionOf(const NKBEditableText& input) {
    const NKBTextRange range = input.selection();
    return {static_cast<int32_t>(range.start), static_cast<int32_t>(range.end)};
}

// Length of the text once the range (clamped into it) is replaced.
uint64_t lengthAfterReplacing(const std::u16string& text, uint64_t location, uint64_t length,
                              const std::u16string& replacement) {
    const uint64_t textLength = text.size();
    const uint64_t start = std::min(location, textLength);
    const uint64_t replaced = std::min(length, textLength - start);
    return textLength - replaced + replacement.size();
}

// a + b - c in 32-bit two's-complement arithmetic, as the caret is computed.
int32_t wrappingCaret(int32_t start, size_t resultLength, size_t textLength) {
    const auto caret = static_cast<uint32_t>(start) + static_cast<uint32_t>(resultLength) -
                       static_cast<uint32_t>(textLength);
    return static_cast<int32_t>(caret);
}

}  // namespace

NKBEditedField::NKBEditedField(std::shared_ptr<const NKBUnityCallback> callbacks, Log log)
    : unityCallback_(std::move(callbacks)), log_(std::move(log)) {}

void NKBEditedField::configure(const NKBNativeKeyboardConfiguration& configuration) {
    characterValidation_ = configuration.characterValidation();
    emojisAllowed_ = configuration.emojisAllowed();
    lineType_ = configuration.lineType();
    // Widened with its sign: a negative limit becomes a length that no text reaches.
    characterLimit_ = static_cast<uint64_t>(static_cast<int64_t>(configuration.characterLimit()));
    textValidator_.setValidation(characterValidation_);
    textValidator_.setLineType(lineType_);
    textValidator_.setValidator(configuration.characterValidator());
}

void NKBEditedField::applyTextEditUpdate(NKBEditableText& input, const std::u16string& text,
                                         int32_t selectionStartPosition,
                                         int32_t selectionEndPosition, bool forced) {
    if (forced || lastText_ != text) {
        if (!input.writeText(text)) {
            return;
        }
        lastText_ = text;
    } else if (selectionStartPosition == lastSelectionStartPosition_ &&
               selectionEndPosition == lastSelectionEndPosition_) {
        return;
    }
    if (input.writeSelection(selectionStartPosition, selectionEndPosition)) {
        lastSelectionStartPosition_ = selectionStartPosition;
        lastSelectionEndPosition_ = selectionEndPosition;
    }
}

bool NKBEditedField::shouldChangeText(NKBEditableText& input, uint64_t location, uint64_t length,
                                      const std::u16string& replacement) {
    if (input.markedRange()) {
        // The input method updates its own letters; the field's rules wait for the commit.
        return true;
    }
    if (replacement.empty()) {
        return true;
    }
    if (replacement == u"\n" && lineType_ != NKBLineTypeMultiLineNewline) {
        handleHeldEdit(input);
        unityCallback_->onKeyboardDone();
        return false;
    }
    // The limit bites only once the field is full: a single paste may carry it past the limit,
    // after which only changes that end at or under it are allowed.
    if (characterLimit_ != 0 && input.text().size() >= characterLimit_ &&
        lengthAfterReplacing(input.text(), location, length, replacement) > characterLimit_) {
        return false;
    }
    if (input.hasFocus() && !emojisAllowed_ && NKBUtil::containsEmoji(replacement)) {
        return false;
    }
    return true;
}

void NKBEditedField::textDidChange(NKBEditableText& input, bool requestBeingApplied) {
    if (const auto marked = input.markedRange()) {
        const auto start = static_cast<size_t>(marked->start);
        const auto length = static_cast<size_t>(marked->end - marked->start);
        composition_ = Composition{marked->start, input.text().substr(start, length)};
    } else if (composition_) {
        removeCommittedEmoji(input);
    }
    if (requestBeingApplied) {
        // The engine's own request is being applied: the edit waits for the hold to end.
        editHeld_ = true;
        return;
    }
    reportUserEdit(input);
}

void NKBEditedField::removeCommittedEmoji(NKBEditableText& input) {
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

void NKBEditedField::correctText(NKBEditableText& input, const std::u16string& text,
                                 int32_t selectionStart, const std::u16string& result) {
    input.replaceText(result);
    // The caret keeps its distance from the end of the text.
    const int32_t caret = wrappingCaret(selectionStart, result.size(), text.size());
    if (!input.placeCaret(caret)) {
        log_("iOS: Failed to change caret: " + std::to_string(caret));
    }
}

void NKBEditedField::reportUserEdit(NKBEditableText& input) {
    editHeld_ = false;
    const auto marked = input.markedRange();
    if (!marked && characterValidation_ != NKBCharacterValidationNone) {
        const auto selection = selectionOf(input);
        const std::u16string text = input.text();
        const int32_t selectionStart = selection.end - selection.start > 0 ? selection.start : -1;
        textValidator_.validate(u"", text, selection.start, selectionStart);
        const std::u16string& result = textValidator_.resultText();
        if (!Extensions::isEqualToString(result, text)) {
            correctText(input, text, selection.start, result);
        }
    }

    if (marked) {
        compositionReported_ = true;
        unityCallback_->onComposition(static_cast<int32_t>(marked->start),
                                      static_cast<int32_t>(marked->end));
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

void NKBEditedField::handleHeldEdit(NKBEditableText& input) {
    if (editHeld_) {
        reportUserEdit(input);
    }
}

void NKBEditedField::deleteKeyPressed() const {
    unityCallback_->onSpecialKeyPressed(NKBSpecialKeyDelete);
}
