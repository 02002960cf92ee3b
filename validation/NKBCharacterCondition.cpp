#include "validation/NKBCharacterCondition.h"

#include "util/NKBJson.h"
#include "util/Utf.h"
#include "validation/NKBAcceptedText.h"
#include "validation/NKBConditionOperator.h"

NKBCharacterCondition::NKBCharacterCondition(const nlohmann::json& json) {
    parseJSON(json);
}

void NKBCharacterCondition::parseJSON(const nlohmann::json& json) {
    conditionOperator_ = NKBJson::intForKey(json, "conditionOperator");
    conditionIntValue1_ = NKBJson::intForKey(json, "conditionIntValue1");
    conditionIntValue2_ = NKBJson::intForKey(json, "conditionIntValue2");
    const std::string* stringValue = NKBJson::stringForKey(json, "conditionStringValue");
    conditionStringValue_ =
        stringValue == nullptr ? std::nullopt : std::optional(Utf::toUtf16Replacing(*stringValue));
}

bool NKBCharacterCondition::isConditionMet(char16_t ch, const NKBAcceptedText& text, int32_t pos,
                                           int32_t /*selectionStartPosition*/) const {
    const int32_t unit = ch;
    const int32_t value1 = conditionIntValue1_;
    const int32_t value2 = conditionIntValue2_;
    switch (conditionOperator_) {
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
            return conditionStringValue_ && conditionStringValue_->find(ch) != std::u16string::npos;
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
            return pos != 0 && text.unitBefore(pos) == ch;
        default:
            return false;
    }
}

bool NKBCharacterCondition::isConditionMet(char16_t ch, const char16_t* text, int32_t textLength,
                                           int32_t pos, int32_t selectionStartPosition) const {
    return isConditionMet(ch, NKBAcceptedText(text, textLength), pos, selectionStartPosition);
}
