#pragma once

#include "input/NKBHiddenView.h"
#include "input/NKBSingleLineViewDelegate.h"
#include "platform/TextField.h"

// A hidden single-line input (user name, password, new password, one-time code or any other
// single-line field): a platform text field driven through NKBInputView.
class NKBSingleLineView : public NKBHiddenView<platform::TextField, NKBSingleLineViewDelegate> {
  public:
    using NKBHiddenView::NKBHiddenView;
};
