#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/FieldDeclarations.h"

// The engine's field declarations (NKBDeclareFields) read from their JSON text: for each field
// its id, its rectangle in the engine's pixels, its label, and the traits its input takes, made
// from its configuration exactly as a show of that field would set them.
class NKBFieldDeclarations {
  public:
    // The fields of a JSON array, in order. A text that does not decode, or decodes to anything
    // but an array, declares none. Elements that are not objects, or whose "id" is not an integer
    // in the int32 range, are skipped, as is an element whose id an earlier one has. "x", "y",
    // "width" and "height" that are missing, not numbers or not finite count as 0, and a negative
    // width or height as 0; a "label" that is not a string is empty; a "configuration" that is not
    // an object means every setting zero.
    static std::vector<platform::DeclaredField> fromJSONText(std::u16string_view text);

    // One element of the array, or none (see fromJSONText).
    static std::optional<platform::DeclaredField> fieldFrom(const nlohmann::json& element);
};
