#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "util/NKBUtil.h"
#include "validation/CharacterClass.h"

// The per-unit rules of the built-in validation kinds, each written once against any accepted
// text that answers length, unitBefore, contains, lastIndexOf and countOccurences (a scanning
// view for single units, running state while a whole text is rebuilt). Each returns the unit to
// place, or 0 to refuse it; pos is the number of units accepted so far.
namespace KindRules {

inline constexpr char16_t apostrophe = u'\'';

constexpr bool isLineBreak(char16_t ch) {
    return ch == u'\r' || ch == u'\n';
}

// The full-width forms U+FF01 to U+FF5E as their ASCII characters ("１２３" as "123"), for the
// kinds that take ASCII only, so that an input method in full-width mode can type into them. One
// unit each way: positions do not move.
constexpr char16_t foldFullWidth(char16_t ch) {
    return ch >= 0xFF01 && ch <= 0xFF5E ? static_cast<char16_t>(ch - 0xFEE0) : ch;
}

// Integer and decimal: digits, a minus sign first (or anywhere when the caret or the selection
// starts the text), and for decimals one point, to which a comma is turned.
template <class Text>
char16_t number(char16_t unit, const Text& text, int32_t pos, bool minusAnywhere, bool decimal) {
    const char16_t ch = foldFullWidth(unit);
    if (CharacterClass::isDigit(ch)) {
        return ch;
    }
    if (ch == u'-') {
        return pos == 0 || minusAnywhere ? ch : 0;
    }
    if (decimal && (ch == u'.' || ch == u',')) {
        return text.contains(u'.') ? 0 : u'.';
    }
    return 0;
}

constexpr char16_t alphanumeric(char16_t unit) {
    const char16_t ch = foldFullWidth(unit);
    return CharacterClass::isAsciiLetter(ch) || CharacterClass::isDigit(ch) ? ch : 0;
}

// A letter or mark that is an emoji (the letter "ℹ", the keycap's U+20E3, the variation selector
// U+FE0F) is none for a name.
inline bool isNameLetterOrMark(char32_t ch, CharacterClass::LetterCategory category) {
    return category != CharacterClass::LetterCategory::None && (ch < 0x80 || !NKBUtil::isEmoji(ch));
}

// Name: letters of any script, each word and each part after a hyphen starting with a capital
// (titlecase) and lower case inside (a letter after the apostrophe stays as typed); combining marks
// after a letter; single spaces; one apostrophe; a hyphen after a letter, before the next one.
// Characters: a surrogate pair as its code point (a lone half is refused).
template <class Text>
char32_t name(char32_t ch, const Text& text, int32_t pos) {
    using namespace CharacterClass;
    const auto previous = text.codePointBefore(pos);
    const LetterCategory category = letterCategory(ch);
    if (isNameLetterOrMark(ch, category)) {
        if (category == LetterCategory::Mark) {
            // A mark belongs to the letter before it, or to that letter's marks.
            return previous && letterCategory(*previous) != LetterCategory::None ? ch : 0;
        }
        if (!previous || previous == U' ' || previous == U'-') {
            return toTitlecase(ch);
        }
        return previous == U'\'' ? ch : toLowercase(ch);
    }
    const bool afterSeparator = previous == U' ' || previous == U'\'' || previous == U'-';
    if (ch == apostrophe) {
        return !text.contains(apostrophe) && !afterSeparator ? ch : 0;
    }
    if (ch == u' ') {
        return !afterSeparator ? ch : 0;
    }
    if (ch == u'-') {
        return previous && letterCategory(*previous) != LetterCategory::None ? ch : 0;
    }
    return 0;
}

// The 19 characters besides letters, digits, "@" and "." that an address may hold.
constexpr bool isEmailSpecial(char16_t ch) {
    constexpr std::u16string_view specialCharacters = u"!#$%&'*+-/=?^_`{|}~";
    return ch >= u'!' && ch <= u'~' && specialCharacters.find(ch) != std::u16string_view::npos;
}

template <class Text>
char16_t emailAddress(char16_t unit, const Text& text, int32_t pos) {
    const char16_t ch = foldFullWidth(unit);
    if (CharacterClass::isAsciiLetter(ch) || CharacterClass::isDigit(ch)) {
        return ch;
    }
    if (ch == u'@') {
        return text.contains(u'@') ? 0 : ch;
    }
    if (isEmailSpecial(ch)) {
        return ch;
    }
    if (ch == u'.') {
        return text.unitBefore(pos) == u'.' ? 0 : ch;
    }
    return 0;
}

template <class Text>
char16_t ipAddress(char16_t unit, const Text& text) {
    const char16_t ch = foldFullWidth(unit);
    const bool digit = CharacterClass::isDigit(ch);
    if (!digit && ch != u'.') {
        return 0;
    }
    const int32_t length = text.length();
    const int32_t lastDot = text.lastIndexOf(u'.');
    if (lastDot < 0) {
        return (digit ? length < 3 : length >= 1) ? ch : 0;
    }
    if (digit) {
        return length - 1 - lastDot < 3 ? ch : 0;
    }
    return lastDot != length - 1 && text.countOccurences(u'.') < 3 ? ch : 0;
}

// Sentence: every character; a lowercase letter of any script that starts the text or follows
// ". " becomes its titlecase form. Characters: a surrogate pair as its code point.
template <class Text>
char32_t sentence(char32_t ch, const Text& text, int32_t pos) {
    if (CharacterClass::letterCategory(ch) != CharacterClass::LetterCategory::Lowercase) {
        return ch;
    }
    const bool sentenceStart =
        pos == 0 || (pos > 1 && text.unitBefore(pos) == u' ' && text.unitBefore(pos - 1) == u'.');
    return sentenceStart ? CharacterClass::toTitlecase(ch) : ch;
}

}  // namespace KindRules
