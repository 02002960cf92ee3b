#include "util/Utf.h"

#include <unicode/ustring.h>

#include <limits>

namespace {

constexpr UChar32 replacementCharacter = 0xFFFD;
constexpr auto maxLength = static_cast<size_t>(std::numeric_limits<int32_t>::max());

// Runs an ICU conversion twice: once to measure, once into a buffer of the measured size.
// `convert(destination, capacity, length, status)` is called with a null destination first.
template <typename Output, typename Convert>
std::optional<Output> convertMeasured(size_t inputLength, Convert&& convert) {
    if (inputLength > maxLength) {
        return std::nullopt;
    }
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    convert(nullptr, 0, &length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return std::nullopt;
    }
    Output output(static_cast<size_t>(length), typename Output::value_type{});
    status = U_ZERO_ERROR;
    convert(output.data(), length, &length, &status);
    // A full buffer without room for a terminator is not an error here.
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return output;
}

std::optional<std::string> toUtf8(std::u16string_view text, bool replacing) {
    const auto units = static_cast<int32_t>(std::min(text.size(), maxLength));
    return convertMeasured<std::string>(
        text.size(), [&](char* destination, int32_t capacity, int32_t* length, UErrorCode* status) {
            if (replacing) {
                u_strToUTF8WithSub(destination, capacity, length, text.data(), units,
                                   replacementCharacter, nullptr, status);
            } else {
                u_strToUTF8(destination, capacity, length, text.data(), units, status);
            }
        });
}

std::optional<std::u16string> toUtf16(std::string_view utf8, bool replacing) {
    const auto bytes = static_cast<int32_t>(std::min(utf8.size(), maxLength));
    return convertMeasured<std::u16string>(utf8.size(), [&](char16_t* destination, int32_t capacity,
                                                            int32_t* length, UErrorCode* status) {
        if (replacing) {
            u_strFromUTF8WithSub(destination, capacity, length, utf8.data(), bytes,
                                 replacementCharacter, nullptr, status);
        } else {
            u_strFromUTF8(destination, capacity, length, utf8.data(), bytes, status);
        }
    });
}

}  // namespace

namespace Utf {

std::optional<std::string> toUtf8(std::u16string_view text) {
    return ::toUtf8(text, false);
}

std::string toUtf8Replacing(std::u16string_view text) {
    return ::toUtf8(text, true).value_or(std::string());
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
    return ::toUtf16(utf8, false);
}

std::u16string toUtf16Replacing(std::string_view utf8) {
    return ::toUtf16(utf8, true).value_or(std::u16string());
}

}  // namespace Utf
