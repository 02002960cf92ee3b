/*
 * Judges one unit of a field's text: judge checks line breaks first, then applies the rules of the
 * validation kind, and validateChar wraps a raw buffer for it. validate joins textToAppend with
 * the text from the caret and passes both, with normalized settings, to NKBResumableRebuild.
 */
#include "validation/NKBTextValidator.h"

#include "util/CodePoints.h"
#include "validation/KindRules.h"
#include "validation/NKBAcceptedText.h"
#include "validation/NKBCharacterValidation.h"
#include "validation/NKBLineType.h"

char32_t NKBTextValidator::judge(char32_t character, const NKBAcceptedText& text, int32_t pos,
                                 int32_t caretPosition, int32_t selectionStartPosition) const {
    // This check comes before any kind, so custom rules and NKBCharacterValidationNone never see a
    // line break under other line types.
    if (lineType_ != NKBLineTypeMultiLineNewline && (character == u'\r' || character == u'\n')) {
        return 0;
    }
    // A lone surrogate is refused without asking the rules. With a null validator, Custom falls
    // through to the switch and keeps every unit.
    if (validation_ == NKBCharacterValidationCustom && validator_) {
        return CodePoints::isSurrogate(character)
                   ? 0
                   : validator_->validate(character, text, pos, selectionStartPosition);
    }
    // Names and sentences take characters, the other built-in kinds UTF-16 units.
    if (validation_ == NKBCharacterValidationName) {
        return KindRules::name(character, text, pos);
    }
    if (validation_ == NKBCharacterValidationSentence) {
        return KindRules::sentence(character, text, pos);
    }
    // The remaining kinds work on UTF-16 units, so the character is cut to its low 16 bits.
    const auto ch = static_cast<char16_t>(character);
    switch (validation_) {
        case NKBCharacterValidationNone:
        case NKBCharacterValidationCustom:
            return ch;
        case NKBCharacterValidationInteger:
        case NKBCharacterValidationDecimal:
            // A minus sign is taken anywhere once the caret or the selection start is at 0;
            // validate folds the same test into minusAnywhere.
            return KindRules::number(ch, text, pos,
                                     caretPosition == 0 || selectionStartPosition == 0,
                                     validation_ == NKBCharacterValidationDecimal);
        case NKBCharacterValidationAlphanumeric:
            return KindRules::alphanumeric(ch);
        case NKBCharacterValidationEmailAddress:
            return KindRules::emailAddress(ch, text, pos);
        case NKBCharacterValidationIPAddress:
            return KindRules::ipAddress(ch, text);
        default:
            return 0;
    }
}

char32_t NKBTextValidator::validateChar(char32_t ch, const char16_t* text, int32_t textLength,
                                        int32_t pos, int32_t caretPosition,
                                        int32_t selectionStartPosition) const {
    return judge(ch, NKBAcceptedText(text, textLength), pos, caretPosition, selectionStartPosition);
}

void NKBTextValidator::validate(std::u16string_view text, std::u16string_view textToAppend,
                                int32_t caretPosition, int32_t selectionStartPosition) {
    // Settings that decide alike are written alike, so that the next validation may resume.
    const bool number = validation_ == NKBCharacterValidationInteger ||
                        validation_ == NKBCharacterValidationDecimal;
    // Only MultiLineNewline matters to the line check, so every other line type becomes 0. The
    // validator counts only for Custom, and the caret test only for numbers. An email field
    // validated with caret 0 and then with caret 5 thus gets equal settings and may resume.
    const RebuildSettings settings{
        validation_, lineType_ == NKBLineTypeMultiLineNewline ? NKBLineTypeMultiLineNewline : 0,
        validation_ == NKBCharacterValidationCustom ? validator_ : nullptr,
        number && (caretPosition == 0 || selectionStartPosition == 0)};
    const size_t start = caretPosition < 0 ? 0 : static_cast<size_t>(caretPosition);
    // For text "abcd" and caret 1, the units are textToAppend followed by "bcd". A caret at or
    // past the end rebuilds textToAppend alone, with no copy.
    if (start < text.size()) {
        std::u16string units;
        units.reserve(textToAppend.size() + text.size() - start);
        units.append(textToAppend).append(text.substr(start));
        rebuild_.rebuild(settings, units);
    } else {
        rebuild_.rebuild(settings, textToAppend);
    }
    resultCaretPosition_ = caretPosition;
}
