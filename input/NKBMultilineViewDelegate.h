#pragma once

// Told by the multi-line hidden view of each press of the delete key.
class NKBMultilineViewDelegate {
  public:
    virtual ~NKBMultilineViewDelegate() = default;

    // The delete key was pressed. Called after the platform's own deletion has run, also when
    // there was nothing to delete, so the view already holds the remaining text.
    virtual void textFieldDidDelete() = 0;
};
