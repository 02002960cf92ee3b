#pragma once

// Told by a single-line hidden view of each press of the delete key.
class NKBSingleLineViewDelegate {
  public:
    virtual ~NKBSingleLineViewDelegate() = default;

    // The delete key was pressed. Called after the platform's own deletion has run, also when
    // there was nothing to delete, so the view already holds the remaining text.
    virtual void textFieldDidDelete() = 0;
};
