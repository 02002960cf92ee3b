#pragma once

// The character classes and case changes of the validators.
//
// A letter, for the validators, is a unit that the platform counts as a letter and that has a
// case mapping in the C library's default locale. That locale maps the ASCII letters only, so the
// letters are exactly A to Z and a to z, and upper- and lower-casing change nothing else. The
// mapping is written out here because the C functions are undefined for values above 255.
namespace CharacterClass {

constexpr bool isDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

constexpr bool isLowercaseLetter(char16_t unit) {
    return unit >= u'a' && unit <= u'z';
}

constexpr bool isUppercaseLetter(char16_t unit) {
    return unit >= u'A' && unit <= u'Z';
}

constexpr bool isLetter(char16_t unit) {
    return isLowercaseLetter(unit) || isUppercaseLetter(unit);
}

constexpr char16_t toUpper(char16_t unit) {
    return isLowercaseLetter(unit) ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

constexpr char16_t toLower(char16_t unit) {
    return isUppercaseLetter(unit) ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

}  // namespace CharacterClass
