#include "bridge/NKBEditedField.h"

#include <algorithm>
#include <string>
#include <utility>

#include "bridge/NKBLineBreaks.h"
#include "bridge/NKBPlainText.h"
#include "bridge/NKBSpecialKey.h"
#include "bridge/NKBTextMerge.h"
#include "platform/Unicode.h"
#include "util/NKBUtil.h"
#include "validation/NKBCharacterValidation.h"
#include "validation/NKBLineType.h"

namespace {

// The selection of an input as offsets cut to 32 bits.
using Selection = NKBEngineKnowledge::Selection;

Selection selectionOf(const NKBEditableText& input) {
    const NKBTextRange range = input.selection();
    return {static_cast<int32_t>(range.start), static_cast<int32_t>(range.end)};
}

// The offset moved out of a surrogate pair to the pair's end.
int32_t outsidePair(const std::u16string& text, int32_t offset) {
    return static_cast<int32_t>(platform::unicode::outsidePair(text, offset));
}

// A text with its selection as an input holds it: its line breaks as NKBLineBreaks makes them,
// the selection following, and no position inside a surrogate pair.
NKBTextWithSelection heldAsInput(const std::u16string& text, int32_t start, int32_t end,
                                 bool multiline) {
    NKBTextWithSelection held{text, start, end};
    if (auto normalized = NKBLineBreaks::normalizedWithin(text, 0, text.size(), multiline)) {
        held.text = std::move(*normalized);
        held.selectionStart = NKBLineBreaks::mappedOffset(text, start);
        held.selectionEnd = NKBLineBreaks::mappedOffset(text, end);
    }
    held.selectionStart = outsidePair(held.text, held.selectionStart);
    held.selectionEnd = outsidePair(held.text, held.selectionEnd);
    return held;
}

// a + b - c in 32-bit two's-complement arithmetic, as the caret is computed.
int32_t wrappingCaret(int32_t start, size_t added, size_t removed) {
    const auto caret = static_cast<uint32_t>(start) + static_cast<uint32_t>(added) -
                       static_cast<uint32_t>(removed);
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
    const NKBTextWithSelection held =
        heldAsInput(pushed, selectionStartPosition, selectionEndPosition, input.isMultiline());
    const std::u16string& text = held.text;
    selectionStartPosition = held.selectionStart;
    selectionEndPosition = held.selectionEnd;
    const bool agreed = lastTextReported_ ? engineKnowledge_.lastReportIs(text) : lastText_ == text;
    if (forced || !agreed) {
        if (!input.writeText(text)) {
            return;
        }
        lastText_ = text;
        lastTextReported_ = false;
    } else if (selectionStartPosition == lastSelectionStartPosition_ &&
               selectionEndPosition == lastSelectionEndPosition_) {
        return;
    }
    if (input.writeSelection(selectionStartPosition, selectionEndPosition)) {
        lastSelectionStartPosition_ = selectionStartPosition;
        lastSelectionEndPosition_ = selectionEndPosition;
    }
}

void NKBEditedField::applyPush(NKBEditableText& input, const std::u16string& pushed,
                               int32_t selectionStartPosition, int32_t selectionEndPosition,
                               const NKBEngineKnowledge::Push& push) {
    // The engine's texts as the field holds them, so that a push made against an earlier push
    // compares with the field as that push left it.
    const bool multiline = input.isMultiline();
    const NKBTextWithSelection made =
        heldAsInput(pushed, selectionStartPosition, selectionEndPosition, multiline);
    std::optional<std::u16string> base;
    if (push.base) {
        base = NKBLineBreaks::normalized(*push.base, multiline);
    }
    // The push as made while the field holds its base (or the engine knew nothing); merged with
    // the player's edits otherwise.
    const auto merge = [&]() -> std::pair<bool, NKBTextMerge::Result> {
        const std::u16string& field = input.text();
        const auto selection = selectionOf(input);
        const NKBTextWithSelection now{field, selection.start, selection.end};
        if (base && *base == field) {
            return {true, NKBTextMerge::merge(*base, made, now)};
        }
        if (base && made.text == *base && NKBEngineKnowledge::received(field) == *base) {
            // An echo of what the engine received of a field holding more than that (past a
            // U+0000, lone surrogates): the field stays.
            return {true, {NKBTextMerge::Outcome::Field, now, std::nullopt}};
        }
        if (!base || NKBEngineKnowledge::received(field) == *base) {
            return {true,
                    {NKBTextMerge::Outcome::Push, made,
                     NKBTextMerge::Range{0, static_cast<int64_t>(field.size())}}};
        }
        return {false, NKBTextMerge::merge(*base, made, now)};
    };
    auto [asMade, merged] = merge();
    if (!asMade &&
        engineKnowledge_.reportedSince(push.number) == NKBEngineKnowledge::received(made.text)) {
        // The engine was told this very text after it pushed: the push has nothing the player's
        // letters since then lack.
        return;
    }
    if (merged.outcome == NKBTextMerge::Outcome::Field) {
        moveCaret(input, push, made);
        return;
    }
    if (const auto marked = input.markedRange()) {
        if (keepComposition(input, *marked, merged, made)) {
            return;
        }
        // The player's letters are merged as committed, corrected by the field's rules.
        input.commitMarkedText();
        merged = merge().second;
        if (merged.outcome == NKBTextMerge::Outcome::Field) {
            return;
        }
    }
    applyTextEditUpdate(input, merged.value.text, merged.value.selectionStart,
                        merged.value.selectionEnd, false);
}

void NKBEditedField::moveCaret(NKBEditableText& input, const NKBEngineKnowledge::Push& push,
                               const NKBTextWithSelection& made) {
    const NKBTextWithSelection base = heldAsInput(*push.base, push.baseSelection.start,
                                                  push.baseSelection.end, input.isMultiline());
    if (made.selectionStart == base.selectionStart && made.selectionEnd == base.selectionEnd) {
        return;
    }
    if (input.markedRange()) {
        // The caret leaves the marked letters: they are committed, as any move of the caret
        // commits them.
        input.commitMarkedText();
    }
    const std::u16string& field = input.text();
    const int32_t start =
        outsidePair(field, NKBTextMerge::mapped(base.text, field, made.selectionStart));
    const int32_t end =
        outsidePair(field, NKBTextMerge::mapped(base.text, field, made.selectionEnd));
    // The engine hears the player's letters with the caret it asked for; after a commit, with
    // the commit's report, which follows once the push is through.
    if (input.writeSelection(start, end) && !editHeld_) {
        const auto selection = selectionOf(input);
        report(field, selection.start, selection.end);
    }
}

bool NKBEditedField::keepComposition(NKBEditableText& input, const NKBTextRange& marked,
                                     const NKBTextMerge::Result& merged,
                                     const NKBTextWithSelection& made) {
    const std::u16string& field = input.text();
    const auto selection = selectionOf(input);
    if (merged.value.text == field) {
        // The push only speaks of the selection: an echo of the field's own one keeps the
        // letters marked, another one moves the caret away from them.
        return merged.value.selectionStart == selection.start &&
               merged.value.selectionEnd == selection.end;
    }
    const auto range = merged.engineRange;
    if (!range || (range->end > marked.start && range->start < marked.end)) {
        return false;
    }
    const auto replaced = static_cast<size_t>(range->end - range->start);
    const size_t inserted = merged.value.text.size() - (field.size() - replaced);
    const std::u16string replacement =
        merged.value.text.substr(static_cast<size_t>(range->start), inserted);
    if (!input.replaceAroundMarkedText(range->start, range->end, replacement)) {
        return false;
    }
    // The engine hears where the marked letters and the caret now lie, unless it pushed them so.
    const auto now = selectionOf(input);
    const auto markedNow = input.markedRange();
    if (input.text() != made.text || now.start != made.selectionStart ||
        now.end != made.selectionEnd || !markedNow || markedNow->start != marked.start) {
        reportUserEdit(input);
    }
    return true;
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
    // Nothing fits a field already at its limit; what fits of the rest is known once the field
    // has taken the insertion as it keeps it (keepWhatFits).
    if (characterLimit_ != 0 && text.size() - replaced >= characterLimit_) {
        return false;
    }
    const bool stripEmoji =
        input.hasFocus() && !emojisAllowed_ && NKBUtil::containsEmoji(replacement);
    // A typed emoji is refused; a paste keeps what is not emoji.
    if (stripEmoji && NKBUtil::removingEmoji(replacement).empty()) {
        return false;
    }
    pendingEdit_ =
        Edit{start, replacement.size(), text.size() - replaced + replacement.size(), stripEmoji};
    return true;
}

void NKBEditedField::textDidChange(NKBEditableText& input, bool requestBeingApplied) {
    if (const auto marked = input.markedRange()) {
        const auto start = static_cast<size_t>(marked->start);
        const auto length = static_cast<size_t>(marked->end - marked->start);
        composition_ = Composition{marked->start, input.text().substr(start, length)};
        pendingEdit_.reset();
    } else {
        const auto composition = std::exchange(composition_, std::nullopt);
        const auto edit = std::exchange(pendingEdit_, std::nullopt);
        if (composition) {
            // Letters withdrawn leave the text around them as it was.
            if (!std::exchange(compositionWithdrawn_, false)) {
                correctCommit(input, *composition);
            }
        } else if (edit && edit->length == input.text().size()) {
            keepWhatFits(input, edit->start, edit->inserted, edit->stripEmoji);
        } else {
            // Not the edit allowed in should-change: line breaks may lie anywhere.
            normalizeLineBreaks(input, 0, std::u16string::npos);
        }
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
    text.replaceText(0, before.size(), value);
    textDidChange(text, false);
    return text.text();
}

void NKBEditedField::correctCommit(NKBEditableText& input, const Composition& composition) {
    const std::u16string& text = input.text();
    const auto start = static_cast<size_t>(composition.start);
    // Letters no longer where they were marked are known only as part of the text.
    if (start > text.size() ||
        text.compare(start, composition.letters.size(), composition.letters) != 0) {
        normalizeLineBreaks(input, 0, std::u16string::npos);
        return;
    }
    keepWhatFits(input, start, composition.letters.size(), !emojisAllowed_);
}

void NKBEditedField::keepWhatFits(NKBEditableText& input, size_t start, size_t inserted,
                                  bool stripEmoji) {
    if (inserted == 0 || start + inserted > input.text().size()) {
        return;
    }
    // Each step corrects only the units it changes: a key that fits copies nothing, and none
    // copies or compares the whole text.
    size_t kept = inserted;
    if (stripEmoji) {
        const std::u16string letters =
            NKBUtil::removingEmoji(std::u16string_view(input.text()).substr(start, inserted));
        correctText(input, selectionOf(input).start, start, inserted, letters);
        kept = letters.size();
    }
    const size_t around = input.text().size() - kept;
    normalizeLineBreaks(input, start, start + kept);
    kept = input.text().size() - around;
    const std::u16string_view now = input.text();
    const size_t fits =
        unitsThatFit(now.substr(0, start), now.substr(start, kept), now.substr(start + kept));
    if (fits < kept) {
        correctText(input, selectionOf(input).start, start + fits, kept - fits, u"");
    }
}

size_t NKBEditedField::unitsThatFit(std::u16string_view prefix, std::u16string_view insertion,
                                    std::u16string_view suffix) {
    const uint64_t around = prefix.size() + suffix.size();
    // Only custom rules make a text longer than the units they judge (a replacement beyond
    // U+FFFF); any other kind keeps at most what it is given.
    const bool mayGrow = characterValidation_ == NKBCharacterValidationCustom;
    if (characterLimit_ == 0 || (!mayGrow && around + insertion.size() <= characterLimit_)) {
        return insertion.size();
    }
    // The length the field keeps with the first `units` of the insertion, validated as its
    // report will be.
    std::u16string text;
    const auto keptLength = [&](size_t units) -> uint64_t {
        if (characterValidation_ == NKBCharacterValidationNone) {
            return around + units;
        }
        text.assign(prefix).append(insertion.substr(0, units)).append(suffix);
        const auto caret = static_cast<int32_t>(prefix.size() + units);
        textValidator_.validate(u"", text, caret, -1);
        return textValidator_.resultText().size();
    };
    if (keptLength(insertion.size()) <= characterLimit_) {
        return insertion.size();
    }
    // The most units that fit, never ending inside a surrogate pair.
    size_t low = 0;
    size_t high = insertion.size();
    while (low + 1 < high) {
        const size_t middle = low + (high - low) / 2;
        (keptLength(middle) <= characterLimit_ ? low : high) = middle;
    }
    if (low > 0 && low < insertion.size() &&
        platform::unicode::isHighSurrogate(insertion[low - 1]) &&
        platform::unicode::isLowSurrogate(insertion[low])) {
        --low;
    }
    return low;
}

void NKBEditedField::normalizeLineBreaks(NKBEditableText& input, size_t first, size_t last) {
    const auto part = NKBLineBreaks::normalizedPart(input.text(), first, last, input.isMultiline());
    if (part) {
        correctText(input, selectionOf(input).start, part->start, part->length, part->units);
    }
}

void NKBEditedField::correctText(NKBEditableText& input, int32_t selectionStart, size_t start,
                                 size_t length, std::u16string_view replacement) {
    // The caret keeps its distance from the end of the text.
    const int32_t caret = wrappingCaret(selectionStart, replacement.size(), length);
    input.replaceText(start, length, replacement);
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
        // Only the units that validation changed are written back.
        const auto& change = textValidator_.resultDifference();
        if (change.inputEnd > change.start || change.resultEnd > change.start) {
            const std::u16string_view result = textValidator_.resultText();
            correctText(input, selection.start, change.start, change.inputEnd - change.start,
                        result.substr(change.start, change.resultEnd - change.start));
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
    lastTextReported_ = engineKnowledge_.reported(text, {start, end});
    unityCallback_->onTextEditUpdate(text, start, end, fieldId_);
    if (!lastTextReported_) {
        lastText_ = text;
    }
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
