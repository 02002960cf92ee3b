/*
 * Turns a show request's JSON into a configuration record. fromJSONText decodes the text and
 * passes the value to the constructor, which reads every field through parseJSON.
 */
#include "bridge/NKBNativeKeyboardConfiguration.h"

#include "util/NKBJson.h"

NKBNativeKeyboardConfiguration::NKBNativeKeyboardConfiguration(const nlohmann::json& json) {
    parseJSON(json);
}

std::shared_ptr<const NKBNativeKeyboardConfiguration> NKBNativeKeyboardConfiguration::fromJSONText(
    std::u16string_view text) {
    const auto json = NKBJson::decode(text);
    // Text that does not decode gives no record at all. showKeyboard still queues its event, and
    // processing then falls back to the all-zero default configuration.
    if (!json) {
        return nullptr;
    }
    return std::make_shared<const NKBNativeKeyboardConfiguration>(*json);
}

void NKBNativeKeyboardConfiguration::parseJSON(const nlohmann::json& json) {
    keyboardType_ = NKBJson::intForKey(json, "keyboardType");
    characterValidation_ = NKBJson::intForKey(json, "characterValidation");
    lineType_ = NKBJson::intForKey(json, "lineType");
    autocapitalizationType_ = NKBJson::intForKey(json, "autocapitalizationType");
    autofillType_ = NKBJson::intForKey(json, "autofillType");
    returnKeyType_ = NKBJson::intForKey(json, "returnKeyType");
    autocorrection_ = NKBJson::boolForKey(json, "autocorrection");
    secure_ = NKBJson::boolForKey(json, "secure");
    richTextEditing_ = NKBJson::boolForKey(json, "richTextEditing");
    emojisAllowed_ = NKBJson::boolForKey(json, "emojisAllowed");
    hasNext_ = NKBJson::boolForKey(json, "hasNext");
    characterLimit_ = NKBJson::intForKey(json, "characterLimit");
    const auto fieldId = NKBJson::int32IdentifierForKey(json, "fieldId");
    // A negative id and an absent key both become noField, so the stored id is either 0 or more,
    // or that marker.
    fieldId_ = fieldId && *fieldId >= 0 ? *fieldId : noField;

    // Cleared first, so a later parse without usable rules keeps none from an earlier parse.
    characterValidator_.reset();
    if (const std::string* rules = NKBJson::stringForKey(json, "characterValidator")) {
        // The rules come as a string holding JSON text of its own, so that text is decoded a
        // second time. A failed decode just leaves no validator.
        if (const auto decoded = NKBJson::decode(std::string_view(*rules))) {
            characterValidator_ = std::make_shared<const NKBCharacterValidator>(*decoded);
        }
    }
}
