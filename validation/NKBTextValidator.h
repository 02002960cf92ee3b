#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "validation/NKBCharacterValidator.h"
#include "validation/NKBResumableRebuild.h"

class NKBAcceptedText;

// Rebuilds a field's text unit by unit according to the field's validation kind
// (NKBCharacterValidation) and line type (NKBLineType): each UTF-16 unit (for names, sentences and
// custom rules, each character: a surrogate pair as one) is judged against the units accepted
// before it and is kept, replaced or dropped. Used on one thread at a time.
class NKBTextValidator {
  public:
    int32_t validation() const { return validation_; }
    void setValidation(int32_t validation) { validation_ = validation; }
    int32_t lineType() const { return lineType_; }
    void setLineType(int32_t lineType) { lineType_ = lineType; }
    // The custom rules of NKBCharacterValidationCustom; null for none.
    const std::shared_ptr<const NKBCharacterValidator>& validator() const { return validator_; }
    void setValidator(std::shared_ptr<const NKBCharacterValidator> validator) {
        validator_ = std::move(validator);
    }

    // Rebuilds textToAppend, then the units of text from caretPosition to its end (a negative
    // caretPosition reads as 0 there), into resultText: each unit goes through validateChar with
    // the units accepted so far, pos equal to their number, and the caller's caretPosition and
    // selectionStartPosition; a result of 0 drops the unit, any other result is placed and seen
    // by the units after it. The units of text before caretPosition are not part of the result.
    // resultCaretPosition becomes caretPosition unchanged. Units beyond 2^31 − 1 accepted ones are
    // dropped. Runs in time linear in the length of the texts for every kind and every custom rule
    // set (for a rule set, linear times its number of conditions); a validation that differs from
    // the one before only in the units of the texts redoes only about the units from the first
    // one that changed (see NKBResumableRebuild), and often fewer.
    void validate(std::u16string_view text, std::u16string_view textToAppend, int32_t caretPosition,
                  int32_t selectionStartPosition);

    const std::u16string& resultText() const { return rebuild_.result(); }
    // Where resultText differs from the units rebuilt: textToAppend, then text from the caret
    // (see NKBResumableRebuild::difference).
    const NKBResumableRebuild::Difference& resultDifference() const {
        return rebuild_.difference();
    }
    int32_t resultCaretPosition() const { return resultCaretPosition_; }

    // The unit to place for ch at pos after textLength accepted units in text, or 0 to refuse
    // it; for names, sentences and custom rules ch is a code point and so is the result (custom
    // rules refuse a lone surrogate unjudged; a name refuses it as no letter; a sentence keeps
    // it). In this order: a carriage return or line feed is refused unless the line type is
    // NKBLineTypeMultiLineNewline; then the rules of the validation kind decide (a kind outside
    // the table refuses every unit). The previous unit is the one at pos − 1 and counts as absent
    // when pos is 0 or less or beyond textLength; a null text or a length below 1 is the empty
    // text. Names and sentences take the letters of every script (see CharacterClass); the
    // other kinds ASCII only. This is the per-unit path, the tests' reference for the rules (see
    // NKBAcceptedText); validate does not use it.
    char32_t validateChar(char32_t ch, const char16_t* text, int32_t textLength, int32_t pos,
                          int32_t caretPosition, int32_t selectionStartPosition) const;

  private:
    char32_t judge(char32_t ch, const NKBAcceptedText& text, int32_t pos, int32_t caretPosition,
                   int32_t selectionStartPosition) const;

    int32_t validation_ = 0;
    int32_t lineType_ = 0;
    std::shared_ptr<const NKBCharacterValidator> validator_;
    int32_t resultCaretPosition_ = 0;
    // Holds resultText and what the next validation resumes from.
    NKBResumableRebuild rebuild_;
};
