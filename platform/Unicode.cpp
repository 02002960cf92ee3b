// The conversions of platform/Unicode.h over each platform's own.
#include "platform/Unicode.h"

#include <cstdint>
#include <limits>

#include "platform/UnicodeConversions.h"

namespace platform::unicode {

std::optional<std::string> toUtf8(std::u16string_view text) {
    return conversions::toUtf8(text, false);
}

std::string toUtf8Replacing(std::u16string_view text) {
    // If the converter gives none, the result is an empty string.
    return conversions::toUtf8(text, true).value_or(std::string());
}

std::optional<size_t> toUtf8Replacing(std::u16string_view text, char* destination) {
    // A UTF-16 unit becomes at most three UTF-8 bytes, so 3 × 715,827,882 + 1 bytes still fits in
    // int32_t.
    constexpr size_t maxUnits = (std::numeric_limits<int32_t>::max() - 1) / 3;
    if (text.size() > maxUnits) {
        return std::nullopt;
    }
    const size_t length = conversions::toUtf8Into(text, destination);
    // The destination must hold three bytes per unit and one more for this NUL.
    destination[length] = '\0';
    return length;
}

std::optional<std::u16string> toUtf16(std::string_view text) {
    return conversions::toUtf16(text, false);
}

std::u16string toUtf16Replacing(std::string_view text) {
    return conversions::toUtf16(text, true).value_or(std::u16string());
}

}  // namespace platform::unicode
