#pragma once

#include <string_view>

// UTF-16 surrogate pairs: telling their halves apart, joining and splitting them.
namespace CodePoints {

constexpr bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

constexpr bool isSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// A Unicode scalar value: a code point that is no surrogate.
constexpr bool isScalar(char32_t codePoint) {
    return codePoint <= 0x10FFFF && !isSurrogate(codePoint);
}

constexpr bool isSupplementary(char32_t codePoint) {
    return codePoint > 0xFFFF;
}

constexpr char32_t join(char16_t high, char16_t low) {
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) +
           (static_cast<char32_t>(low) - 0xDC00);
}

constexpr char16_t highOf(char32_t codePoint) {
    return static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
}

constexpr char16_t lowOf(char32_t codePoint) {
    return static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
}

// Whether the text holds the code point: a unit equal to it, or for a supplementary one its pair.
constexpr bool contains(std::u16string_view text, char32_t codePoint) {
    if (!isSupplementary(codePoint)) {
        return text.find(static_cast<char16_t>(codePoint)) != std::u16string_view::npos;
    }
    const char16_t pair[] = {highOf(codePoint), lowOf(codePoint)};
    return text.find(std::u16string_view(pair, 2)) != std::u16string_view::npos;
}

// Calls visit(codePoint) for each character of the text in order: a pair as its code point, any
// other unit (a lone surrogate too) as itself.
template <class Visit>
constexpr void forEach(std::u16string_view text, Visit&& visit) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            visit(join(text[i], text[i + 1]));
            ++i;
        } else {
            visit(static_cast<char32_t>(text[i]));
        }
    }
}

}  // namespace CodePoints
