#pragma once

#include <string>

#include "platform/Geometry.h"

namespace platform {

class TextField;

// What a text field asks and tells about the user's editing. Every operation has a default that
// allows and ignores.
class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;

    // Asked before a user edit replaces the range by the string; false refuses the edit.
    virtual bool textFieldShouldChangeCharactersInRange(TextField& /*textField*/, Range /*range*/,
                                                        const std::u16string& /*string*/) {
        return true;
    }
    // Told after the field took the focus.
    virtual void textFieldDidBeginEditing(TextField& /*textField*/) {}
    // Told after the field dropped the focus.
    virtual void textFieldDidEndEditing(TextField& /*textField*/) {}
};

}  // namespace platform
