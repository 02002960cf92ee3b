#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "bridge/NKBNativeKeyboardConfiguration.h"
#include "platform/FieldDeclarations.h"

// The engine's field declarations (NKBDeclareFields) read from their JSON text: for each field
// its id, its rectangle in the engine's pixels, its label, and the traits its input takes, made
// from its configuration exactly as a show of that field would set them.
class NKBFieldDeclarations {
  public:
    // A whole declaration: the fields for the platform, and each field's configuration by its id,
    // naming that field ("fieldId") as a show of it does, for the values the platform takes into
    // a field that no input stands on.
    struct Declaration {
        std::vector<platform::DeclaredField> fields;
        std::map<int32_t, std::shared_ptr<const NKBNativeKeyboardConfiguration>> configurations;
    };

    // The declaration of a JSON array, read as fromJSONText reads it.
    static Declaration read(std::u16string_view text);

    // The fields of a JSON array, in order. A text that does not decode, or decodes to anything
    // but an array, declares none. Elements that are not objects, or whose "id" is not an integer
    // in the int32 range, are skipped, as is an element whose id an earlier one has. "x", "y",
    // "width" and "height" that are missing, not numbers or not finite count as 0, and a negative
    // width or height as 0; a "label" that is not a string is empty; a "configuration" that is not
    // an object means every setting zero.
    static std::vector<platform::DeclaredField> fromJSONText(std::u16string_view text);

    // One element of the array, or none (see fromJSONText).
    static std::optional<platform::DeclaredField> fieldFrom(const nlohmann::json& element);

  private:
    // The element's configuration, named by its id.
    static std::shared_ptr<const NKBNativeKeyboardConfiguration> configurationOf(
        const nlohmann::json& element, int32_t id);
};
