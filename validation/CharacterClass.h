#pragma once

#include "platform/Unicode.h"
#include "util/CodePoints.h"

// The character classes and case changes of the validators.
//
// The kinds that take ASCII only (numbers, alphanumeric, e-mail and IP addresses) know the ASCII
// digits and letters. The name and sentence kinds take the letters of every script: a letter is
// a code point of Unicode category L, a mark one of category M, and their case changes are the
// simple mappings of the root locale (one code point to one, the same on every device: "i" gives
// "I", also for a Turkish player). ASCII is answered here; everything else by the platform.
namespace CharacterClass {

using platform::unicode::LetterCategory;

constexpr bool isDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

constexpr bool isAsciiLowercase(char32_t ch) {
    return ch >= U'a' && ch <= U'z';
}

constexpr bool isAsciiUppercase(char32_t ch) {
    return ch >= U'A' && ch <= U'Z';
}

constexpr bool isAsciiLetter(char32_t ch) {
    return isAsciiLowercase(ch) || isAsciiUppercase(ch);
}

// The C library's case changes in the default locale, which change a to z and A to Z only: the
// custom rules' actions.
constexpr char32_t asciiToUpper(char32_t ch) {
    return isAsciiLowercase(ch) ? ch - U'a' + U'A' : ch;
}

constexpr char32_t asciiToLower(char32_t ch) {
    return isAsciiUppercase(ch) ? ch - U'A' + U'a' : ch;
}

inline LetterCategory letterCategory(char32_t ch) {
    if (ch < 0x80) [[likely]] {
        return isAsciiLowercase(ch)   ? LetterCategory::Lowercase
               : isAsciiUppercase(ch) ? LetterCategory::Uppercase
                                      : LetterCategory::None;
    }
    return platform::unicode::letterCategory(ch);
}

inline bool isLetter(LetterCategory category) {
    return category != LetterCategory::None && category != LetterCategory::Mark;
}

// A mapping that would change how many UTF-16 units the character takes leaves it as it is, so
// that a case change never moves the units after it.
inline char32_t sameWidth(char32_t ch, char32_t mapped) {
    return CodePoints::isSupplementary(ch) == CodePoints::isSupplementary(mapped) ? mapped : ch;
}

inline char32_t toLowercase(char32_t ch) {
    if (ch < 0x80) [[likely]] {
        return asciiToLower(ch);
    }
    return sameWidth(ch, platform::unicode::toLowercase(ch));
}

inline char32_t toTitlecase(char32_t ch) {
    if (ch < 0x80) [[likely]] {
        return asciiToUpper(ch);
    }
    return sameWidth(ch, platform::unicode::toTitlecase(ch));
}

}  // namespace CharacterClass
