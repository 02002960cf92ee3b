/*
 * Checks every length against the largest 32-bit value before handing the text to the platform's
 * Unicode conversions, so that no conversion starts on a text too long to index. Over that limit,
 * the strict forms answer none and the replacing forms an empty text. The buffer form sizes a
 * reused string to the worst case first and then lets the platform write into it.
 */
#include "util/Utf.h"

#include <limits>

#include "platform/Unicode.h"

namespace {

// The largest int32_t as a size_t; lengths are compared against it before any conversion.
constexpr auto maxLength = static_cast<size_t>(std::numeric_limits<int32_t>::max());

}  // namespace

namespace Utf {

std::optional<std::string> toUtf8(std::u16string_view text) {
    if (text.size() > maxLength) {
        return std::nullopt;
    }
    return platform::unicode::toUtf8(text);
}

std::string toUtf8Replacing(std::u16string_view text) {
    if (text.size() > maxLength) {
        return {};
    }
    return platform::unicode::toUtf8Replacing(text);
}

std::optional<size_t> toUtf8Replacing(std::u16string_view text, std::string& buffer) {
    // A unit never takes more than three bytes; one more for the NUL.
    if (text.size() > (maxLength - 1) / 3) {
        return std::nullopt;
    }
    // Example: 4 units need at most 3 × 4 + 1 = 13 bytes. The bound above keeps this at or below
    // maxLength.
    const size_t capacity = 3 * text.size() + 1;
    // The buffer only grows, so a shorter text after a longer one reuses the space already there.
    if (buffer.size() < capacity) {
        buffer.resize(capacity);
    }
    return platform::unicode::toUtf8Replacing(text, buffer.data());
}

std::optional<std::u16string> toUtf16(std::string_view utf8) {
    if (utf8.size() > maxLength) {
        return std::nullopt;
    }
    return platform::unicode::toUtf16(utf8);
}

std::u16string toUtf16Replacing(std::string_view utf8) {
    if (utf8.size() > maxLength) {
        return {};
    }
    return platform::unicode::toUtf16Replacing(utf8);
}

}  // namespace Utf
