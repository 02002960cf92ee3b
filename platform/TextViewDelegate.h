#pragma once

#include <string>

#include "platform/Geometry.h"

namespace platform {

class TextView;

// What a text view asks and tells about the user's editing. Every operation has a default that
// allows and ignores.
class TextViewDelegate {
  public:
    virtual ~TextViewDelegate() = default;

    // Asked before a user edit replaces the range by the text; false refuses the edit.
    virtual bool textViewShouldChangeTextInRange(TextView& /*textView*/, Range /*range*/,
                                                 const std::u16string& /*text*/) {
        return true;
    }
    // Told after each user edit.
    virtual void textViewDidChange(TextView& /*textView*/) {}
    // Told after the view took the focus.
    virtual void textViewDidBeginEditing(TextView& /*textView*/) {}
    // Told after the view dropped the focus.
    virtual void textViewDidEndEditing(TextView& /*textView*/) {}
};

}  // namespace platform
