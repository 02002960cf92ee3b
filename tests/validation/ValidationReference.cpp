/*
 * Rebuilds what a text becomes after validation. The appended text, followed by the old text from
 * the caret on, is judged one piece at a time against the accepted text so far, and each nonzero
 * result is appended. Custom rules (kind 8 with a validator), names (4) and sentences (7) judge
 * code points; every other kind judges single UTF-16 units through judge. A result of 0 drops the
 * piece. Line breaks are dropped unless lineType is 2.
 */
#include "ValidationReference.h"

#include <unicode/uchar.h>

#include <cctype>
#include <vector>

#include "validation/NKBCharacterValidator.h"

namespace ValidationReference {
namespace {

// The C library's case mapping in the default locale; it is only defined up to 255, and the
// platform takes the unit unchanged above.
char16_t cToUpper(char16_t unit) {
    return unit <= 255 ? static_cast<char16_t>(std::toupper(unit)) : unit;
}

char16_t cToLower(char16_t unit) {
    return unit <= 255 ? static_cast<char16_t>(std::tolower(unit)) : unit;
}

bool inLowercaseSet(char16_t unit) {
    return u_charType(unit) == U_LOWERCASE_LETTER;
}

bool inUppercaseSet(char16_t unit) {
    // Titlecase counts as uppercase, so action 2 leaves a titlecase letter unchanged.
    return u_charType(unit) == U_UPPERCASE_LETTER || u_charType(unit) == U_TITLECASE_LETTER;
}

bool isDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

bool isAsciiLetter(char16_t unit) {
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

// Counts equal units; the built-in kinds use it for how many dots or at signs are already
// accepted.
int32_t count(const std::u16string& accepted, char16_t unit) {
    int32_t n = 0;
    for (const char16_t u : accepted) {
        n += u == unit ? 1 : 0;
    }
    return n;
}

// The characters of a text: a surrogate pair as its code point, any other unit as itself.
std::vector<char32_t> characters(std::u16string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // Only a high surrogate directly followed by a low one forms a pair; a lone half, or a
        // high half at the end, is emitted as its own unit value.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            out.push_back(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(unit);
        }
    }
    return out;
}

// Inverse of characters: 0x1F600 has offset 0xF600, giving high 0xD83D and low 0xDE00. It expects
// at most 0x10FFFF, which action 4 ensures for replacements.
std::u16string encode(char32_t character) {
    if (character <= 0xFFFF) {
        return std::u16string(1, static_cast<char16_t>(character));
    }
    const char32_t offset = character - 0x10000;
    return {static_cast<char16_t>(0xD800 + (offset >> 10)),
            static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}

int32_t countCharacter(const std::u16string& accepted, char32_t character) {
    int32_t n = 0;
    for (const char32_t c : characters(accepted)) {
        n += c == character ? 1 : 0;
    }
    return n;
}

// Full-width forms as ASCII, for the kinds that take ASCII only.
char16_t folded(char16_t unit) {
    // Shifts 0xFF01..0xFF5E onto '!'..'~' by one offset: 0xFF10 minus 0xFF01 is 0xF, and '!'
    // (0x21) plus 0xF is '0'.
    return unit >= 0xFF01 && unit <= 0xFF5E ? static_cast<char16_t>(unit - 0xFF01 + u'!') : unit;
}

// Returns -1 when the unit is absent, which kind 6 reads as no dot yet.
int32_t lastIndex(const std::u16string& accepted, char16_t unit) {
    for (int32_t i = static_cast<int32_t>(accepted.size()) - 1; i >= 0; --i) {
        if (accepted[static_cast<size_t>(i)] == unit) {
            return i;
        }
    }
    return -1;
}

// NUL for an empty text, so a comparison with a real unit does not match.
char16_t previous(const std::u16string& accepted) {
    return accepted.empty() ? u'\0' : accepted.back();
}

// Operators 0–6 compare the character's value, and 7 tests membership in the condition's string
// (false without one). Operators 8–14 compare the position, and 15–18 compare the character's
// count in the accepted text with the second value, not the first. Operator 19 asks whether it
// repeats the last accepted character. Unknown operators fail.
bool conditionHolds(const NKBCharacterCondition& condition, char32_t ch,
                    const std::u16string& accepted, int32_t pos) {
    const auto unit = static_cast<int32_t>(ch);
    const int32_t v1 = condition.conditionIntValue1();
    const int32_t v2 = condition.conditionIntValue2();
    switch (condition.conditionOperator()) {
        case 0:
            return unit == v1;
        case 1:
            return unit < v1;
        case 2:
            return unit <= v1;
        case 3:
            return unit > v1;
        case 4:
            return unit >= v1;
        case 5:
            // Inclusive at both ends, unlike operator 6 below.
            return v1 <= unit && unit <= v2;
        case 6:
            return v1 < unit && unit < v2;
        case 7:
            if (!condition.conditionStringValue()) {
                return false;
            }
            for (const char32_t c : characters(*condition.conditionStringValue())) {
                if (c == ch) {
                    return true;
                }
            }
            return false;
        case 8:
            return pos == v1;
        case 9:
            return pos < v1;
        case 10:
            return pos <= v1;
        case 11:
            return pos > v1;
        case 12:
            return pos >= v1;
        case 13:
            return v1 <= pos && pos <= v2;
        case 14:
            return v1 < pos && pos < v2;
        case 15:
            return countCharacter(accepted, ch) < v2;
        case 16:
            return countCharacter(accepted, ch) <= v2;
        case 17:
            return countCharacter(accepted, ch) > v2;
        case 18:
            return countCharacter(accepted, ch) >= v2;
        case 19:
            // pos is the accepted length, so the pos check keeps back() off an empty vector.
            return pos != 0 && characters(accepted).back() == ch;
        default:
            return false;
    }
}

// A result of 0 means drop. Action 0 keeps the character and 1 drops it. Actions 2 and 3 change
// case only for single-unit characters not already in the target case. Action 4 replaces the
// character with value, and unknown actions keep it.
char32_t performAction(char32_t ch, int32_t action, int32_t value) {
    switch (action) {
        case 0:
            return ch;
        case 1:
            return 0;
        case 2:
            return ch > 0xFFFF || inUppercaseSet(static_cast<char16_t>(ch))
                       ? ch
                       : cToUpper(static_cast<char16_t>(ch));
        case 3:
            return ch > 0xFFFF || inLowercaseSet(static_cast<char16_t>(ch))
                       ? ch
                       : cToLower(static_cast<char16_t>(ch));
        case 4:
            // Only a character may replace one: no surrogate, nothing past U+10FFFF.
            return value < 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)
                       ? 0
                       : static_cast<char32_t>(value);
        default:
            return ch;
    }
}

// Rules are tried in order, and the first whose conditions all hold decides. A rule with no
// conditions never matches, so it cannot shadow the rest. If none matches, the validator's
// other-character action applies.
char32_t customRules(const NKBCharacterValidator& validator, char32_t ch,
                     const std::u16string& accepted, int32_t pos) {
    for (const auto& rule : validator.rules()) {
        bool allHold = true;
        for (const auto& condition : rule.conditions()) {
            if (!conditionHolds(condition, ch, accepted, pos)) {
                allHold = false;
                break;
            }
        }
        if (allHold && !rule.conditions().empty()) {
            return performAction(ch, rule.action(), rule.actionIntValue());
        }
    }
    return performAction(ch, validator.otherCharacterAction(),
                         validator.otherCharacterActionIntValue());
}

// One unit appended after the accepted text by a built-in kind: pos and textLength are both its
// length.
char16_t judge(const Settings& s, char16_t ch, const std::u16string& accepted, int32_t caret,
               int32_t selectionStart) {
    // caret and selectionStart are the caller's original positions, fixed for the whole loop. When
    // either is 0, every '-' passes the check below, not just a leading one.
    const auto pos = static_cast<int32_t>(accepted.size());
    const auto textLength = pos;
    // Placed before the switch, so every built-in kind drops line breaks.
    if (s.lineType != 2 && (ch == 0x0D || ch == 0x0A)) {
        return 0;
    }
    switch (s.validation) {
        case 0:
        case 8:  // custom without rules; with them, see validate
            return ch;
        case 1:
        case 2:
            ch = folded(ch);
            if (isDigit(ch)) {
                return ch;
            }
            if (ch == u'-' && (pos == 0 || caret == 0 || selectionStart == 0)) {
                return ch;
            }
            // Kind 2 additionally allows one decimal point.
            if (s.validation == 2 && ch == u'.' && count(accepted, u'.') == 0) {
                return ch;
            }
            // A comma becomes the decimal point while there is none yet: "3," is accepted as "3.".
            if (s.validation == 2 && ch == u',' && count(accepted, u'.') == 0) {
                return u'.';
            }
            return 0;
        case 3:
            ch = folded(ch);
            return isAsciiLetter(ch) || isDigit(ch) ? ch : 0;
        case 5:
            ch = folded(ch);
            if (isAsciiLetter(ch) || isDigit(ch)) {
                return ch;
            }
            if (ch == u'@') {
                return count(accepted, u'@') == 0 ? ch : 0;
            }
            // These symbols are accepted anywhere, while '@' is accepted only once.
            if (std::u16string_view(u"!#$%&'*+-/=?^_`{|}~").find(ch) != std::u16string::npos) {
                return ch;
            }
            if (ch == u'.') {
                // A dot is refused only right after another dot. On an empty text previous gives
                // NUL, so a leading dot passes.
                return pos == 0 || previous(accepted) != u'.' ? ch : 0;
            }
            return 0;
        // Builds dotted groups of at most three digits. A dot needs at least one character before
        // it and may not follow a dot, and a fourth dot is refused. Example: in "192.16" lastDot
        // is 3 and the last group has 6 - 1 - 3 = 2 digits, so '8' is accepted; after "192.168"
        // the next digit is refused.
        case 6: {
            ch = folded(ch);
            const int32_t lastDot = lastIndex(accepted, u'.');
            if (lastDot < 0) {
                if (isDigit(ch)) {
                    // With no dot yet, "19" takes a third digit but "192" takes no fourth.
                    return textLength < 3 ? ch : 0;
                }
                return ch == u'.' && textLength >= 1 ? ch : 0;
            }
            if (isDigit(ch)) {
                return textLength - 1 - lastDot < 3 ? ch : 0;
            }
            if (ch == u'.') {
                // The dot must not be the last accepted unit, and fewer than three may exist.
                return lastDot != textLength - 1 && count(accepted, u'.') < 3 ? ch : 0;
            }
            return 0;
        }
        default:
            return 0;
    }
}

// Either emoji property keeps a character out of a name's letters and marks.
bool isEmojiOrComponent(char32_t character) {
    return u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_EMOJI) ||
           u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_EMOJI_COMPONENT);
}

// Letters (category L) and marks (category M) of a name: none that is an emoji.
bool isNameLetter(char32_t character) {
    return (U_GET_GC_MASK(static_cast<UChar32>(character)) & U_GC_L_MASK) != 0 &&
           !isEmojiOrComponent(character);
}

bool isNameMark(char32_t character) {
    return (U_GET_GC_MASK(static_cast<UChar32>(character)) & U_GC_M_MASK) != 0 &&
           !isEmojiOrComponent(character);
}

// ICU's simple mapping, unless it would take the character across U+FFFF.
char32_t mapped(char32_t character, UChar32 (*map)(UChar32)) {
    // A mapping that would change the character's unit count is refused, so a one-unit character
    // stays one unit and a pair stays a pair.
    const auto result = static_cast<char32_t>(map(static_cast<UChar32>(character)));
    return (result > 0xFFFF) == (character > 0xFFFF) ? result : character;
}

// One character appended after the accepted characters of a name.
char32_t judgeName(char32_t ch, const std::vector<char32_t>& accepted) {
    const bool first = accepted.empty();
    const char32_t last = first ? 0 : accepted.back();
    const bool lastIsLetterOrMark = !first && (isNameLetter(last) || isNameMark(last));
    if (isNameLetter(ch)) {
        if (first || last == U' ' || last == U'-') {
            return mapped(ch, u_totitle);
        }
        return last == U'\'' ? ch : mapped(ch, u_tolower);
    }
    if (isNameMark(ch)) {
        return lastIsLetterOrMark ? ch : 0;
    }
    // A name takes one apostrophe at most, and neither an apostrophe nor a space may follow a
    // separator. A hyphen needs a letter or mark before it, and anything else is dropped.
    const bool afterSeparator = last == U' ' || last == U'\'' || last == U'-';
    if (ch == U'\'') {
        for (const char32_t c : accepted) {
            if (c == U'\'') {
                return 0;
            }
        }
        return first || !afterSeparator ? ch : 0;
    }
    if (ch == U' ') {
        return first || !afterSeparator ? ch : 0;
    }
    if (ch == U'-') {
        return lastIsLetterOrMark ? ch : 0;
    }
    return 0;
}

// One character appended after the accepted units of a sentence.
char32_t judgeSentence(char32_t ch, const std::u16string& accepted) {
    const size_t n = accepted.size();
    // A sentence starts at the beginning or right after ". ", looking back by units. Example: "ok.
    // go" gives "Ok. Go", since at n = 4 accepted[3] is ' ' and accepted[2] is '.'.
    const bool start = n == 0 || (n >= 2 && accepted[n - 1] == u' ' && accepted[n - 2] == u'.');
    return start && u_charType(static_cast<UChar32>(ch)) == U_LOWERCASE_LETTER
               ? mapped(ch, u_totitle)
               : ch;
}

}  // namespace

// Text before the caret is not part of the result. A negative caret re-judges the whole text, and
// a caret at or past its end re-judges none of it. Judging starts from an empty accepted text.
std::u16string validate(const Settings& settings, std::u16string_view text,
                        std::u16string_view textToAppend, int32_t caretPosition,
                        int32_t selectionStartPosition) {
    std::u16string input(textToAppend);
    if (caretPosition < static_cast<int32_t>(text.size())) {
        input += text.substr(caretPosition < 0 ? 0 : static_cast<size_t>(caretPosition));
    }
    std::u16string accepted;
    // Kind 8 without a validator falls through to judge, which accepts every unit.
    if (settings.validation == 8 && settings.validator != nullptr) {
        // Custom rules judge characters; half a pair is no character and never placed.
        for (const char32_t character : characters(input)) {
            if ((character >= 0xD800 && character <= 0xDFFF) ||
                (settings.lineType != 2 && (character == 0x0D || character == 0x0A))) {
                continue;
            }
            // The position passed is the accepted unit length, so an earlier pair counts as 2 for
            // position conditions.
            const char32_t result = customRules(*settings.validator, character, accepted,
                                                static_cast<int32_t>(accepted.size()));
            if (result != 0) {
                accepted += encode(result);
            }
        }
        return accepted;
    }
    if (settings.validation == 4 || settings.validation == 7) {
        // Names and sentences judge characters: a pair as its code point.
        std::vector<char32_t> acceptedCharacters;
        for (const char32_t character : characters(input)) {
            if (settings.lineType != 2 && (character == 0x0D || character == 0x0A)) {
                continue;
            }
            // Names get the accepted code points, sentences the accepted units.
            const char32_t result = settings.validation == 4
                                        ? judgeName(character, acceptedCharacters)
                                        : judgeSentence(character, accepted);
            if (result != 0) {
                acceptedCharacters.push_back(result);
                accepted += encode(result);
            }
        }
        return accepted;
    }
    // Each unit is judged alone, so a pair is two judgments. Kind 0 keeps both halves, while kinds
    // 1–3, 5 and 6 refuse them.
    for (const char16_t unit : input) {
        const char16_t result =
            judge(settings, unit, accepted, caretPosition, selectionStartPosition);
        if (result != 0) {
            accepted += result;
        }
    }
    return accepted;
}

}  // namespace ValidationReference
