#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "util/CodePoints.h"
#include "validation/NKBConditionOperator.h"

class NKBAcceptedText;

// One test of a custom character rule on a character (a code point: a surrogate pair is judged as
// one), its position and the characters accepted before it.
// Made from its JSON object and not changed afterwards.
class NKBCharacterCondition {
  public:
    // Reads the condition from a decoded JSON object (see parseJSON).
    explicit NKBCharacterCondition(const nlohmann::json& json);

    // Reads "conditionOperator", "conditionIntValue1" and "conditionIntValue2" as integers (0
    // when absent) and "conditionStringValue" as a string (absent unless it is a string). Values
    // of other types count as absent; a value that is not an object leaves every field at its
    // default.
    void parseJSON(const nlohmann::json& json);

    int32_t conditionOperator() const { return conditionOperator_; }
    int32_t conditionIntValue1() const { return conditionIntValue1_; }
    int32_t conditionIntValue2() const { return conditionIntValue2_; }
    const std::optional<std::u16string>& conditionStringValue() const {
        return conditionStringValue_;
    }

    // Whether the test of the operator holds for the character placed at pos (in UTF-16 units)
    // after the accepted units. The code point is compared as a number with conditionIntValue1
    // (and conditionIntValue2 for the ranges); the position likewise; the occurrences (characters
    // of the accepted text equal to it) with conditionIntValue2 only. The in-string test holds when
    // conditionStringValue holds the character, never when it is absent. The repeat test holds
    // when pos is not 0 and the accepted character just before pos equals it (never when pos lies
    // outside the text). An operator outside the table never holds. The selection start is not
    // read.
    bool isConditionMet(char32_t ch, const NKBAcceptedText& text, int32_t pos,
                        int32_t selectionStartPosition) const;
    // The same over a buffer of textLength accepted units (null or a length below 1: none).
    bool isConditionMet(char32_t ch, const char16_t* text, int32_t textLength, int32_t pos,
                        int32_t selectionStartPosition) const;

    // The test of an operator with its operands, for any accepted text that answers
    // codePointBefore
    // and countOccurences for code points; the one definition of every operator, shared by the
    // conditions and the rule sets' flattened form.
    template <class Text>
    static bool holds(int32_t conditionOperator, int32_t value1, int32_t value2,
                      const std::optional<std::u16string>& stringValue, char32_t ch,
                      const Text& text, int32_t pos);

    // True for the operators that read the position, the occurrences or the previous unit.
    static bool readsPosition(int32_t conditionOperator) {
        return conditionOperator >= NKBConditionOperatorPositionEqual &&
               conditionOperator <= NKBConditionOperatorPositionRangeExclusive;
    }
    static bool readsOccurrences(int32_t conditionOperator) {
        return conditionOperator >= NKBConditionOperatorOccurrencesLess &&
               conditionOperator <= NKBConditionOperatorOccurrencesGreaterOrEqual;
    }
    // True for an operator outside the table: its condition never holds.
    static bool neverHolds(int32_t conditionOperator) {
        return conditionOperator < NKBConditionOperatorCharacterEqual ||
               conditionOperator > NKBConditionOperatorRepeatsPrevious;
    }

  private:
    int32_t conditionOperator_ = 0;
    int32_t conditionIntValue1_ = 0;
    int32_t conditionIntValue2_ = 0;
    std::optional<std::u16string> conditionStringValue_;
};

template <class Text>
bool NKBCharacterCondition::holds(int32_t conditionOperator, int32_t value1, int32_t value2,
                                  const std::optional<std::u16string>& stringValue, char32_t ch,
                                  const Text& text, int32_t pos) {
    const auto unit = static_cast<int32_t>(ch);
    switch (conditionOperator) {
        case NKBConditionOperatorCharacterEqual:
            return unit == value1;
        case NKBConditionOperatorCharacterLess:
            return unit < value1;
        case NKBConditionOperatorCharacterLessOrEqual:
            return unit <= value1;
        case NKBConditionOperatorCharacterGreater:
            return unit > value1;
        case NKBConditionOperatorCharacterGreaterOrEqual:
            return unit >= value1;
        case NKBConditionOperatorCharacterRangeInclusive:
            return value1 <= unit && unit <= value2;
        case NKBConditionOperatorCharacterRangeExclusive:
            return value1 < unit && unit < value2;
        case NKBConditionOperatorCharacterInString:
            return stringValue && CodePoints::contains(*stringValue, ch);
        case NKBConditionOperatorPositionEqual:
            return pos == value1;
        case NKBConditionOperatorPositionLess:
            return pos < value1;
        case NKBConditionOperatorPositionLessOrEqual:
            return pos <= value1;
        case NKBConditionOperatorPositionGreater:
            return pos > value1;
        case NKBConditionOperatorPositionGreaterOrEqual:
            return pos >= value1;
        case NKBConditionOperatorPositionRangeInclusive:
            return value1 <= pos && pos <= value2;
        case NKBConditionOperatorPositionRangeExclusive:
            return value1 < pos && pos < value2;
        case NKBConditionOperatorOccurrencesLess:
            return text.countOccurences(ch) < value2;
        case NKBConditionOperatorOccurrencesLessOrEqual:
            return text.countOccurences(ch) <= value2;
        case NKBConditionOperatorOccurrencesGreater:
            return text.countOccurences(ch) > value2;
        case NKBConditionOperatorOccurrencesGreaterOrEqual:
            return text.countOccurences(ch) >= value2;
        case NKBConditionOperatorRepeatsPrevious:
            return pos != 0 && text.codePointBefore(pos) == ch;
        default:
            return false;
    }
}
