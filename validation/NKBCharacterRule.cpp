/*
 * Reads a rule from JSON: its list of conditions, an action and an integer for that action.
 * areConditionsMet joins the conditions with AND, testing them in order and stopping at the first
 * that fails. Both overloads end in the same test; the buffer one wraps the units in an
 * NKBAcceptedText first.
 */
#include "validation/NKBCharacterRule.h"

#include <algorithm>

#include "util/NKBJson.h"
#include "validation/NKBAcceptedText.h"

NKBCharacterRule::NKBCharacterRule(const nlohmann::json& json) {
    parseJSON(json);
}

void NKBCharacterRule::parseJSON(const nlohmann::json& json) {
    conditions_ = NKBJson::recordsForKey<NKBCharacterCondition>(json, "conditions");
    action_ = NKBJson::intForKey(json, "action");
    actionIntValue_ = NKBJson::intForKey(json, "actionIntValue");
}

bool NKBCharacterRule::areConditionsMet(char32_t ch, const NKBAcceptedText& text, int32_t pos,
                                        int32_t selectionStartPosition) const {
    // A rule without conditions never applies; all_of alone would answer true for an empty list.
    return !conditions_.empty() &&
           std::all_of(conditions_.begin(), conditions_.end(), [&](const auto& condition) {
               return condition.isConditionMet(ch, text, pos, selectionStartPosition);
           });
}

bool NKBCharacterRule::areConditionsMet(char32_t ch, const char16_t* text, int32_t textLength,
                                        int32_t pos, int32_t selectionStartPosition) const {
    return areConditionsMet(ch, NKBAcceptedText(text, textLength), pos, selectionStartPosition);
}
