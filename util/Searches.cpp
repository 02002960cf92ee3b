// The UTF-16 searches of NKBUtil and Extensions, and clamp.
#include <algorithm>
#include <cstring>

#include "util/Extensions.h"
#include "util/NKBUtil.h"

namespace {

// A null pointer or a length of 0 or less becomes the empty view, so each search below finds
// nothing: indexOf -1, contains false, count 0.
std::u16string_view bufferView(const char16_t* text, int32_t textLength) {
    if (text == nullptr || textLength <= 0) {
        return {};
    }
    return {text, static_cast<size_t>(textLength)};
}

// npos, meaning not found, becomes -1; any other position is returned as an int32_t.
int32_t toIndex(std::u16string_view::size_type position) {
    return position == std::u16string_view::npos ? -1 : static_cast<int32_t>(position);
}

}  // namespace

// Holds when indexOf finds the unit at any index, 0 included.
bool NKBUtil::contains(char16_t unit, const char16_t* text, int32_t textLength) {
    return indexOf(unit, text, textLength) >= 0;
}

int32_t NKBUtil::indexOf(char16_t unit, const char16_t* text, int32_t textLength) {
    return Extensions::indexOf(bufferView(text, textLength), unit);
}

int32_t NKBUtil::lastIndexOf(char16_t unit, const char16_t* text, int32_t textLength) {
    return Extensions::lastIndexOf(bufferView(text, textLength), unit);
}

int32_t NKBUtil::countOccurences(char16_t unit, const char16_t* text, int32_t textLength) {
    return Extensions::countOccurences(bufferView(text, textLength), unit);
}

// Raises to lower first, then caps at upper, so when lower > upper the result is upper. Example:
// clamp(5, 10, 3) gives 10 from the first step, then 3, since 3 < 10.
int64_t NKBUtil::clamp(int64_t value, int64_t lower, int64_t upper) {
    const auto atLeastLower =
        static_cast<double>(value) < static_cast<double>(lower) ? lower : value;
    return static_cast<double>(upper) < static_cast<double>(atLeastLower) ? upper : atLeastLower;
}

namespace Extensions {

// The index must lie in 0 to size − 1; it is not checked here.
char16_t charAt(std::u16string_view text, int32_t index) {
    return text[static_cast<size_t>(index)];
}

int32_t indexOf(std::u16string_view text, char16_t unit) {
    return toIndex(text.find(unit));
}

int32_t lastIndexOf(std::u16string_view text, char16_t unit) {
    return toIndex(text.rfind(unit));
}

bool isEqualToString(std::u16string_view text, std::u16string_view other) {
    // Sizes are compared first; memcmp then covers size × 2 bytes, two per UTF-16 unit. Empty
    // texts are equal without reading data().
    return text.size() == other.size() &&
           (text.empty() || std::memcmp(text.data(), other.data(), text.size() * 2) == 0);
}

// Example: 40 and 50 units that first differ at unit 35. The 1024 block never fits (0 + 1024 >
// 40). The 32 block advances to 32, then 64 > 40 stops it. Units 32, 33 and 34 match one at a
// time, and unit 35 stops it at 35.
size_t commonPrefixLength(std::u16string_view text, std::u16string_view other) {
    const size_t length = std::min(text.size(), other.size());
    size_t prefix = 0;
    // Large blocks, then small ones, then unit by unit inside the first small block that differs.
    for (const size_t block : {size_t{1024}, size_t{32}, size_t{1}}) {
        while (prefix + block <= length &&
               std::memcmp(text.data() + prefix, other.data() + prefix, block * 2) == 0) {
            prefix += block;
        }
    }
    return prefix;
}

// Mirrors commonPrefixLength from the ends: each block is compared ending suffix units before each
// text's end.
size_t commonSuffixLength(std::u16string_view text, std::u16string_view other) {
    const size_t length = std::min(text.size(), other.size());
    const char16_t* const textEnd = text.data() + text.size();
    const char16_t* const otherEnd = other.data() + other.size();
    size_t suffix = 0;
    for (const size_t block : {size_t{1024}, size_t{32}, size_t{1}}) {
        while (suffix + block <= length &&
               std::memcmp(textEnd - suffix - block, otherEnd - suffix - block, block * 2) == 0) {
            suffix += block;
        }
    }
    return suffix;
}

// Counts UTF-16 units, so each half of a surrogate pair is counted on its own.
int32_t countOccurences(std::u16string_view text, char16_t unit) {
    return static_cast<int32_t>(std::count(text.begin(), text.end(), unit));
}

}  // namespace Extensions
