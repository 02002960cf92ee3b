#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"
#include "platform/InputAssistantItem.h"
#include "platform/InputTraits.h"
#include "platform/TextPosition.h"
#include "platform/UndoManager.h"
#include "platform/View.h"

namespace platform {

// The common base of the text field and the text view: UTF-16 text with a selection, input
// traits, focus, and the user's edits as they happen on a device. Offsets and lengths are UTF-16
// units. Main thread only.
//
// An input method's uncommitted letters are marked text: they sit in the text, inside the marked
// range, until the input method commits them. Anything else that changes the text or the
// selection (a program, the user's other keys, a touch) or takes the focus away commits them
// first, as a device does: the marked range is cleared and did-change fires before it acts.
class TextInput : public View {
  public:
    explicit TextInput(Rect frame = {});
    ~TextInput() override;

    // --- Text and selection

    const std::u16string& text() const { return text_; }

    // Replaces the whole text, as a program does: the caret goes to the end; no delegate is
    // asked or told, no undo action is recorded. Marked text is committed first.
    void setText(std::u16string text);

    // The same for the units of `range` (clamped into the text) alone, which become
    // `replacement`: the text after them moves, the rest stays in place.
    void replaceText(Range range, std::u16string_view replacement);

    // Observes the text: the observer is called after every change of the text, a program's or
    // the user's, before any delegate hears of a user's edit. Observers are never removed.
    using TextObserver = std::function<void(const TextInput& input)>;
    void addTextObserver(TextObserver observer);

    // Position 0, and the position after the last unit.
    TextPosition beginningOfDocument() const { return {0}; }
    TextPosition endOfDocument() const;

    // The position `offset` units from `from`; none when it lies outside 0..length (also on
    // overflow).
    std::optional<TextPosition> positionFromPosition(TextPosition from, int64_t offset) const;

    // Units from `from` to `to` (negative when `to` comes first).
    int64_t offsetFromPosition(TextPosition from, TextPosition to) const;

    // The range between the two positions, ordered so that start <= end; none when either is
    // none.
    std::optional<TextRange> textRangeFromPosition(std::optional<TextPosition> from,
                                                   std::optional<TextPosition> to) const;

    // The selection; start == end is the caret.
    TextRange selectedTextRange() const;

    // Selects the range, its ends ordered and clamped into the text. None leaves the selection
    // (and any marked text) unchanged. No delegate is told of the selection; marked text is
    // committed first.
    void setSelectedTextRange(const std::optional<TextRange>& range);

    // The selection as location and length.
    Range selectedRange() const;

    // --- Marked text (an input method's composition)

    // The input method shows `markedText` as marked text. It replaces the marked text or, when
    // nothing is marked, the selection; the delegate's should-change is asked with that range and
    // `markedText` (refused: nothing changes). When allowed the text is replaced, the marked range
    // covers the new marked text, the selection is `selectedRange` inside it (clamped into it), an
    // undo action is recorded and did-change fires. An empty `markedText` removes the marked
    // letters and ends the marking (nothing is marked afterwards); with nothing marked and an
    // empty selection it does nothing.
    void setMarkedText(const std::u16string& markedText, Range selectedRange);

    // The input method commits the marked text as it stands: the marked range is cleared, the
    // text and the selection stay, and did-change fires; no should-change is asked. With nothing
    // marked nothing happens.
    void unmarkText();

    // A program replaces `range` (clamped into the text) while the input method composes
    // elsewhere: when the range lies apart from the marked text (touching it at most), the marked
    // letters stay marked and, with the selection, move with the text before them; otherwise the
    // marked text is committed first, as setText does. No delegate is asked or told, no undo action
    // is recorded.
    void replaceOutsideMarkedText(Range range, const std::u16string& replacement);

    // The marked range, or none when nothing is marked.
    std::optional<TextRange> markedTextRange() const { return markedRange_; }

    // --- Input traits: platform values, stored as given

    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    AutocorrectionType autocorrectionType() const { return autocorrectionType_; }
    void setAutocorrectionType(AutocorrectionType type) { autocorrectionType_ = type; }
    AutocapitalizationType autocapitalizationType() const { return autocapitalizationType_; }
    void setAutocapitalizationType(AutocapitalizationType type) { autocapitalizationType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    bool isSecureTextEntry() const { return secureTextEntry_; }  // false unless set
    void setSecureTextEntry(bool secure) { secureTextEntry_ = secure; }
    // The kind of content, for autofill: "" for none.
    const std::string& textContentType() const { return textContentType_; }
    void setTextContentType(std::string type) { textContentType_ = std::move(type); }

    // The shortcuts bar shown above the keyboard while this input has the focus.
    InputAssistantItem& inputAssistantItem() { return inputAssistantItem_; }

    // A view shown on top of the keyboard while this input has the focus, or null (the default).
    std::shared_ptr<View> inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> view) {
        inputAccessoryView_ = std::move(view);
    }

    UndoManager& undoManager() { return undoManager_; }

    // --- Responder

    // Takes the input focus. Already the first responder: true, nothing changes. Otherwise the
    // current first responder, if any, commits its marked text and resigns without the on-screen
    // keyboard being told (the focus passes straight over and the keyboard stays as it is), this
    // input becomes the first responder and, when no input had the focus, the keyboard is told that
    // an input took it. Then the delegate's did-begin-editing is called. An input not owned by a
    // std::shared_ptr cannot take the focus: false.
    virtual bool becomeFirstResponder();

    // Drops the input focus. Not the first responder: false, nothing happens. Otherwise the marked
    // text is committed, no input has the focus any more, the keyboard is told that the focused
    // input resigned, and the delegate's did-end-editing is called; true.
    virtual bool resignFirstResponder();

    // True while this input has the application's input focus.
    bool isFirstResponder() const;

    // Makes the keyboard take up changed traits. Nothing is posted; the reloads are counted.
    virtual void reloadInputViews();
    size_t reloadCount() const { return reloadCount_; }

    // --- The user's actions, as on a device (each commits marked text first)

    // Types or pastes the text over the selection. Asks should-change with (selection, text);
    // when allowed, replaces the selection, puts the caret after the inserted text, records an
    // undo action and fires did-change. Refused: nothing changes. An empty text over an empty
    // selection does nothing.
    void insertText(const std::u16string& text);

    // The delete key: removes the selection or, at a caret, the code point before it (a
    // surrogate pair as one; a lone surrogate as one unit). Asks should-change with an empty
    // replacement; when allowed, removes, records an undo action and fires did-change. With
    // nothing to delete (caret at 0) no delegate is asked or told.
    virtual void deleteBackward();

    // The user selects from start to end: clamped into the text and ordered. No delegate is
    // told.
    void select(int64_t start, int64_t end);

    // The return key: insertText("\n"). The text field overrides it.
    virtual void pressReturn();

    // --- Touches: a touch places the caret at the unit under it (10 points per unit from the
    // left edge, clamped into the text, never inside a surrogate pair); dragging selects from
    // where the touch began; a cancelled touch puts back the selection it found.

    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;

  protected:
    // The delegate's decision on replacing the range by the replacement.
    virtual bool shouldChange(Range range, const std::u16string& replacement) = 0;
    // Tells the delegate and targets that the user changed the text.
    virtual void didChange() = 0;
    // Tell the delegate that editing began or ended.
    virtual void didBeginEditing() {}
    virtual void didEndEditing() {}

    // Replaces the range (clamped into the text) by the replacement as a user edit would:
    // caret after the replacement, undo action, did-change.
    void applyEdit(Range range, const std::u16string& replacement);

  private:
    // Replaces the range, clamped into the text (the delegate may have changed the text while it
    // was asked), and answers where the replacement starts.
    int64_t replaceClamped(Range range, std::u16string_view replacement);
    int64_t length() const { return static_cast<int64_t>(text_.size()); }
    void notifyTextObservers() const;
    int64_t clampOffset(int64_t offset) const;
    int64_t offsetAtTouch(const std::vector<Touch>& touches) const;
    void selectOffsets(int64_t start, int64_t end);

    std::u16string text_;
    int64_t selectionStart_ = 0;
    int64_t selectionEnd_ = 0;

    KeyboardType keyboardType_ = KeyboardTypeDefault;
    AutocorrectionType autocorrectionType_ = AutocorrectionTypeDefault;
    AutocapitalizationType autocapitalizationType_ = AutocapitalizationTypeSentences;
    ReturnKeyType returnKeyType_ = ReturnKeyTypeDefault;
    bool secureTextEntry_ = false;
    std::string textContentType_;

    InputAssistantItem inputAssistantItem_;
    std::shared_ptr<View> inputAccessoryView_;
    UndoManager undoManager_;
    size_t reloadCount_ = 0;
    std::vector<TextObserver> textObservers_;

    // The input method's uncommitted letters, while there are any.
    std::optional<TextRange> markedRange_;

    // Where a touch began and the selection before it, while a touch is down.
    std::optional<int64_t> touchAnchor_;
    TextRange selectionBeforeTouch_;
};

}  // namespace platform
