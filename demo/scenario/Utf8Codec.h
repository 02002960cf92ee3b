#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace scenario {

// UTF-8 to and from UTF-16 for the scenario runner. Unlike the bridge's own conversions it can
// write malformed UTF-8 on purpose, so that a scenario can send the bridge bad bytes.
class Utf8Codec {
  public:
    // Encodes the text code point by code point. A surrogate pair becomes one four-byte
    // sequence; a lone surrogate unit is written in its three-byte form (ED A0 80 to ED BF BF),
    // which is not valid UTF-8.
    static std::string encode(std::u16string_view text);

    // Decodes well-formed UTF-8; none when any sequence is malformed (a stray continuation byte,
    // a truncated sequence, an overlong form, an encoded surrogate, a value above U+10FFFF).
    static std::optional<std::u16string> decode(std::string_view bytes);

    // Decodes as decode() does, but writes U+FFFD for each byte that starts no well-formed
    // sequence and goes on with the next byte.
    static std::u16string decodeLenient(std::string_view bytes);

    // Decodes the one code point that starts at `index` and moves `index` past it. Malformed:
    // none, and `index` moves by one byte. `index` must lie inside `bytes`.
    static std::optional<char32_t> decodeCodePoint(std::string_view bytes, size_t& index);

    // Appends the code point as one unit or as a surrogate pair.
    static void appendUtf16(std::u16string& text, char32_t codePoint);
};

}  // namespace scenario
