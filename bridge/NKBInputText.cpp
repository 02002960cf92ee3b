/*
 * Adapts one hidden input to NKBEditableText. Selection reads are turned into offsets from the
 * start of the document. Writes that can throw catch platform::Exception and report false instead.
 * replaceText catches nothing and also drops the undo history before it edits.
 */
#include "bridge/NKBInputText.h"

#include <utility>

#include "platform/Exception.h"
#include "platform/TextView.h"

NKBTextRange NKBInputText::selection() const {
    // Both ends are measured from the beginning of the document, so a caret after three units
    // gives {3, 3}.
    const auto range = input_.selectedTextRange();
    const auto beginning = input_.beginningOfDocument();
    return {input_.offsetFromPosition(beginning, range.start),
            input_.offsetFromPosition(beginning, range.end)};
}

std::optional<NKBTextRange> NKBInputText::markedRange() const {
    const auto marked = input_.markedTextRange();
    if (!marked) {
        return std::nullopt;
    }
    // The marked range takes the offsets stored in its positions directly, without measuring from
    // the beginning as selection does.
    return NKBTextRange{marked->start.offset, marked->end.offset};
}

bool NKBInputText::isMultiline() const {
    // The input counts as multi-line exactly when it is a platform::TextView.
    return dynamic_cast<const platform::TextView*>(&input_) != nullptr;
}

bool NKBInputText::writeText(const std::u16string& text) {
    try {
        view_.changeText(text);
        return true;
    } catch (const platform::Exception&) {
        return false;
    }
}

bool NKBInputText::writeSelection(int32_t start, int32_t end) {
    try {
        view_.changeSelection(start, end);
        return true;
    } catch (const platform::Exception&) {
        return false;
    }
}

void NKBInputText::replaceText(size_t start, size_t length, std::u16string_view replacement) {
    // The undo history is dropped first, so an undo afterwards cannot bring back text from before
    // this replacement.
    input_.undoManager().removeAllActions();
    input_.replaceText({start, length}, replacement);
}

bool NKBInputText::placeCaret(int32_t caret) {
    try {
        // The multi-line view takes a range and throws when the caret lies outside the text, so
        // such a caret is refused before it gets there (the web build catches no exception); a
        // single-line view takes positions and ignores one outside it.
        if (auto* const textView = dynamic_cast<platform::TextView*>(&input_)) {
            if (caret < 0 || static_cast<size_t>(caret) > textView->text().size()) {
                return false;
            }
            textView->setSelectedRange({static_cast<uint64_t>(caret), 0});
            return true;
        }
        // A single-line input gets an empty range at caret units from the beginning; caret 4
        // places it after the fourth unit.
        const auto position = input_.positionFromPosition(input_.beginningOfDocument(), caret);
        input_.setSelectedTextRange(input_.textRangeFromPosition(position, position));
        return true;
    } catch (const platform::Exception&) {
        return false;
    }
}

bool NKBInputText::replaceAroundMarkedText(int64_t start, int64_t end,
                                           const std::u16string& replacement) {
    try {
        // The ends become a start and a length: start 2 and end 5 replace three units, keeping the
        // marked text.
        input_.replaceOutsideMarkedText(
            {static_cast<uint64_t>(start), static_cast<uint64_t>(end - start)}, replacement);
        return true;
    } catch (const platform::Exception&) {
        return false;
    }
}
