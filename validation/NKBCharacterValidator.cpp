#include "validation/NKBCharacterValidator.h"

#include <algorithm>

#include "util/NKBJson.h"
#include "validation/NKBAcceptedText.h"
#include "validation/NKBConditionOperator.h"

NKBCharacterValidator::NKBCharacterValidator(const nlohmann::json& json) {
    parseJSON(json);
}

void NKBCharacterValidator::parseJSON(const nlohmann::json& json) {
    rules_.clear();
    if (const auto* rules = NKBJson::arrayForKey(json, "rules")) {
        for (const auto& rule : *rules) {
            if (rule.is_object()) {
                rules_.emplace_back(rule);
            }
        }
    }
    otherCharacterAction_ = NKBJson::intForKey(json, "otherCharacterAction");
    otherCharacterActionIntValue_ = NKBJson::intForKey(json, "otherCharacterActionIntValue");
    flatten();
}

void NKBCharacterValidator::flatten() {
    flatConditions_.clear();
    flatRules_.clear();
    readsOccurrences_ = readsPosition_ = readsPrevious_ = false;
    for (const auto& rule : rules_) {
        const auto& conditions = rule.conditions();
        const bool canMatch =
            !conditions.empty() &&
            std::none_of(conditions.begin(), conditions.end(), [](const auto& condition) {
                return NKBCharacterCondition::neverHolds(condition.conditionOperator()) ||
                       (condition.conditionOperator() == NKBConditionOperatorCharacterInString &&
                        !condition.conditionStringValue());
            });
        if (!canMatch) {
            continue;
        }
        flatRules_.push_back(
            {flatConditions_.size(), conditions.size(), rule.action(), rule.actionIntValue()});
        for (const auto& condition : conditions) {
            const int32_t op = condition.conditionOperator();
            flatConditions_.push_back({op, condition.conditionIntValue1(),
                                       condition.conditionIntValue2(),
                                       condition.conditionStringValue()});
            readsOccurrences_ = readsOccurrences_ || NKBCharacterCondition::readsOccurrences(op);
            readsPosition_ = readsPosition_ || NKBCharacterCondition::readsPosition(op);
            readsPrevious_ = readsPrevious_ || op == NKBConditionOperatorRepeatsPrevious;
        }
    }
}

char16_t NKBCharacterValidator::validate(char16_t ch, const NKBAcceptedText& text, int32_t pos,
                                         int32_t /*selectionStartPosition*/) const {
    return judge(ch, text, pos);
}

char16_t NKBCharacterValidator::validate(char16_t ch, const char16_t* text, int32_t textLength,
                                         int32_t pos, int32_t selectionStartPosition) const {
    return validate(ch, NKBAcceptedText(text, textLength), pos, selectionStartPosition);
}
