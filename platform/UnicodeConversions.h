#pragma once

#include <optional>
#include <string>
#include <string_view>

// What each platform writes for the conversions of platform/Unicode.h: strict (none for
// ill-formed input) or replacing (U+FFFD for each ill-formed part, never none).
namespace platform::unicode::conversions {

std::optional<std::string> toUtf8(std::u16string_view text, bool replacing);
std::optional<std::u16string> toUtf16(std::string_view utf8, bool replacing);
// Replacing, into a destination of 3 × units + 1 bytes (the caller checks the length).
size_t toUtf8Into(std::u16string_view text, char* destination);

}  // namespace platform::unicode::conversions
