#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A range of UTF-16 offsets from the beginning of a text; start == end is a caret.
struct NKBTextRange {
    int64_t start = 0;
    int64_t end = 0;
};

// The text input being edited, as the field model sees it: text, selection, marked text and
// focus to read, and the few ways the bridge writes into it. The bridge adapts the platform's
// hidden input to it; tests of the model use a plain text. Main thread only.
class NKBEditableText {
  public:
    virtual ~NKBEditableText() = default;

    virtual const std::u16string& text() const = 0;
    virtual NKBTextRange selection() const = 0;
    // The input method's uncommitted letters, or none.
    virtual std::optional<NKBTextRange> markedRange() const = 0;
    // True while the input has the input focus.
    virtual bool hasFocus() const = 0;
    // True when the input holds several lines (line breaks are line feeds); false for a
    // single-line input, which holds no line break.
    virtual bool isMultiline() const = 0;

    // The engine's text, written as a program writes it (caret at the end, no delegate call).
    // False when the platform refused it; the input then holds what it could take.
    virtual bool writeText(const std::u16string& text) = 0;
    // The engine's selection, neither clamped nor ordered: an offset outside the text leaves the
    // selection as it was. False when the platform refused it.
    virtual bool writeSelection(int32_t start, int32_t end) = 0;

    // A correction of the user's edit: the undo history cleared, the `length` units at `start`
    // replaced by `replacement` as a program replaces text.
    virtual void replaceText(size_t start, size_t length, std::u16string_view replacement) = 0;
    // Places an empty selection at the caret after a correction; false when the platform refuses
    // the caret.
    virtual bool placeCaret(int32_t caret) = 0;

    // The engine's change of units [start, end), written around the input method's marked
    // letters, which stay marked (moved with the text before them), the selection following.
    // Only for a range apart from the marked letters (touching them at most). False when the
    // platform refused it.
    virtual bool replaceAroundMarkedText(int64_t start, int64_t end,
                                         const std::u16string& replacement) = 0;

    // Commits the input method's marked letters as they stand (nothing when none are marked); the
    // input tells its delegate of the change as for any commit.
    virtual void commitMarkedText() = 0;
};
