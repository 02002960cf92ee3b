#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::unicode {

// The Unicode services a platform lends to the code above it: the character properties and the
// conversions between UTF-8 and UTF-16. The simulated phone answers from ICU; the web platform
// from the browser and from tables generated at build time from the host's ICU, so that both give
// the same answers. Thread-safe.

// UTF-16 surrogates: a high surrogate followed by a low one encodes one code point above U+FFFF;
// any other surrogate is a lone one.
constexpr bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// An offset into a UTF-16 text that never parts the halves of a surrogate pair: an offset between
// them moves to the pair's end, so that the character is passed whole, as a caret that stepped
// into it meant; any other offset (also one outside the text) is returned unchanged.
constexpr int64_t outsidePair(std::u16string_view text, int64_t offset) {
    if (offset > 0 && static_cast<uint64_t>(offset) < text.size()) {
        const auto index = static_cast<size_t>(offset);
        if (isHighSurrogate(text[index - 1]) && isLowSurrogate(text[index])) {
            return offset + 1;
        }
    }
    return offset;
}

// A code point read from a text, and how many code units it took there (UTF-16 units or UTF-8
// bytes).
struct DecodedCodePoint {
    char32_t codePoint = 0;
    size_t units = 1;
};

// The code point that starts at an index inside a UTF-16 text: a surrogate pair gives the code
// point it encodes (two units); any other unit, a lone surrogate included, gives itself (one unit).
constexpr DecodedCodePoint codePointAt(std::u16string_view text, size_t index) {
    const char16_t unit = text[index];
    if (isHighSurrogate(unit) && index + 1 < text.size() && isLowSurrogate(text[index + 1])) {
        return {0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[index + 1]} - 0xDC00),
                2};
    }
    return {unit, 1};
}

// The well-formed UTF-8 sequence that starts at an index inside the bytes; none when the byte
// there starts none (a stray continuation byte, a truncated sequence, an overlong form, an
// encoded surrogate, a code point past U+10FFFF).
constexpr std::optional<DecodedCodePoint> codePointAt(std::string_view utf8, size_t index) {
    const auto byte = [utf8](size_t at) { return static_cast<unsigned char>(utf8[at]); };
    const unsigned char lead = byte(index);
    if (lead < 0x80) {
        return DecodedCodePoint{lead, 1};
    }
    size_t length = 0;
    // The allowed range of the second byte keeps out overlong forms, surrogates and code points
    // past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return std::nullopt;
    }
    if (utf8.size() - index < length || byte(index + 1) < low || byte(index + 1) > high) {
        return std::nullopt;
    }
    char32_t codePoint = lead & (0xFFu >> (length + 1));
    for (size_t at = index + 1; at < index + length; ++at) {
        if ((byte(at) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        codePoint = codePoint << 6 | (byte(at) & 0x3Fu);
    }
    return DecodedCodePoint{codePoint, length};
}

// An inclusive range of code points.
struct CodePointRange {
    char32_t first = 0;
    char32_t last = 0;

    friend bool operator==(const CodePointRange&, const CodePointRange&) = default;
};

// The code points that have the Emoji or the Emoji_Component property, as ascending ranges that
// neither overlap nor touch.
std::vector<CodePointRange> emojiRanges();

// True for a code point with the White_Space property.
bool isWhiteSpace(char32_t codePoint);

// The general category of a code point as far as letters go: a letter of category Ll, Lu, Lt or
// one of Lm and Lo (letters without case), a combining mark (category M), or none of these.
enum class LetterCategory : unsigned char { None, Lowercase, Uppercase, Titlecase, Uncased, Mark };
LetterCategory letterCategory(char32_t codePoint);

// The simple case mappings of the root locale, one code point to one: a code point without such a
// mapping gives itself (so "i" gives "I" and "ß" itself).
char32_t toLowercase(char32_t codePoint);
char32_t toTitlecase(char32_t codePoint);

// Strict conversions: none for ill-formed input (a lone surrogate; UTF-8 that is overlong,
// truncated, stray, encodes a surrogate or lies past U+10FFFF). A byte order mark is kept as
// the character it is.
std::optional<std::string> toUtf8(std::u16string_view text);
std::optional<std::u16string> toUtf16(std::string_view utf8);

// Replacing conversions: U+FFFD for each lone surrogate, or for each maximal ill-formed
// subsequence of UTF-8.
std::string toUtf8Replacing(std::u16string_view text);
std::u16string toUtf16Replacing(std::string_view utf8);
// The replacing UTF-8 form written into a destination of at least three bytes per unit and one:
// its length in bytes, with a NUL after it; none for a text of more than 715,827,882 units.
std::optional<size_t> toUtf8Replacing(std::u16string_view text, char* destination);

}  // namespace platform::unicode
