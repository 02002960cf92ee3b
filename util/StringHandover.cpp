// Text crossing the engine boundary: platform text (UTF-16) to and from NUL-terminated UTF-8.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "util/Extensions.h"
#include "util/Utf.h"

namespace {

// One UTF-16 unit never needs more than three bytes of UTF-8, so a text of at most this many
// units has a UTF-8 form whose length and terminator fit the 32-bit lengths of the conversion.
constexpr size_t maxEncodableUnits = (std::numeric_limits<int32_t>::max() - 1) / 3;

}  // namespace

namespace Extensions {

char* toUnityString(std::u16string_view text) {
    text = text.substr(0, text.find(u'\0'));
    if (text.size() > maxEncodableUnits) {
        return nullptr;
    }
    const std::string utf8 = Utf::toUtf8Replacing(text);
    auto* const buffer = static_cast<char*>(std::malloc(utf8.size() + 1));
    if (buffer != nullptr) {
        std::memcpy(buffer, utf8.c_str(), utf8.size() + 1);
    }
    return buffer;
}

std::optional<std::u16string> fromUnityString(const char* utf8) {
    if (utf8 == nullptr) {
        return std::u16string();
    }
    return Utf::toUtf16(utf8);
}

std::u16string fromUnityStringReplacing(const char* utf8) {
    if (utf8 == nullptr) {
        return std::u16string();
    }
    return Utf::toUtf16Replacing(utf8);
}

}  // namespace Extensions
