#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// JSON decoding for the records the bridge reads from JSON (the keyboard configuration and the
// custom character rules), and the scalar conversions and key lookups that all of them share.
// Nothing here throws for any input, and nothing reports.
namespace NKBJson {

// The deepest nesting of arrays and objects that decode accepts. The records look no deeper than
// five levels; the limit keeps absurd nesting from ever reaching the parser.
inline constexpr int32_t maxDepth = 512;

// Decodes a UTF-8 JSON text. Only an object or an array is accepted at the top level. Absent for
// an empty text, a bare number, string, boolean or null, invalid UTF-8, a syntax error, content
// after the value (white space aside), comments, a number beyond the range of a double, and
// nesting deeper than maxDepth. A UTF-8 byte order mark before the value is skipped. When a key
// occurs twice in an object, the last value counts.
std::optional<nlohmann::json> decode(std::string_view utf8);

// The same for a UTF-16 text, read as UTF-8 would be after conversion; a lone surrogate makes the
// text undecodable.
std::optional<nlohmann::json> decode(std::u16string_view text);

// The value as a signed 32-bit integer, absent for null, arrays and objects. A number is
// truncated toward zero and clamped to the 32-bit range; true is 1, false 0. A string gives its
// leading decimal integer after Unicode white space and one optional sign, 0 when it does not
// begin with one ("12ab" is 12, "ab" and "+" are 0), clamped when it is too large.
std::optional<int32_t> intValue(const nlohmann::json& value);

// The value as a boolean, absent for null, arrays and objects. A number is true when it is not 0;
// true and false give themselves. A string is true when, after Unicode white space, one optional
// sign and any zeros, it begins with Y, y, T, t or a digit from 1 to 9 ("yes", " -007", "T" are
// true; "0", "no", "", "0x1" are false).
std::optional<bool> boolValue(const nlohmann::json& value);

// Lookups by exact key name. A missing key, a value of a type the lookup does not take, and a
// container that is not an object all count as absent.
int32_t intForKey(const nlohmann::json& object, std::string_view key);  // 0 when absent
bool boolForKey(const nlohmann::json& object, std::string_view key);    // false when absent
const std::string* stringForKey(const nlohmann::json& object, std::string_view key);
// An identifier: a JSON integer (no fraction, no string, no boolean) in the int32 range.
std::optional<int32_t> int32IdentifierForKey(const nlohmann::json& object, std::string_view key);
const nlohmann::json::array_t* arrayForKey(const nlohmann::json& object, std::string_view key);

// The records of the array under the key: each element that is an object, in order, made into a
// Record from it; other elements are skipped, and a key that holds no array gives none.
template <class Record>
std::vector<Record> recordsForKey(const nlohmann::json& object, std::string_view key) {
    std::vector<Record> records;
    if (const auto* array = arrayForKey(object, key)) {
        for (const auto& element : *array) {
            if (element.is_object()) {
                records.emplace_back(element);
            }
        }
    }
    return records;
}

}  // namespace NKBJson
