#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ControlEvents.h"
#include "platform/TextFieldDelegate.h"
#include "platform/TextInput.h"

namespace platform {

// A single-line text input. Its delegate and its targets are held weakly: one that has gone is
// never called.
class TextField : public TextInput {
  public:
    using Action = std::function<void(TextField&)>;

    using TextInput::TextInput;

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    // Registers the action for the control events: after each user edit, for
    // ControlEventEditingChanged, while the target lives. Actions run in the order added.
    void addTarget(std::weak_ptr<const void> target, Action action, uint64_t controlEvents);

    // The return key asks should-change with "\n" over the selection but never inserts a line
    // feed, whatever the answer: a single line has none.
    void pressReturn() override;

  protected:
    bool shouldChange(Range range, const std::u16string& replacement) override;
    void didChange() override;
    void didBeginEditing() override;
    void didEndEditing() override;

  private:
    struct Target {
        std::weak_ptr<const void> target;
        Action action;
        uint64_t controlEvents = 0;
    };

    std::weak_ptr<TextFieldDelegate> delegate_;
    std::vector<Target> targets_;
};

}  // namespace platform
