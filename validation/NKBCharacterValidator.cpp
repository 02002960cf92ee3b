#include "validation/NKBCharacterValidator.h"

#include "util/NKBJson.h"
#include "validation/CharacterClass.h"
#include "validation/NKBAcceptedText.h"
#include "validation/NKBCharacterAction.h"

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
}

char16_t NKBCharacterValidator::validate(char16_t ch, const NKBAcceptedText& text, int32_t pos,
                                         int32_t selectionStartPosition) const {
    for (const auto& rule : rules_) {
        if (rule.areConditionsMet(ch, text, pos, selectionStartPosition)) {
            return executeAction(ch, rule.action(), rule.actionIntValue());
        }
    }
    return executeAction(ch, otherCharacterAction_, otherCharacterActionIntValue_);
}

char16_t NKBCharacterValidator::validate(char16_t ch, const char16_t* text, int32_t textLength,
                                         int32_t pos, int32_t selectionStartPosition) const {
    return validate(ch, NKBAcceptedText(text, textLength), pos, selectionStartPosition);
}

char16_t NKBCharacterValidator::executeAction(char16_t ch, int32_t action, int32_t actionValue) {
    switch (action) {
        case NKBCharacterActionBlock:
            return 0;
        case NKBCharacterActionToUpper:
            // An uppercase unit stays as it is; toupper changes only a to z.
            return CharacterClass::toUpper(ch);
        case NKBCharacterActionToLower:
            return CharacterClass::toLower(ch);
        case NKBCharacterActionReplace:
            return static_cast<char16_t>(static_cast<uint32_t>(actionValue) & 0xFFFFu);
        default:
            return ch;
    }
}
