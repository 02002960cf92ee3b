#include "validation/NKBTextValidator.h"

#include <limits>

#include "util/Extensions.h"
#include "validation/CharacterClass.h"
#include "validation/NKBAcceptedText.h"
#include "validation/NKBCharacterValidation.h"
#include "validation/NKBLineType.h"

namespace {

using CharacterClass::isDigit;
using CharacterClass::isLetter;
using CharacterClass::isLowercaseLetter;
using CharacterClass::isUppercaseLetter;

constexpr char16_t apostrophe = u'\'';

bool isLineBreak(char16_t ch) {
    return ch == u'\r' || ch == u'\n';
}

bool isSpaceOrApostrophe(std::optional<char16_t> unit) {
    return unit == u' ' || unit == apostrophe;
}

char16_t validateNumber(char16_t ch, const NKBAcceptedText& text, int32_t pos,
                        int32_t caretPosition, int32_t selectionStartPosition, bool decimal) {
    if (isDigit(ch)) {
        return ch;
    }
    if (ch == u'-') {
        return pos == 0 || caretPosition == 0 || selectionStartPosition == 0 ? ch : 0;
    }
    if (decimal && (ch == u'.' || ch == u',')) {
        // One decimal point; a comma is placed as the point.
        return text.contains(u'.') ? 0 : u'.';
    }
    return 0;
}

char16_t validateAlphanumeric(char16_t ch) {
    return isLetter(ch) || isDigit(ch) ? ch : 0;
}

char16_t validateName(char16_t ch, const NKBAcceptedText& text, int32_t pos) {
    const auto previous = text.unitBefore(pos);
    const bool wordStart = pos == 0 || previous == u' ';
    const bool notAfterSpaceOrApostrophe = !isSpaceOrApostrophe(previous);
    if (isLowercaseLetter(ch) && wordStart) {
        return CharacterClass::toUpper(ch);
    }
    if (isUppercaseLetter(ch) && pos > 0 && notAfterSpaceOrApostrophe) {
        return CharacterClass::toLower(ch);
    }
    if (isLetter(ch)) {
        return ch;
    }
    if (ch == apostrophe) {
        return !text.contains(apostrophe) && (pos == 0 || notAfterSpaceOrApostrophe) ? ch : 0;
    }
    if (ch == u' ') {
        return pos == 0 || notAfterSpaceOrApostrophe ? ch : 0;
    }
    return 0;
}

char16_t validateEmailAddress(char16_t ch, const NKBAcceptedText& text, int32_t pos) {
    static constexpr std::u16string_view specialCharacters = u"!#$%&'*+-/=?^_`{|}~";
    if (isLetter(ch) || isDigit(ch)) {
        return ch;
    }
    if (ch == u'@') {
        return text.contains(u'@') ? 0 : ch;
    }
    if (Extensions::indexOf(specialCharacters, ch) >= 0) {
        return ch;
    }
    if (ch == u'.') {
        return text.unitBefore(pos) == u'.' ? 0 : ch;
    }
    return 0;
}

char16_t validateIPAddress(char16_t ch, const NKBAcceptedText& text) {
    const int32_t length = text.length();
    const int32_t lastDot = text.lastIndexOf(u'.');
    if (lastDot < 0) {
        if (isDigit(ch)) {
            return length < 3 ? ch : 0;
        }
        return ch == u'.' && length >= 1 ? ch : 0;
    }
    if (isDigit(ch)) {
        return length - 1 - lastDot < 3 ? ch : 0;
    }
    if (ch == u'.') {
        return lastDot != length - 1 && text.countOccurences(u'.') < 3 ? ch : 0;
    }
    return 0;
}

char16_t validateSentence(char16_t ch, const NKBAcceptedText& text, int32_t pos) {
    const bool sentenceStart =
        pos == 0 || (pos > 1 && text.unitBefore(pos) == u' ' && text.unitBefore(pos - 1) == u'.');
    return isLowercaseLetter(ch) && sentenceStart ? CharacterClass::toUpper(ch) : ch;
}

}  // namespace

char16_t NKBTextValidator::judge(char16_t ch, const NKBAcceptedText& text, int32_t pos,
                                 int32_t caretPosition, int32_t selectionStartPosition) const {
    if (lineType_ != NKBLineTypeMultiLineNewline && isLineBreak(ch)) {
        return 0;
    }
    switch (validation_) {
        case NKBCharacterValidationNone:
            return ch;
        case NKBCharacterValidationCustom:
            return validator_ ? validator_->validate(ch, text, pos, selectionStartPosition) : ch;
        case NKBCharacterValidationInteger:
        case NKBCharacterValidationDecimal:
            return validateNumber(ch, text, pos, caretPosition, selectionStartPosition,
                                  validation_ == NKBCharacterValidationDecimal);
        case NKBCharacterValidationAlphanumeric:
            return validateAlphanumeric(ch);
        case NKBCharacterValidationName:
            return validateName(ch, text, pos);
        case NKBCharacterValidationEmailAddress:
            return validateEmailAddress(ch, text, pos);
        case NKBCharacterValidationIPAddress:
            return validateIPAddress(ch, text);
        case NKBCharacterValidationSentence:
            return validateSentence(ch, text, pos);
        default:
            return 0;
    }
}

char16_t NKBTextValidator::validateChar(char16_t ch, const char16_t* text, int32_t textLength,
                                        int32_t pos, int32_t caretPosition,
                                        int32_t selectionStartPosition) const {
    return judge(ch, NKBAcceptedText(text, textLength), pos, caretPosition, selectionStartPosition);
}

void NKBTextValidator::validate(std::u16string_view text, std::u16string_view textToAppend,
                                int32_t caretPosition, int32_t selectionStartPosition) {
    // The working buffer is a fresh string: text or textToAppend may view resultText_ itself.
    std::u16string buffer(text.size() + textToAppend.size(), u'\0');
    int32_t accepted = 0;
    tally_.restart();
    const auto rebuild = [&](std::u16string_view units) {
        for (const char16_t unit : units) {
            if (accepted == std::numeric_limits<int32_t>::max()) {
                return;
            }
            const NKBAcceptedText acceptedText(buffer.data(), accepted, tally_);
            const char16_t result =
                judge(unit, acceptedText, accepted, caretPosition, selectionStartPosition);
            if (result != 0) {
                buffer[static_cast<size_t>(accepted)] = result;
                tally_.append(result, accepted);
                ++accepted;
            }
        }
    };
    rebuild(textToAppend);
    const size_t start = caretPosition < 0 ? 0 : static_cast<size_t>(caretPosition);
    if (start < text.size()) {
        rebuild(text.substr(start));
    }
    buffer.resize(static_cast<size_t>(accepted));
    resultText_ = std::move(buffer);
    resultCaretPosition_ = caretPosition;
}
