/*
 * Turns the engine's JSON declaration into platform fields and their configurations. read decodes
 * the array and hands each element to fieldFrom, which builds the field and derives its traits
 * from configurationOf. read then calls configurationOf again to store that configuration under
 * the id. fromJSONText keeps only the fields.
 */
#include "bridge/NKBFieldDeclarations.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "bridge/NKBHiddenInputs.h"
#include "bridge/NKBNativeKeyboardConfiguration.h"
#include "util/NKBJson.h"
#include "util/Utf.h"

namespace {

using nlohmann::json;

// A missing key, a non-number, NaN or an infinity all read as 0, so the result is always finite;
// "x": "12" gives 0.
double numberOf(const json& element, const char* key) {
    const auto found = element.find(key);
    if (found == element.end() || !found->is_number()) {
        return 0;
    }
    const double value = found->get<double>();
    return std::isfinite(value) ? value : 0;
}

}  // namespace

std::optional<platform::DeclaredField> NKBFieldDeclarations::fieldFrom(const json& element) {
    if (!element.is_object()) {
        return std::nullopt;
    }
    const auto id = NKBJson::int32IdentifierForKey(element, "id");
    if (!id) {
        return std::nullopt;
    }
    platform::DeclaredField field;
    field.id = *id;
    // Only width and height are clamped, so a width of -30 becomes 0 while x and y may stay
    // negative.
    field.frame = {numberOf(element, "x"), numberOf(element, "y"),
                   std::max(0.0, numberOf(element, "width")),
                   std::max(0.0, numberOf(element, "height"))};
    if (const std::string* label = NKBJson::stringForKey(element, "label")) {
        field.label = Utf::toUtf16Replacing(*label);
    }
    field.traits = NKBHiddenInputs::traitsFor(*configurationOf(element, *id));
    return field;
}

std::shared_ptr<const NKBNativeKeyboardConfiguration> NKBFieldDeclarations::configurationOf(
    const json& element, int32_t id) {
    // An absent or non-object "configuration" starts from an empty object. "fieldId" is then
    // written over whatever the element's own configuration held, so it always matches "id".
    json configuration = json::object();
    if (const auto found = element.find("configuration");
        found != element.end() && found->is_object()) {
        configuration = *found;
    }
    configuration["fieldId"] = id;
    return std::make_shared<const NKBNativeKeyboardConfiguration>(configuration);
}

NKBFieldDeclarations::Declaration NKBFieldDeclarations::read(std::u16string_view text) {
    Declaration declaration;
    const auto decoded = NKBJson::decode(text);
    if (!decoded || !decoded->is_array()) {
        return declaration;
    }
    for (const auto& element : *decoded) {
        auto field = fieldFrom(element);
        // The map doubles as the set of ids already seen: for [{"id":1},{"id":1,"label":"b"}] only
        // the first element is kept.
        if (field && !declaration.configurations.contains(field->id)) {
            declaration.configurations.emplace(field->id, configurationOf(element, field->id));
            declaration.fields.push_back(std::move(*field));
        }
    }
    return declaration;
}

std::vector<platform::DeclaredField> NKBFieldDeclarations::fromJSONText(std::u16string_view text) {
    return read(text).fields;
}
