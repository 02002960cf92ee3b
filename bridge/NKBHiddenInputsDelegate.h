#pragma once

#include "input/NKBMultilineViewDelegate.h"
#include "input/NKBSingleLineViewDelegate.h"
#include "platform/TextField.h"
#include "platform/TextFieldDelegate.h"
#include "platform/TextViewDelegate.h"

// Everything the hidden inputs tell: the platform's text delegate calls of both view kinds, the
// delete key, and the editing-changed event of the single-line fields. Main thread only.
class NKBHiddenInputsDelegate : public platform::TextFieldDelegate,
                                public platform::TextViewDelegate,
                                public NKBSingleLineViewDelegate,
                                public NKBMultilineViewDelegate {
  public:
    // A single-line field's text changed through the user's edit (editing-changed).
    virtual void textFieldDidChange(platform::TextField& textField) = 0;
};
