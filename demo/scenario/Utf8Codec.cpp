/*
 * Converts text between UTF-16 and UTF-8, with the platform's code-point reader telling pairs and
 * sequences apart. encode() walks the text code point by code point, and appendUtf8() writes each
 * one's bytes without checking that they are valid. decode() and decodeLenient() share
 * decodeWith(), which loops over decodeCodePoint(). At a malformed byte it either gives up or
 * writes U+FFFD and goes on. appendUtf16() turns each decoded code point back into one or two
 * units.
 */
#include "demo/scenario/Utf8Codec.h"

#include <cstdint>

#include "platform/Unicode.h"

namespace scenario {

namespace {

// Example: U+00E9 gives 0xC0|3 = C3 and then 0x80|0x29 = A9.
void appendUtf8(std::string& bytes, char32_t codePoint) {
    const auto byte = [&bytes](uint32_t value) { bytes.push_back(static_cast<char>(value)); };
    const auto value = static_cast<uint32_t>(codePoint);
    if (value < 0x80) {
        byte(value);
    } else if (value < 0x800) {
        byte(0xC0 | (value >> 6));
        byte(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        // Also the lone surrogates: their three-byte form is what makes the output malformed.
        byte(0xE0 | (value >> 12));
        byte(0x80 | ((value >> 6) & 0x3F));
        byte(0x80 | (value & 0x3F));
    } else {
        // Example: U+1F600 gives F0 9F 98 80.
        byte(0xF0 | (value >> 18));
        byte(0x80 | ((value >> 12) & 0x3F));
        byte(0x80 | ((value >> 6) & 0x3F));
        byte(0x80 | (value & 0x3F));
    }
}

std::optional<std::u16string> decodeWith(std::string_view bytes, bool lenient) {
    std::u16string text;
    // No input byte yields more than one unit, apart from a four-byte sequence, which yields two.
    // So the byte count bounds the result.
    text.reserve(bytes.size());
    size_t index = 0;
    while (index < bytes.size()) {
        if (const auto codePoint = Utf8Codec::decodeCodePoint(bytes, index)) {
            Utf8Codec::appendUtf16(text, *codePoint);
        } else if (lenient) {
            text.push_back(u'\uFFFD');
        } else {
            // Strict decoding stops at the first malformed byte, and any units decoded so far are
            // discarded.
            return std::nullopt;
        }
    }
    return text;
}

}  // namespace

std::string Utf8Codec::encode(std::u16string_view text) {
    std::string bytes;
    // Three bytes per unit is enough: a pair is two units and becomes four bytes, and every other
    // unit needs at most three.
    bytes.reserve(text.size() * 3);
    for (size_t index = 0; index < text.size();) {
        const auto [codePoint, units] = platform::unicode::codePointAt(text, index);
        appendUtf8(bytes, codePoint);
        index += units;
    }
    return bytes;
}

std::optional<std::u16string> Utf8Codec::decode(std::string_view bytes) {
    return decodeWith(bytes, false);
}

std::u16string Utf8Codec::decodeLenient(std::string_view bytes) {
    // The dereference cannot fail, since the lenient path never returns none.
    return *decodeWith(bytes, true);
}

std::optional<char32_t> Utf8Codec::decodeCodePoint(std::string_view bytes, size_t& index) {
    const auto decoded = platform::unicode::codePointAt(bytes, index);
    // Moving one byte past a malformed start guarantees that the decoding loop always makes
    // progress.
    index += decoded ? decoded->units : 1;
    return decoded ? std::optional(decoded->codePoint) : std::nullopt;
}

void Utf8Codec::appendUtf16(std::u16string& text, char32_t codePoint) {
    if (codePoint < 0x10000) {
        text.push_back(static_cast<char16_t>(codePoint));
    } else {
        // Example: U+1F600 has offset 0xF600, which gives D800+0x3D = D83D and DC00+0x200 = DE00.
        const char32_t offset = codePoint - 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
}

}  // namespace scenario
