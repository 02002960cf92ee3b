#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "bridge/NKBEditableText.h"

// A field's text held apart from any platform input: a declared field that no input stands on
// takes a value this way (a password manager fills it), and the field model edits it as it edits
// a focused input. A written text puts the caret at its end.
class NKBPlainText final : public NKBEditableText {
  public:
    NKBPlainText(std::u16string text, bool multiline) : multiline_(multiline) {
        replaceText(std::move(text));
    }

    const std::u16string& text() const override { return text_; }
    NKBTextRange selection() const override { return selection_; }
    std::optional<NKBTextRange> markedRange() const override { return std::nullopt; }
    // The value comes as the player's own edit would: it follows the rules of a focused input.
    bool hasFocus() const override { return true; }
    bool isMultiline() const override { return multiline_; }

    bool writeText(const std::u16string& text) override {
        replaceText(text);
        return true;
    }
    bool writeSelection(int32_t start, int32_t end) override {
        selection_ = {start, end};
        return true;
    }
    void replaceText(std::u16string text) override {
        text_ = std::move(text);
        const auto end = static_cast<int64_t>(text_.size());
        selection_ = {end, end};
    }
    bool placeCaret(int32_t caret) override {
        selection_ = {caret, caret};
        return true;
    }
    void commitMarkedText() override {}

  private:
    std::u16string text_;
    NKBTextRange selection_;
    bool multiline_ = false;
};
