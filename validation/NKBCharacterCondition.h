#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

class NKBAcceptedText;

// One test of a custom character rule on a unit, its position and the units accepted before it.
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

    // Whether the test of the operator holds for the unit placed at pos after the accepted units.
    // The unit is compared as a number with conditionIntValue1 (and conditionIntValue2 for the
    // ranges); the position likewise; the occurrences (units of the accepted text equal to the
    // unit) with conditionIntValue2 only. The in-string test holds when conditionStringValue
    // holds the unit, never when it is absent. The repeat test holds when pos is not 0 and the
    // accepted unit just before pos equals the unit (never when pos lies outside the text). An
    // operator outside the table never holds. The selection start is not read.
    bool isConditionMet(char16_t ch, const NKBAcceptedText& text, int32_t pos,
                        int32_t selectionStartPosition) const;
    // The same over a buffer of textLength accepted units (null or a length below 1: none).
    bool isConditionMet(char16_t ch, const char16_t* text, int32_t textLength, int32_t pos,
                        int32_t selectionStartPosition) const;

  private:
    int32_t conditionOperator_ = 0;
    int32_t conditionIntValue1_ = 0;
    int32_t conditionIntValue2_ = 0;
    std::optional<std::u16string> conditionStringValue_;
};
