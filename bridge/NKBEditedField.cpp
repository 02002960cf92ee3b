#include "bridge/NKBEditedField.h"

#include <algorithm>
#include <string>
#include <utility>

#include "bridge/NKBLineBreaks.h"
#include "bridge/NKBPlainText.h"
#include "bridge/NKBSpecialKey.h"
#include "bridge/NKBTextMerge.h"
#include "platform/Unicode.h"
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
    fieldId_ = configuration.fieldId();
    characterValidation_ = configuration.characterValidation();
    emojisAllowed_ = configuration.emojisAllowed();
    lineType_ = configuration.lineType();
    // Widened with its sign: a negative limit becomes a length that no text reaches.
    characterLimit_ = static_cast<uint64_t>(static_cast<int64_t>(configuration.characterLimit()));
    textValidator_.setValidation(characterValidation_);
    textValidator_.setLineType(lineType_);
    textValidator_.setValidator(configuration.characterValidator());
}

void NKBEditedField::applyTextEditUpdate(NKBEditableText& input, const std::u16string& pushed,
                                         int32_t selectionStartPosition,
                                         int32_t selectionEndPosition, bool forced) {
    const auto normalized =
        NKBLineBreaks::normalizedWithin(pushed, 0, pushed.size(), input.isMultiline());
    const std::u16string& text = normalized ? *normalized : pushed;
    if (normalized) {
        selectionStartPosition = NKBLineBreaks::mappedOffset(pushed, selectionStartPosition);
        selectionEndPosition = NKBLineBreaks::mappedOffset(pushed, selectionEndPosition);
    }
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

void NKBEditedField::applyPush(NKBEditableText& input, const std::u16string& text,
                               int32_t selectionStartPosition, int32_t selectionEndPosition,
                               const NKBEngineKnowledge::Push& push) {
    const auto& base = push.base;
    if (!base || NKBEngineKnowledge::received(input.text()) == *base) {
        applyTextEditUpdate(input, text, selectionStartPosition, selectionEndPosition, false);
        return;
    }
    // The engine was told this very text after it pushed: the push has nothing the player's
    // letters since then lack.
    if (engineKnowledge_.reportedSince(push.number) == NKBEngineKnowledge::received(text)) {
        return;
    }
    if (input.markedRange()) {
        // The player's letters are merged as committed, corrected by the field's rules.
        input.commitMarkedText();
    }
    const auto selection = selectionOf(input);
    const auto merged =
        NKBTextMerge::merge(*base, {text, selectionStartPosition, selectionEndPosition},
                            {input.text(), selection.start, selection.end});
    if (merged.outcome == NKBTextMerge::Outcome::Field) {
        return;
    }
    applyTextEditUpdate(input, merged.value.text, merged.value.selectionStart,
                        merged.value.selectionEnd, false);
}

void NKBEditedField::reportIfEngineBehind(NKBEditableText& input, uint64_t pushNumber) {
    if (editHeld_) {
        return;
    }
    const auto known = engineKnowledge_.knownAfter(pushNumber);
    if (!known || *known == NKBEngineKnowledge::received(input.text())) {
        return;
    }
    const auto selection = selectionOf(input);
    report(input.text(), selection.start, selection.end);
}

void NKBEditedField::finishComposition(NKBEditableText& input) {
    if (input.markedRange()) {
        // The commit comes back as the input's did-change.
        input.commitMarkedText();
    }
    handleHeldEdit(input);
}

bool NKBEditedField::shouldChangeText(NKBEditableText& input, uint64_t location, uint64_t length,
                                      const std::u16string& replacement) {
    pendingCut_.reset();
    pendingEdit_.reset();
    if (const auto marked = input.markedRange()) {
        // The input method updates its own letters; the field's rules wait for the commit.
        // Replacing all of them by nothing withdraws them.
        compositionWithdrawn_ = replacement.empty() &&
                                location == static_cast<uint64_t>(marked->start) &&
                                length == static_cast<uint64_t>(marked->end - marked->start);
        return true;
    }
    const std::u16string& text = input.text();
    const size_t start = static_cast<size_t>(std::min<uint64_t>(location, text.size()));
    const auto replaced = static_cast<size_t>(std::min<uint64_t>(length, text.size() - start));
    if (replacement.empty()) {
        pendingEdit_ = Edit{start, 0, text.size() - replaced};
        return true;
    }
    if (replacement == u"\n" && lineType_ != NKBLineTypeMultiLineNewline) {
        handleHeldEdit(input);
        unityCallback_->onKeyboardDone(fieldId_);
        return false;
    }
    const size_t fits = unitsThatFit(text, replaced, replacement);
    if (fits == 0) {
        return false;
    }
    if (input.hasFocus() && !emojisAllowed_ && NKBUtil::containsEmoji(replacement)) {
        return false;
    }
    if (fits < replacement.size()) {
        pendingCut_ = Cut{start, replacement.size(), fits};
    }
    pendingEdit_ = Edit{start, fits, text.size() - replaced + fits};
    return true;
}

size_t NKBEditedField::unitsThatFit(const std::u16string& text, uint64_t replaced,
                                    const std::u16string& insertion) const {
    const uint64_t remaining = text.size() - replaced;
    if (characterLimit_ == 0 || remaining + insertion.size() <= characterLimit_) {
        return insertion.size();
    }
    if (remaining >= characterLimit_) {
        return 0;
    }
    auto fits = static_cast<size_t>(characterLimit_ - remaining);
    if (platform::unicode::isHighSurrogate(insertion[fits - 1]) &&
        platform::unicode::isLowSurrogate(insertion[fits])) {
        --fits;
    }
    return fits;
}

void NKBEditedField::textDidChange(NKBEditableText& input, bool requestBeingApplied) {
    if (const auto marked = input.markedRange()) {
        const auto start = static_cast<size_t>(marked->start);
        const auto length = static_cast<size_t>(marked->end - marked->start);
        composition_ = Composition{marked->start, input.text().substr(start, length)};
        pendingCut_.reset();
        pendingEdit_.reset();
    } else {
        // Where the edit may have written line breaks: the units it inserted, when it is the one
        // allowed in should-change; the whole text otherwise.
        size_t first = 0;
        size_t last = std::u16string::npos;
        if (const auto composition = std::exchange(composition_, std::nullopt)) {
            // Letters withdrawn leave the text around them as it was.
            if (!std::exchange(compositionWithdrawn_, false)) {
                correctCommit(input, *composition);
            }
        } else {
            if (pendingCut_) {
                cutInsertion(input);
            }
            if (pendingEdit_ && pendingEdit_->length == input.text().size()) {
                first = pendingEdit_->start;
                last = first + pendingEdit_->inserted;
            }
        }
        pendingEdit_.reset();
        normalizeLineBreaks(input, first, last);
    }
    compositionWithdrawn_ = false;
    if (requestBeingApplied) {
        // The engine's own request is being applied: the edit waits for the hold to end.
        editHeld_ = true;
        return;
    }
    reportUserEdit(input);
}

std::u16string NKBEditedField::fill(const std::u16string& before, const std::u16string& value,
                                    bool multiline) {
    NKBPlainText text(before, multiline);
    if (!shouldChangeText(text, 0, before.size(), value)) {
        return before;
    }
    text.replaceText(value);
    textDidChange(text, false);
    return text.text();
}

void NKBEditedField::correctCommit(NKBEditableText& input, const Composition& composition) {
    const std::u16string text = input.text();
    const auto start = static_cast<size_t>(composition.start);
    // Letters no longer where they were marked leave nothing to check.
    if (start > text.size() ||
        text.compare(start, composition.letters.size(), composition.letters) != 0) {
        return;
    }
    std::u16string letters =
        emojisAllowed_ ? composition.letters : NKBUtil::removingEmoji(composition.letters);
    letters.resize(unitsThatFit(text, composition.letters.size(), letters));
    std::u16string result = text;
    result.replace(start, composition.letters.size(), letters);
    if (result != text) {
        correctText(input, text, selectionOf(input).start, std::move(result));
    }
}

void NKBEditedField::cutInsertion(NKBEditableText& input) {
    const Cut cut = *std::exchange(pendingCut_, std::nullopt);
    const std::u16string& text = input.text();
    if (cut.start + cut.length > text.size()) {
        return;
    }
    std::u16string result = text;
    result.erase(cut.start + cut.kept, cut.length - cut.kept);
    input.replaceText(std::move(result));
    const auto caret = static_cast<int32_t>(cut.start + cut.kept);
    if (!input.placeCaret(caret)) {
        log_("iOS: Failed to change caret: " + std::to_string(caret));
    }
}

void NKBEditedField::normalizeLineBreaks(NKBEditableText& input, size_t first, size_t last) {
    const std::u16string& text = input.text();
    if (auto result = NKBLineBreaks::normalizedWithin(text, first, last, input.isMultiline())) {
        correctText(input, text, selectionOf(input).start, std::move(*result));
    }
}

void NKBEditedField::correctText(NKBEditableText& input, const std::u16string& text,
                                 int32_t selectionStart, std::u16string result) {
    // The caret keeps its distance from the end of the text (which may be the input's own).
    const int32_t caret = wrappingCaret(selectionStart, result.size(), text.size());
    input.replaceText(std::move(result));
    if (!input.placeCaret(caret)) {
        log_("iOS: Failed to change caret: " + std::to_string(caret));
    }
}

void NKBEditedField::reportUserEdit(NKBEditableText& input) {
    editHeld_ = false;
    const auto marked = input.markedRange();
    if (!marked && characterValidation_ != NKBCharacterValidationNone) {
        const auto selection = selectionOf(input);
        const std::u16string& text = input.text();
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
                                      static_cast<int32_t>(marked->end), fieldId_);
    } else if (compositionReported_) {
        compositionReported_ = false;
        unityCallback_->onComposition(-1, -1, fieldId_);
    }
    const auto reported = selectionOf(input);
    report(input.text(), reported.start, reported.end);
}

void NKBEditedField::report(const std::u16string& text, int32_t start, int32_t end) {
    // Known before the engine hears it: a push made from inside the callback is made against it.
    engineKnowledge_.reported(text);
    unityCallback_->onTextEditUpdate(text, start, end, fieldId_);
    lastText_ = text;
    lastSelectionStartPosition_ = start;
    lastSelectionEndPosition_ = end;
}

void NKBEditedField::handleHeldEdit(NKBEditableText& input) {
    if (editHeld_) {
        reportUserEdit(input);
    }
}

void NKBEditedField::deleteKeyPressed() const {
    unityCallback_->onSpecialKeyPressed(NKBSpecialKeyDelete, fieldId_);
}
