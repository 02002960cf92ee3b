#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "validation/NKBCharacterCondition.h"

class NKBAcceptedText;

// A custom character rule: an action taken on a character (a code point) when all its conditions
// hold. Made from its
// JSON object and not changed afterwards.
class NKBCharacterRule {
  public:
    // Reads the rule from a decoded JSON object (see parseJSON).
    explicit NKBCharacterRule(const nlohmann::json& json);

    // Replaces the conditions by those of the "conditions" array, in order (elements that are
    // not objects are skipped; a value that is not an array gives none), then reads "action" and
    // "actionIntValue" as integers, 0 when absent.
    void parseJSON(const nlohmann::json& json);

    const std::vector<NKBCharacterCondition>& conditions() const { return conditions_; }
    int32_t action() const { return action_; }
    int32_t actionIntValue() const { return actionIntValue_; }

    // True when the rule has at least one condition and every condition holds; the conditions are
    // tested in order and the first that fails ends the test. A rule without conditions never
    // matches.
    bool areConditionsMet(char32_t ch, const NKBAcceptedText& text, int32_t pos,
                          int32_t selectionStartPosition) const;
    // The same over a buffer of textLength accepted units (null or a length below 1: none).
    bool areConditionsMet(char32_t ch, const char16_t* text, int32_t textLength, int32_t pos,
                          int32_t selectionStartPosition) const;

  private:
    std::vector<NKBCharacterCondition> conditions_;
    int32_t action_ = 0;
    int32_t actionIntValue_ = 0;
};
