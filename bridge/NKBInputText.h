#pragma once

#include "bridge/NKBEditableText.h"
#include "input/NKBInputView.h"
#include "platform/TextInput.h"

// A hidden input view as the field model edits it: reads go to the platform's text input, the
// engine's writes go through NKBInputView, and platform exceptions become refusals. Holds
// references only; made for one call. Main thread only.
class NKBInputText final : public NKBEditableText {
  public:
    // A hidden view: the platform input and the view interface of the same object.
    NKBInputText(platform::TextInput& input, NKBInputView& view) : input_(input), view_(view) {}

    // The hidden view behind a platform input that the bridge made.
    explicit NKBInputText(platform::TextInput& input)
        : NKBInputText(input, dynamic_cast<NKBInputView&>(input)) {}

    const std::u16string& text() const override { return input_.text(); }
    NKBTextRange selection() const override;
    std::optional<NKBTextRange> markedRange() const override;
    bool hasFocus() const override { return input_.isFirstResponder(); }
    bool isMultiline() const override;
    bool writeText(const std::u16string& text) override;
    bool writeSelection(int32_t start, int32_t end) override;
    void replaceText(size_t start, size_t length, std::u16string_view replacement) override;
    bool placeCaret(int32_t caret) override;
    bool replaceAroundMarkedText(int64_t start, int64_t end,
                                 const std::u16string& replacement) override;
    void commitMarkedText() override { input_.unmarkText(); }

  private:
    platform::TextInput& input_;
    NKBInputView& view_;
};
