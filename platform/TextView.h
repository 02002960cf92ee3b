#pragma once

#include <memory>

#include "platform/TextInput.h"
#include "platform/TextViewDelegate.h"

namespace platform {

// A multi-line text input. Its delegate is held weakly: one that has gone is never called.
class TextView : public TextInput {
  public:
    using TextInput::TextInput;

    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Selects the range. Throws platform::Exception when it does not lie inside the text
    // (location + length beyond the length, overflow included); the selection is then unchanged.
    void setSelectedRange(Range range);

  protected:
    bool shouldChange(Range range, const std::u16string& replacement) override;
    void didChange() override;
    void didBeginEditing() override;
    void didEndEditing() override;

  private:
    std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace platform
