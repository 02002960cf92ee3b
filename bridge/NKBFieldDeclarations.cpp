#include "bridge/NKBFieldDeclarations.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>

#include "bridge/NKBHiddenInputs.h"
#include "bridge/NKBNativeKeyboardConfiguration.h"
#include "util/NKBJson.h"
#include "util/Utf.h"

namespace {

using nlohmann::json;

std::optional<int32_t> idOf(const json& element) {
    const auto found = element.find("id");
    if (found == element.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    if (found->is_number_unsigned()) {
        const auto value = found->get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return std::nullopt;
        }
        return static_cast<int32_t>(value);
    }
    const auto value = found->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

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
    const auto id = idOf(element);
    if (!id) {
        return std::nullopt;
    }
    platform::DeclaredField field;
    field.id = *id;
    field.frame = {numberOf(element, "x"), numberOf(element, "y"),
                   std::max(0.0, numberOf(element, "width")),
                   std::max(0.0, numberOf(element, "height"))};
    if (const std::string* label = NKBJson::stringForKey(element, "label")) {
        field.label = Utf::toUtf16Replacing(*label);
    }
    NKBNativeKeyboardConfiguration configuration;
    if (const auto found = element.find("configuration");
        found != element.end() && found->is_object()) {
        configuration.parseJSON(*found);
    }
    field.traits = NKBHiddenInputs::traitsFor(configuration);
    return field;
}

std::vector<platform::DeclaredField> NKBFieldDeclarations::fromJSONText(std::u16string_view text) {
    std::vector<platform::DeclaredField> fields;
    const auto decoded = NKBJson::decode(text);
    if (!decoded || !decoded->is_array()) {
        return fields;
    }
    std::set<int32_t> ids;
    for (const auto& element : *decoded) {
        if (auto field = fieldFrom(element); field && ids.insert(field->id).second) {
            fields.push_back(std::move(*field));
        }
    }
    return fields;
}
