// The conversions of platform/Unicode.h over each platform's own.
#include "platform/Unicode.h"

#include "platform/UnicodeConversions.h"

namespace platform::unicode {

std::optional<std::string> toUtf8(std::u16string_view text) {
    return conversions::toUtf8(text, false);
}

std::string toUtf8Replacing(std::u16string_view text) {
    return conversions::toUtf8(text, true).value_or(std::string());
}

std::optional<std::u16string> toUtf16(std::string_view text) {
    return conversions::toUtf16(text, false);
}

std::u16string toUtf16Replacing(std::string_view text) {
    return conversions::toUtf16(text, true).value_or(std::u16string());
}

}  // namespace platform::unicode
