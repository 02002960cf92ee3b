/*
 * Implements the editing engine shared by both inputs. Program edits (setText, replaceText,
 * replaceOutsideMarkedText) rewrite text_ and then tell the observers and the input binding,
 * without asking the delegate. User edits (insertText, deleteBackward, setMarkedText) first ask
 * shouldChange, then call replaceClamped, then update the selection, undo count, observers,
 * binding and didChange, in that order. Most entry points call unmarkText first, so marked text is
 * committed before they act. Selections go through selectOffsets, which clamps, orders and keeps
 * offsets outside surrogate pairs; focus moves through the shared Application's first responder
 * and its keyboard.
 */
#include "platform/TextInput.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Application.h"
#include "platform/InputBinding.h"
#include "platform/Unicode.h"

namespace platform {

namespace {

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Points per UTF-16 unit when a touch is turned into a caret position.
constexpr double pointsPerUnit = 10;

}  // namespace

TextInput::TextInput(Rect frame) : View(frame) {}

TextInput::~TextInput() {
    inputBinding::destroyed(*this);
}

// --- Text and selection

void TextInput::setText(std::u16string text) {
    // Committing first fires didChange for the old marked text; otherwise markedRange_ would point
    // into text that no longer holds it.
    unmarkText();
    text_ = std::move(text);
    selectionStart_ = selectionEnd_ = length();
    notifyTextObservers();
    inputBinding::changed(*this);
}

// As with setText, the caret goes to the end of the whole text: replacing {1, 1} of "abc" by "XY"
// gives "aXYc" with the caret at 4.
void TextInput::replaceText(Range range, std::u16string_view replacement) {
    unmarkText();
    replaceClamped(range, replacement);
    selectionStart_ = selectionEnd_ = length();
    notifyTextObservers();
    inputBinding::changed(*this);
}

void TextInput::addTextObserver(TextObserver observer) {
    // An empty std::function is dropped here, so notifyTextObservers never calls one.
    if (observer) {
        textObservers_.push_back(std::move(observer));
    }
}

void TextInput::notifyTextObservers() const {
    for (const auto& observer : textObservers_) {
        observer(*this);
    }
}

TextPosition TextInput::endOfDocument() const {
    return {length()};
}

std::optional<TextPosition> TextInput::positionFromPosition(TextPosition from,
                                                            int64_t offset) const {
    int64_t result = 0;
    // Overflow and any result outside 0..length give none: from 3 with offset -5 gives -2, so
    // none.
    if (__builtin_add_overflow(from.offset, offset, &result) || result < 0 || result > length()) {
        return std::nullopt;
    }
    return TextPosition{result};
}

int64_t TextInput::offsetFromPosition(TextPosition from, TextPosition to) const {
    int64_t result = 0;
    // On overflow the answer saturates in the direction of the true difference.
    if (__builtin_sub_overflow(to.offset, from.offset, &result)) {
        return to.offset < from.offset ? std::numeric_limits<int64_t>::min()
                                       : std::numeric_limits<int64_t>::max();
    }
    return result;
}

std::optional<TextRange> TextInput::textRangeFromPosition(std::optional<TextPosition> from,
                                                          std::optional<TextPosition> to) const {
    if (!from || !to) {
        return std::nullopt;
    }
    if (to->offset < from->offset) {
        std::swap(from, to);
    }
    return TextRange{*from, *to};
}

TextRange TextInput::selectedTextRange() const {
    return {{selectionStart_}, {selectionEnd_}};
}

void TextInput::setSelectedTextRange(const std::optional<TextRange>& range) {
    if (range) {
        unmarkText();
        selectOffsets(range->start.offset, range->end.offset);
    }
}

Range TextInput::selectedRange() const {
    return {static_cast<uint64_t>(selectionStart_),
            static_cast<uint64_t>(selectionEnd_ - selectionStart_)};
}

// --- Marked text

void TextInput::setMarkedText(const std::u16string& markedText, Range selectedRange) {
    // The edit range is the marked range, else the selection: marked 2..4 gives {2, 2}.
    const Range range =
        markedRange_
            ? Range{static_cast<uint64_t>(markedRange_->start.offset),
                    static_cast<uint64_t>(markedRange_->end.offset - markedRange_->start.offset)}
            : this->selectedRange();
    // Nothing to remove, nothing to insert and no marking to end.
    if (markedText.empty() && range.length == 0 && !markedRange_) {
        return;
    }
    if (!shouldChange(range, markedText)) {
        return;
    }
    // The start comes from the clamped range, because the delegate may have changed the text while
    // it was asked.
    const int64_t start = replaceClamped(range, markedText);
    if (markedText.empty()) {
        markedRange_.reset();
    } else {
        markedRange_ = TextRange{{start}, {start + static_cast<int64_t>(markedText.size())}};
    }
    // The selection within the marked text, clamped into it.
    const uint64_t first = std::min<uint64_t>(selectedRange.location, markedText.size());
    // With markedText "abc" and selectedRange {5, 2}: first is 3, last is 3 + min(2, 0) = 3, so
    // the caret sits after the marked text.
    const uint64_t last =
        first + std::min<uint64_t>(selectedRange.length, markedText.size() - first);
    selectionStart_ = unicode::outsidePair(text_, start + static_cast<int64_t>(first));
    selectionEnd_ = unicode::outsidePair(text_, start + static_cast<int64_t>(last));
    // Observers hear of the change before the delegate's didChange.
    undoManager_.registerAction();
    notifyTextObservers();
    inputBinding::changed(*this);
    didChange();
}

void TextInput::replaceOutsideMarkedText(Range range, const std::u16string& replacement) {
    const auto size = static_cast<uint64_t>(text_.size());
    // The range is clamped as replaceClamped clamps it, and before the replacement, because its
    // old end is needed below.
    const auto start = static_cast<int64_t>(std::min(range.location, size));
    const auto end =
        start + static_cast<int64_t>(std::min(range.length, size - static_cast<uint64_t>(start)));
    // The inequalities are strict, so a range that only touches the marked text keeps the marking:
    // with marked 4..6, range {2, 2} ends at 4 and does not overlap.
    if (markedRange_ && end > markedRange_->start.offset && start < markedRange_->end.offset) {
        unmarkText();
    }
    replaceClamped(range, replacement);
    // Replacing {1, 2} by "X" gives a growth of -1.
    const int64_t growth = static_cast<int64_t>(replacement.size()) - (end - start);
    const bool marksMove = markedRange_ && end <= markedRange_->start.offset;
    // A position among the marked letters moves with them; any other after the range moves with
    // the text, and one inside it goes to the replacement's end.
    const auto moved = [&](int64_t offset) {
        if (markedRange_ && offset >= markedRange_->start.offset &&
            offset <= markedRange_->end.offset) {
            // When the marks stay, the range lies at or after their end, so a position among them,
            // their end included, stays put.
            return marksMove ? offset + growth : offset;
        }
        if (offset <= start) {
            return offset;
        }
        // In "abcdef" with marked 4..6, replacing {1, 2} by "X": offset 2 goes to 2, the
        // replacement's end; 3 goes to 2; 5 in the marks goes to 4.
        return offset >= end ? offset + growth : start + static_cast<int64_t>(replacement.size());
    };
    selectionStart_ = unicode::outsidePair(text_, moved(selectionStart_));
    selectionEnd_ = unicode::outsidePair(text_, moved(selectionEnd_));
    if (marksMove) {
        markedRange_ =
            TextRange{{markedRange_->start.offset + growth}, {markedRange_->end.offset + growth}};
    }
    notifyTextObservers();
    inputBinding::changed(*this);
}

void TextInput::unmarkText() {
    if (!markedRange_) {
        return;
    }
    markedRange_.reset();
    didChange();
}

// A negative offset gives 0; one past the end gives the length.
int64_t TextInput::clampOffset(int64_t offset) const {
    return std::clamp<int64_t>(offset, 0, length());
}

void TextInput::selectOffsets(int64_t start, int64_t end) {
    // Never between the halves of a surrogate pair: a key there would part them.
    start = unicode::outsidePair(text_, clampOffset(start));
    end = unicode::outsidePair(text_, clampOffset(end));
    // The ends are ordered after adjusting, so select(5, 2) gives 2..5.
    selectionStart_ = std::min(start, end);
    selectionEnd_ = std::max(start, end);
    inputBinding::changed(*this);
}

// --- Responder

bool TextInput::becomeFirstResponder() {
    Application& application = Application::shared();
    const auto previous = application.firstResponder();
    // No resign, no focus or begin-editing callbacks.
    if (previous.get() == this) {
        return true;
    }
    const auto self = std::static_pointer_cast<TextInput>(weak_from_this().lock());
    // The weak pointer is empty when the input is not owned by a std::shared_ptr, so it cannot be
    // stored as first responder.
    if (!self) {
        return false;
    }
    if (previous) {
        previous->unmarkText();
        // The focus passes straight over: the keyboard is not told of this resign.
        application.setFirstResponder({});
        // The first responder is cleared before this, so the previous input's delegate sees it no
        // longer focused.
        previous->didEndEditing();
    }
    application.setFirstResponder(self);
    inputBinding::focused(*this);
    // The keyboard is told only when the focus comes from no input; passing between inputs leaves
    // it as it is.
    if (!previous) {
        application.keyboard().inputTookFocus();
    }
    // This input is already first responder when the delegate hears.
    didBeginEditing();
    return true;
}

bool TextInput::resignFirstResponder() {
    if (!isFirstResponder()) {
        return false;
    }
    // Committing happens while this input still has the focus.
    unmarkText();
    Application& application = Application::shared();
    application.setFirstResponder({});
    inputBinding::resigned(*this);
    application.keyboard().inputResigned();
    didEndEditing();
    return true;
}

bool TextInput::isFirstResponder() const {
    return Application::shared().firstResponder().get() == this;
}

void TextInput::reloadInputViews() {
    ++reloadCount_;
    inputBinding::traitsReloaded(*this);
}

// --- The user's actions

void TextInput::insertText(const std::u16string& text) {
    unmarkText();
    const Range selection = selectedRange();
    // With no selected text and nothing to insert, no delegate is asked.
    if (text.empty() && selection.length == 0) {
        return;
    }
    if (!shouldChange(selection, text)) {
        return;
    }
    applyEdit(selection, text);
}

void TextInput::deleteBackward() {
    unmarkText();
    Range range = selectedRange();
    if (range.length == 0) {
        const auto caret = static_cast<size_t>(selectionStart_);
        if (caret == 0) {
            return;
        }
        // In "a" followed by a surrogate pair, a caret at 3 deletes {1, 2}; a lone low surrogate
        // goes as one unit.
        const bool pair =
            caret >= 2 && isLowSurrogate(text_[caret - 1]) && isHighSurrogate(text_[caret - 2]);
        range.length = pair ? 2 : 1;
        range.location = caret - range.length;
    }
    if (!shouldChange(range, u"")) {
        return;
    }
    applyEdit(range, u"");
}

int64_t TextInput::replaceClamped(Range range, std::u16string_view replacement) {
    const auto size = static_cast<uint64_t>(text_.size());
    const uint64_t location = std::min(range.location, size);
    // location <= size, so the subtraction never wraps: in a text of 3 units, {5, 2} becomes {3,
    // 0}, an append.
    const uint64_t length = std::min(range.length, size - location);
    text_.replace(static_cast<size_t>(location), static_cast<size_t>(length), replacement);
    return static_cast<int64_t>(location);
}

void TextInput::applyEdit(Range range, const std::u16string& replacement) {
    const int64_t start = replaceClamped(range, replacement);
    // Replacing {1, 1} by "XY" puts the caret at 3.
    selectionStart_ = selectionEnd_ = start + static_cast<int64_t>(replacement.size());
    undoManager_.registerAction();
    notifyTextObservers();
    inputBinding::changed(*this);
    didChange();
}

void TextInput::select(int64_t start, int64_t end) {
    unmarkText();
    selectOffsets(start, end);
}

void TextInput::pressReturn() {
    insertText(u"\n");
}

// --- Touches

int64_t TextInput::offsetAtTouch(const std::vector<Touch>& touches) const {
    if (touches.empty()) {
        return selectionEnd_;
    }
    // At 10 points per unit, x = 25 gives 2 and x = -3 gives -1.
    const double units = std::floor(touches.front().location.x / pointsPerUnit);
    // NaN and negative positions land at the start, positions past the text at its end.
    int64_t offset = 0;
    // A NaN fails both comparisons, so the offset stays 0.
    if (units >= static_cast<double>(length())) {
        offset = length();
    } else if (units > 0) {
        offset = static_cast<int64_t>(units);
    }
    // Never between the halves of a surrogate pair.
    const auto index = static_cast<size_t>(offset);
    // Unlike outsidePair, a touch inside a pair steps back to its start.
    if (offset > 0 && offset < length() && isLowSurrogate(text_[index]) &&
        isHighSurrogate(text_[index - 1])) {
        --offset;
    }
    return offset;
}

void TextInput::touchesBegan(const std::vector<Touch>& touches) {
    unmarkText();
    // Kept so that touchesCancelled can put it back.
    selectionBeforeTouch_ = selectedTextRange();
    touchAnchor_ = offsetAtTouch(touches);
    selectOffsets(*touchAnchor_, *touchAnchor_);
}

void TextInput::touchesMoved(const std::vector<Touch>& touches) {
    if (touchAnchor_) {
        selectOffsets(*touchAnchor_, offsetAtTouch(touches));
    }
}

void TextInput::touchesEnded(const std::vector<Touch>& touches) {
    // The last position is applied before the anchor is cleared; later moves are ignored.
    touchesMoved(touches);
    touchAnchor_.reset();
}

void TextInput::touchesCancelled(const std::vector<Touch>& /*touches*/) {
    if (touchAnchor_) {
        // setSelectedTextRange clamps, because the text may have changed during the touch.
        setSelectedTextRange(selectionBeforeTouch_);
        touchAnchor_.reset();
    }
}

}  // namespace platform
