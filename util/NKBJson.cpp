// JSON decoding and the scalar conversions shared by the records read from JSON.
#include "util/NKBJson.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Unicode.h"
#include "util/Utf.h"

namespace {

using nlohmann::json;

// True when no point of the text lies inside more than maxDepth open arrays and objects. Brackets
// inside strings do not count. For valid JSON this is its exact nesting depth; for invalid JSON it
// is at least the depth the parser can reach before it fails, so the parser never builds deeper.
bool withinDepthLimit(std::string_view text) {
    // Counts only brackets; it does not check that they match, so a scan costs one pass and no
    // allocation.
    int32_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // Fails as soon as the depth passes the limit, before the parser sees the text.
                if (++depth > NKBJson::maxDepth) {
                    return false;
                }
                break;
            case ']':
            case '}':
                // A stray closing bracket never makes the depth negative, so it cannot buy extra
                // nesting later.
                if (depth > 0) {
                    --depth;
                }
                break;
            default:
                break;
        }
    }
    return true;
}

int32_t clampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// NaN becomes 0.
int32_t truncateToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Compared before the conversion, which is only defined inside the range.
    if (value >= 2147483648.0) {
        return std::numeric_limits<int32_t>::max();
    }
    // Values between -2147483649 and -2147483648 still truncate to INT32_MIN, so only values at or
    // beyond -2147483649 need clamping.
    if (value <= -2147483649.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// Index of the first code point after leading Unicode white space. An ill-formed sequence is
// not white space.
size_t skipWhiteSpace(std::string_view text) {
    size_t index = 0;
    while (index < text.size()) {
        const auto decoded = platform::unicode::codePointAt(text, index);
        if (!decoded || !platform::unicode::isWhiteSpace(decoded->codePoint)) {
            break;
        }
        index += decoded->units;
    }
    return index;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int32_t leadingInteger(std::string_view text) {
    size_t index = skipWhiteSpace(text);
    bool negative = false;
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
        negative = text[index] == '-';
        ++index;
    }
    // Digits past 2^31 cannot change the clamped result; stop growing there.
    constexpr int64_t saturation = int64_t{1} << 32;
    int64_t magnitude = 0;
    for (; index < text.size() && isDigit(text[index]); ++index) {
        // Once magnitude reaches 2^32 it stops growing, so no digit count can overflow int64.
        // "99999999999" stops at 9999999999 and clamps to 2147483647; with a minus sign it clamps
        // to INT32_MIN.
        if (magnitude < saturation) {
            magnitude = magnitude * 10 + (text[index] - '0');
        }
    }
    return clampToInt32(negative ? -magnitude : magnitude);
}

bool leadingTruth(std::string_view text) {
    size_t index = skipWhiteSpace(text);
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
        ++index;
    }
    // Leading zeros are skipped, so " -007" is judged by its 7.
    while (index < text.size() && text[index] == '0') {
        ++index;
    }
    // Empty text, only a sign, or only zeros gives false.
    if (index == text.size()) {
        return false;
    }
    const char c = text[index];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

const json* valueForKey(const json& object, std::string_view key) {
    // A container that is not an object has no keys, so every lookup in it is absent.
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

}  // namespace

namespace NKBJson {

std::optional<json> decode(std::string_view utf8) {
    if (!withinDepthLimit(utf8)) {
        return std::nullopt;
    }
    try {
        // With exceptions off, a failed parse returns a discarded value, which is neither object
        // nor array, so the check below rejects it.
        json value = json::parse(utf8.begin(), utf8.end(), nullptr, /*allow_exceptions=*/false,
                                 /*ignore_comments=*/false);
        if (!value.is_object() && !value.is_array()) {
            return std::nullopt;
        }
        return value;
    } catch (const json::exception&) {
        // The parser reports through the discarded value; this only guards the contract.
        return std::nullopt;
    }
}

std::optional<json> decode(std::u16string_view text) {
    // A lone surrogate makes the conversion fail, and the text is then absent.
    const auto utf8 = Utf::toUtf8(text);
    if (!utf8) {
        return std::nullopt;
    }
    return decode(std::string_view(*utf8));
}

std::optional<int32_t> intValue(const json& value) {
    switch (value.type()) {
        case json::value_t::number_integer:
            return clampToInt32(value.get<int64_t>());
        case json::value_t::number_unsigned: {
            const auto number = value.get<uint64_t>();
            // Unsigned values above INT32_MAX clamp to it; they cannot be below zero.
            return number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                       ? std::numeric_limits<int32_t>::max()
                       : static_cast<int32_t>(number);
        }
        case json::value_t::number_float:
            // Floats are truncated toward zero and clamped by truncateToInt32.
            return truncateToInt32(value.get<double>());
        case json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        case json::value_t::string:
            // Strings are read by leadingInteger, so "12ab" gives 12 and "ab" gives 0.
            return leadingInteger(value.get_ref<const std::string&>());
        default:
            return std::nullopt;
    }
}

std::optional<bool> boolValue(const json& value) {
    switch (value.type()) {
        case json::value_t::number_integer:
            return value.get<int64_t>() != 0;
        case json::value_t::number_unsigned:
            return value.get<uint64_t>() != 0;
        case json::value_t::number_float:
            return value.get<double>() != 0.0;
        case json::value_t::boolean:
            return value.get<bool>();
        case json::value_t::string:
            // Strings follow leadingTruth, so "yes" is true and "0x1" is false.
            return leadingTruth(value.get_ref<const std::string&>());
        default:
            return std::nullopt;
    }
}

int32_t intForKey(const json& object, std::string_view key) {
    const json* value = valueForKey(object, key);
    // value_or(0) covers values present but not convertible, such as null, arrays and objects.
    return value == nullptr ? 0 : intValue(*value).value_or(0);
}

bool boolForKey(const json& object, std::string_view key) {
    const json* value = valueForKey(object, key);
    return value == nullptr ? false : boolValue(*value).value_or(false);
}

const std::string* stringForKey(const json& object, std::string_view key) {
    const json* value = valueForKey(object, key);
    return value == nullptr || !value->is_string() ? nullptr
                                                   : &value->get_ref<const std::string&>();
}

std::optional<int32_t> int32IdentifierForKey(const json& object, std::string_view key) {
    const json* value = valueForKey(object, key);
    // Both signed and unsigned JSON integers pass; floats, strings and booleans do not.
    if (value == nullptr || !value->is_number_integer()) {
        return std::nullopt;
    }
    // Unsigned values are compared in their own type, so a number above the int64 range is never
    // converted before the range check.
    if (value->is_number_unsigned()) {
        const auto number = value->get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return std::nullopt;
        }
        return static_cast<int32_t>(number);
    }
    const auto number = value->get<int64_t>();
    // Out-of-range identifiers are absent rather than clamped, unlike intValue, so two distinct
    // identifiers never merge into one.
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(number);
}

const json::array_t* arrayForKey(const json& object, std::string_view key) {
    const json* value = valueForKey(object, key);
    // Returns a pointer into the object, valid only while that object lives unchanged.
    return value == nullptr || !value->is_array() ? nullptr
                                                  : &value->get_ref<const json::array_t&>();
}

}  // namespace NKBJson
