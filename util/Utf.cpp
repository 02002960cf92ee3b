#include "util/Utf.h"

#include <limits>

#include "platform/Unicode.h"

namespace {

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
    // A unit never takes more than three bytes: one for the NUL keeps the capacity in 32 bits.
    if (text.size() > (maxLength - 1) / 3) {
        return std::nullopt;
    }
    const size_t capacity = 3 * text.size() + 1;
    if (buffer.size() < capacity) {
        buffer.resize(capacity);
    }
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(buffer.data(), static_cast<int32_t>(capacity), &length, text.data(),
                       static_cast<int32_t>(text.size()), replacementCharacter, nullptr, &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    buffer[static_cast<size_t>(length)] = '\0';
    return static_cast<size_t>(length);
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
