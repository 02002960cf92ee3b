#pragma once

#include <optional>
#include <string>
#include <string_view>

// Conversions between UTF-8 and platform text (UTF-16), in one place. The strict forms refuse
// ill-formed input; the replacing forms put U+FFFD in place of each ill-formed part (each lone
// surrogate, or each maximal ill-formed subsequence of UTF-8, as Unicode recommends). Texts
// longer than 32-bit lengths allow are ill-formed for all of them: the strict forms answer none,
// the replacing forms an empty text. Thread-safe.
namespace Utf {

std::optional<std::string> toUtf8(std::u16string_view text);
std::string toUtf8Replacing(std::u16string_view text);
// The replacing form written into a buffer that is reused from call to call: the buffer grows to
// three bytes per unit and one (it never shrinks), the form is followed by a NUL, and its length
// in bytes is returned; none for a text too long for 32-bit lengths (the buffer is then unchanged).
// One pass over the text.
std::optional<size_t> toUtf8Replacing(std::u16string_view text, std::string& buffer);

std::optional<std::u16string> toUtf16(std::string_view utf8);
std::u16string toUtf16Replacing(std::string_view utf8);

}  // namespace Utf
