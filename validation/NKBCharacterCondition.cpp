/*
 * Reads a condition's operator and operands from a JSON object once, at construction.
 * isConditionMet passes the stored fields to the shared template holds, which judges them against
 * the accepted text. The buffer overload first wraps the caller's units in an NKBAcceptedText.
 */
#include "validation/NKBCharacterCondition.h"

#include "util/NKBJson.h"
#include "util/Utf.h"
#include "validation/NKBAcceptedText.h"

NKBCharacterCondition::NKBCharacterCondition(const nlohmann::json& json) {
    parseJSON(json);
}

void NKBCharacterCondition::parseJSON(const nlohmann::json& json) {
    conditionOperator_ = NKBJson::intForKey(json, "conditionOperator");
    conditionIntValue1_ = NKBJson::intForKey(json, "conditionIntValue1");
    conditionIntValue2_ = NKBJson::intForKey(json, "conditionIntValue2");
    const std::string* stringValue = NKBJson::stringForKey(json, "conditionStringValue");
    // The UTF-8 value is converted with replacement, so ill-formed bytes become U+FFFD rather than
    // failing the parse.
    conditionStringValue_ =
        stringValue == nullptr ? std::nullopt : std::optional(Utf::toUtf16Replacing(*stringValue));
}

bool NKBCharacterCondition::isConditionMet(char32_t ch, const NKBAcceptedText& text, int32_t pos,
                                           int32_t /*selectionStartPosition*/) const {
    return holds(conditionOperator_, conditionIntValue1_, conditionIntValue2_,
                 conditionStringValue_, ch, text, pos);
}

bool NKBCharacterCondition::isConditionMet(char32_t ch, const char16_t* text, int32_t textLength,
                                           int32_t pos, int32_t selectionStartPosition) const {
    // The temporary view lives only for this call, so the buffer needs to last only as long.
    return isConditionMet(ch, NKBAcceptedText(text, textLength), pos, selectionStartPosition);
}
