#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/InputTraits.h"

namespace platform {

// The traits an input takes for a field, as the platform numbers them.
struct FieldTraits {
    KeyboardType keyboardType = KeyboardTypeDefault;
    AutocorrectionType autocorrection = AutocorrectionTypeDefault;
    AutocapitalizationType autocapitalization = AutocapitalizationTypeSentences;
    ReturnKeyType returnKey = ReturnKeyTypeDefault;
    bool secure = false;
    bool multiline = false;
    // The content type the platform's autofill knows ("username", "password", ...), or empty.
    std::string contentType;

    friend bool operator==(const FieldTraits&, const FieldTraits&) = default;
};

// One of the engine's editable fields where the engine draws it.
struct DeclaredField {
    // Chosen by the engine; unique within a declaration.
    int32_t id = 0;
    // In the engine's pixels (on the web: the canvas's backing store, origin top left); width and
    // height 0 or more.
    Rect frame;
    std::u16string label;
    FieldTraits traits;

    friend bool operator==(const DeclaredField&, const DeclaredField&) = default;
};

// Where the engine draws its fields, for a platform whose keyboard comes only for a focus made
// inside the player's own tap. The web platform lays a real, labelled input over each field: a
// tap on it focuses it at once and reports the field's id, and the next text input the bridge
// focuses takes that input over instead of focusing one of its own. The simulated phone, like a
// phone whose keyboard comes for any focus, ignores declarations.
namespace fieldDeclarations {

// Called with a field's id when the player taps it, on the main thread, inside the handling of
// that event.
using TapHandler = std::function<void(int32_t id)>;

// Called when a field that no input stands on takes a value at once (a password manager fills
// it), with the field's id, the text it held and the value, on the main thread: returns the text
// the field holds from then on, which the platform writes into it.
using FillHandler = std::function<std::u16string(int32_t id, const std::u16string& before,
                                                 const std::u16string& value)>;

// Replaces the last declaration; no fields clears it. A null tap handler reports no tap; without
// a fill handler a filled field keeps the value as it came. Main thread.
void declare(std::vector<DeclaredField> fields, TapHandler tapped, FillHandler filled);

}  // namespace fieldDeclarations

}  // namespace platform
