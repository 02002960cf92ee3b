#pragma once

#include "input/NKBHiddenView.h"
#include "input/NKBMultilineViewDelegate.h"
#include "platform/TextView.h"

// The hidden multi-line input: a platform text view driven through NKBInputView.
class NKBMultilineView : public NKBHiddenView<platform::TextView, NKBMultilineViewDelegate> {
  public:
    using NKBHiddenView::NKBHiddenView;
};
