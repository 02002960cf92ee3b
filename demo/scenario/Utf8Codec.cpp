#include "demo/scenario/Utf8Codec.h"

#include <cstdint>

#include "platform/Unicode.h"

namespace scenario {

namespace {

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
        byte(0xF0 | (value >> 18));
        byte(0x80 | ((value >> 12) & 0x3F));
        byte(0x80 | ((value >> 6) & 0x3F));
        byte(0x80 | (value & 0x3F));
    }
}

std::optional<std::u16string> decodeWith(std::string_view bytes, bool lenient) {
    std::u16string text;
    text.reserve(bytes.size());
    size_t index = 0;
    while (index < bytes.size()) {
        if (const auto codePoint = Utf8Codec::decodeCodePoint(bytes, index)) {
            Utf8Codec::appendUtf16(text, *codePoint);
        } else if (lenient) {
            text.push_back(u'\uFFFD');
        } else {
            return std::nullopt;
        }
    }
    return text;
}

}  // namespace

std::string Utf8Codec::encode(std::u16string_view text) {
    std::string bytes;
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
    return *decodeWith(bytes, true);
}

std::optional<char32_t> Utf8Codec::decodeCodePoint(std::string_view bytes, size_t& index) {
    const auto at = [&bytes](size_t position) { return static_cast<uint8_t>(bytes[position]); };
    const uint8_t lead = at(index);
    size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++index;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        smallest = 0x10000;
    } else {
        ++index;
        return std::nullopt;
    }
    if (index + length > bytes.size()) {
        ++index;
        return std::nullopt;
    }
    for (size_t offset = 1; offset < length; ++offset) {
        const uint8_t continuation = at(index + offset);
        if ((continuation & 0xC0) != 0x80) {
            ++index;
            return std::nullopt;
        }
        value = (value << 6) | (continuation & 0x3Fu);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++index;
        return std::nullopt;
    }
    index += length;
    return value;
}

void Utf8Codec::appendUtf16(std::u16string& text, char32_t codePoint) {
    if (codePoint < 0x10000) {
        text.push_back(static_cast<char16_t>(codePoint));
    } else {
        const char32_t offset = codePoint - 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
}

}  // namespace scenario
