#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bridge/NKBEditableText.h"

// A field's text held apart from any platform input: a declared field that no input stands on
// takes a value this way (a password manager fills it), and the field model edits it as it edits
// a focused input. A written text puts the caret at its end.
class NKBPlainText final : public NKBEditableText {
  public:
    NKBPlainText(std::u16string text, bool multiline)
        : text_(std::move(text)), selection_(caretAtEnd()), multiline_(multiline) {}

    const std::u16string& text() const override { return text_; }
    NKBTextRange selection() const override { return selection_; }
    std::optional<NKBTextRange> markedRange() const override { return std::nullopt; }
    // The value comes as the player's own edit would: it follows the rules of a focused input.
    bool hasFocus() const override { return true; }
    bool isMultiline() const override { return multiline_; }

    bool writeText(const std::u16string& text) override {
        text_ = text;
        selection_ = caretAtEnd();
        return true;
    }
    bool writeSelection(int32_t start, int32_t end) override {
        selection_ = {start, end};
        return true;
    }
    void replaceText(size_t start, size_t length, std::u16string_view replacement) override {
        start = std::min(start, text_.size());
        text_.replace(start, std::min(length, text_.size() - start), replacement);
        const auto caret = static_cast<int64_t>(start + replacement.size());
        selection_ = {caret, caret};
    }
    bool placeCaret(int32_t caret) override {
        selection_ = {caret, caret};
        return true;
    }
    // Nothing is ever marked here: the change is a plain replacement.
    bool replaceAroundMarkedText(int64_t start, int64_t end,
                                 const std::u16string& replacement) override {
        const auto size = static_cast<int64_t>(text_.size());
        if (start < 0 || start > end || end > size) {
            return false;
        }
        replaceText(static_cast<size_t>(start), static_cast<size_t>(end - start), replacement);
        return true;
    }
    void commitMarkedText() override {}

  private:
    NKBTextRange caretAtEnd() const {
        const auto size = static_cast<int64_t>(text_.size());
        return {size, size};
    }

    std::u16string text_;
    NKBTextRange selection_;
    bool multiline_ = false;
};
