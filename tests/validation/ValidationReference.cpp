#include "ValidationReference.h"

#include <unicode/uchar.h>

#include <cctype>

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

bool inLetterSet(char16_t unit) {
    return (U_GC_L_MASK | U_GC_M_MASK) & U_GET_GC_MASK(unit);
}

bool isLetter(char16_t unit) {
    return inLetterSet(unit) && cToUpper(unit) != cToLower(unit);
}

bool inLowercaseSet(char16_t unit) {
    return u_charType(unit) == U_LOWERCASE_LETTER;
}

bool inUppercaseSet(char16_t unit) {
    return u_charType(unit) == U_UPPERCASE_LETTER || u_charType(unit) == U_TITLECASE_LETTER;
}

bool isDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

bool isAsciiLetter(char16_t unit) {
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

int32_t count(const std::u16string& accepted, char16_t unit) {
    int32_t n = 0;
    for (const char16_t u : accepted) {
        n += u == unit ? 1 : 0;
    }
    return n;
}

int32_t lastIndex(const std::u16string& accepted, char16_t unit) {
    for (int32_t i = static_cast<int32_t>(accepted.size()) - 1; i >= 0; --i) {
        if (accepted[static_cast<size_t>(i)] == unit) {
            return i;
        }
    }
    return -1;
}

char16_t previous(const std::u16string& accepted) {
    return accepted.empty() ? u'\0' : accepted.back();
}

bool conditionHolds(const NKBCharacterCondition& condition, char16_t ch,
                    const std::u16string& accepted, int32_t pos) {
    const int32_t unit = ch;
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
            return v1 <= unit && unit <= v2;
        case 6:
            return v1 < unit && unit < v2;
        case 7:
            return condition.conditionStringValue().has_value() &&
                   condition.conditionStringValue()->find(std::u16string(1, ch)) !=
                       std::u16string::npos;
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
            return count(accepted, ch) < v2;
        case 16:
            return count(accepted, ch) <= v2;
        case 17:
            return count(accepted, ch) > v2;
        case 18:
            return count(accepted, ch) >= v2;
        case 19:
            return pos != 0 && accepted[static_cast<size_t>(pos - 1)] == ch;
        default:
            return false;
    }
}

char16_t performAction(char16_t ch, int32_t action, int32_t value) {
    switch (action) {
        case 0:
            return ch;
        case 1:
            return 0;
        case 2:
            return inUppercaseSet(ch) ? ch : cToUpper(ch);
        case 3:
            return inLowercaseSet(ch) ? ch : cToLower(ch);
        case 4:
            return static_cast<char16_t>(value & 0xFFFF);
        default:
            return ch;
    }
}

char16_t customRules(const NKBCharacterValidator& validator, char16_t ch,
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

// One unit appended after the accepted text: pos and textLength are both its length.
char16_t judge(const Settings& s, char16_t ch, const std::u16string& accepted, int32_t caret,
               int32_t selectionStart) {
    const auto pos = static_cast<int32_t>(accepted.size());
    const auto textLength = pos;
    if (s.lineType != 2 && (ch == 0x0D || ch == 0x0A)) {
        return 0;
    }
    switch (s.validation) {
        case 0:
            return ch;
        case 8:
            return s.validator == nullptr ? ch : customRules(*s.validator, ch, accepted, pos);
        case 1:
        case 2:
            if (isDigit(ch)) {
                return ch;
            }
            if (ch == u'-' && (pos == 0 || caret == 0 || selectionStart == 0)) {
                return ch;
            }
            if (s.validation == 2 && ch == u'.' && count(accepted, u'.') == 0) {
                return ch;
            }
            if (s.validation == 2 && ch == u',' && count(accepted, u'.') == 0) {
                return u'.';
            }
            return 0;
        case 3:
            return isAsciiLetter(ch) || isDigit(ch) ? ch : 0;
        case 4:
            if (isLetter(ch) && inLowercaseSet(ch) && (pos == 0 || previous(accepted) == u' ')) {
                return cToUpper(ch);
            }
            if (isLetter(ch) && inUppercaseSet(ch) && pos > 0 && previous(accepted) != u' ' &&
                previous(accepted) != u'\'') {
                return cToLower(ch);
            }
            if (isLetter(ch)) {
                return ch;
            }
            if (ch == u'\'') {
                return count(accepted, u'\'') == 0 && (pos == 0 || (previous(accepted) != u' ' &&
                                                                    previous(accepted) != u'\''))
                           ? ch
                           : 0;
            }
            if (ch == u' ') {
                return pos == 0 || (previous(accepted) != u' ' && previous(accepted) != u'\'') ? ch
                                                                                               : 0;
            }
            return 0;
        case 5:
            if (isAsciiLetter(ch) || isDigit(ch)) {
                return ch;
            }
            if (ch == u'@') {
                return count(accepted, u'@') == 0 ? ch : 0;
            }
            if (std::u16string_view(u"!#$%&'*+-/=?^_`{|}~").find(ch) != std::u16string::npos) {
                return ch;
            }
            if (ch == u'.') {
                return pos == 0 || previous(accepted) != u'.' ? ch : 0;
            }
            return 0;
        case 6: {
            const int32_t lastDot = lastIndex(accepted, u'.');
            if (lastDot < 0) {
                if (isDigit(ch)) {
                    return textLength < 3 ? ch : 0;
                }
                return ch == u'.' && textLength >= 1 ? ch : 0;
            }
            if (isDigit(ch)) {
                return textLength - 1 - lastDot < 3 ? ch : 0;
            }
            if (ch == u'.') {
                return lastDot != textLength - 1 && count(accepted, u'.') < 3 ? ch : 0;
            }
            return 0;
        }
        case 7:
            if (isLetter(ch) && inLowercaseSet(ch) &&
                (pos == 0 || (pos > 1 && accepted[static_cast<size_t>(pos - 1)] == u' ' &&
                              accepted[static_cast<size_t>(pos - 2)] == u'.'))) {
                return cToUpper(ch);
            }
            return ch;
        default:
            return 0;
    }
}

}  // namespace

std::u16string validate(const Settings& settings, std::u16string_view text,
                        std::u16string_view textToAppend, int32_t caretPosition,
                        int32_t selectionStartPosition) {
    std::u16string accepted;
    const auto take = [&](char16_t unit) {
        const char16_t result =
            judge(settings, unit, accepted, caretPosition, selectionStartPosition);
        if (result != 0) {
            accepted += result;
        }
    };
    for (const char16_t unit : textToAppend) {
        take(unit);
    }
    if (caretPosition < static_cast<int32_t>(text.size())) {
        for (size_t i = caretPosition < 0 ? 0 : static_cast<size_t>(caretPosition); i < text.size();
             ++i) {
            take(text[i]);
        }
    }
    return accepted;
}

}  // namespace ValidationReference
