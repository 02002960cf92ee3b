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
