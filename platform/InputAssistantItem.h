#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// A group of buttons on the shortcuts bar above the keyboard, by the names of its items.
struct BarButtonGroup {
    std::vector<std::string> items;
};

using BarButtonGroups = std::vector<std::shared_ptr<const BarButtonGroup>>;

// The shortcuts bar of a text input: button groups leading and trailing the suggestions. Empty
// lists on both sides hide the bar.
class InputAssistantItem {
  public:
    // A new input's item: "undo" and "redo" leading, "paste" trailing.
    InputAssistantItem();

    const BarButtonGroups& leadingBarButtonGroups() const { return leading_; }
    void setLeadingBarButtonGroups(BarButtonGroups groups) { leading_ = std::move(groups); }

    const BarButtonGroups& trailingBarButtonGroups() const { return trailing_; }
    void setTrailingBarButtonGroups(BarButtonGroups groups) { trailing_ = std::move(groups); }

  private:
    BarButtonGroups leading_;
    BarButtonGroups trailing_;
};

}  // namespace platform
