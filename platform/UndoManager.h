#pragma once

#include <cstddef>

namespace platform {

// The undo history of a text input, as the number of undoable user edits.
class UndoManager {
  public:
    // Records one undoable edit.
    void registerAction() { ++actions_; }
    // Forgets every recorded edit.
    void removeAllActions() { actions_ = 0; }
    bool canUndo() const { return actions_ > 0; }
    size_t actionCount() const { return actions_; }

  private:
    size_t actions_ = 0;
};

}  // namespace platform
