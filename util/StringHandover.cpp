// Text crossing the engine boundary: platform text (UTF-16) to and from NUL-terminated UTF-8.
#include <unicode/ustring.h>

#include <cstdlib>
#include <cstring>
#include <limits>

#include "util/Extensions.h"

namespace {

constexpr UChar32 kReplacementCharacter = 0xFFFD;

// ICU measures in int32_t. One UTF-16 unit never needs more than three bytes of UTF-8, so a text
// of at most this many units has a UTF-8 form whose length and terminator fit.
constexpr size_t kMaxEncodableUnits = (std::numeric_limits<int32_t>::max() - 1) / 3;

}  // namespace

namespace Extensions {

char* toUnityString(std::u16string_view text) {
    text = text.substr(0, text.find(u'\0'));
    if (text.size() > kMaxEncodableUnits) {
        return nullptr;
    }
    const auto units = static_cast<int32_t>(text.size());

    int32_t byteLength = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(nullptr, 0, &byteLength, text.data(), units, kReplacementCharacter, nullptr,
                       &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return nullptr;
    }

    const auto capacity = static_cast<size_t>(byteLength) + 1;
    auto* const buffer = static_cast<char*>(std::malloc(capacity));
    if (buffer == nullptr) {
        return nullptr;
    }
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(buffer, static_cast<int32_t>(capacity), &byteLength, text.data(), units,
                       kReplacementCharacter, nullptr, &status);
    if (U_FAILURE(status)) {
        std::free(buffer);
        return nullptr;
    }
    buffer[byteLength] = '\0';
    return buffer;
}

std::optional<std::u16string> fromUnityString(const char* utf8) {
    if (utf8 == nullptr) {
        return std::u16string();
    }
    const size_t byteLength = std::strlen(utf8);
    if (byteLength > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        return std::nullopt;
    }
    // UTF-8 never takes fewer bytes than UTF-16 takes units for the same text.
    std::u16string text(byteLength, u'\0');
    int32_t units = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(text.data(), static_cast<int32_t>(text.size()), &units, utf8,
                  static_cast<int32_t>(byteLength), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    text.resize(static_cast<size_t>(units));
    return text;
}

}  // namespace Extensions
