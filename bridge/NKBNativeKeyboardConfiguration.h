#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "validation/NKBCharacterValidator.h"

// The keyboard configuration of one show request, made from the request's JSON text and not
// changed afterwards; shared as std::shared_ptr<const NKBNativeKeyboardConfiguration>. A record
// made without JSON, like one made from an empty object, has every number 0, every boolean false
// and no custom validator.
class NKBNativeKeyboardConfiguration {
  public:
    NKBNativeKeyboardConfiguration() = default;

    // Reads the record from a decoded JSON value (see parseJSON).
    explicit NKBNativeKeyboardConfiguration(const nlohmann::json& json);

    // Decodes a configuration text on the caller's thread. Null when the text does not decode
    // (empty, a syntax error, a bare scalar at the top level, a lone surrogate, nesting deeper
    // than the JSON reader accepts); a text that decodes to an array gives a record with every
    // field at its default.
    static std::shared_ptr<const NKBNativeKeyboardConfiguration> fromJSONText(
        std::u16string_view text);

    // No "fieldId": the show names no field.
    static constexpr int32_t noField = -1;

    // Fills every field from the keys of the same names: the six integer keys and
    // "characterLimit" by their integer value, the five boolean keys by their boolean value (see
    // NKBJson), absent keys and values of other types as 0 or false. Values are not checked
    // against their tables. "characterValidator" must be a string holding a JSON text of its own,
    // the custom rule set: when it decodes, the record gets a validator made from it; when it is
    // absent, not a string, empty or does not decode, the record has none and the other fields
    // still stand. "fieldId" names the field: a JSON integer from 0 to 2^31 - 1; any other value
    // (negative, fractional, a string) names none, as if the key were absent.
    void parseJSON(const nlohmann::json& json);

    int32_t keyboardType() const { return keyboardType_; }
    int32_t characterValidation() const { return characterValidation_; }
    int32_t lineType() const { return lineType_; }
    int32_t autocapitalizationType() const { return autocapitalizationType_; }
    int32_t autofillType() const { return autofillType_; }
    int32_t returnKeyType() const { return returnKeyType_; }
    bool autocorrection() const { return autocorrection_; }
    bool secure() const { return secure_; }
    bool richTextEditing() const { return richTextEditing_; }
    bool emojisAllowed() const { return emojisAllowed_; }
    bool hasNext() const { return hasNext_; }
    // Largest text length in UTF-16 units; 0 means no limit.
    int32_t characterLimit() const { return characterLimit_; }
    // The engine's id of the field ("fieldId"), 0 or more; noField when the show names none.
    int32_t fieldId() const { return fieldId_; }
    // The custom rules; null when the configuration carries none.
    const std::shared_ptr<const NKBCharacterValidator>& characterValidator() const {
        return characterValidator_;
    }

  private:
    int32_t keyboardType_ = 0;
    int32_t characterValidation_ = 0;
    int32_t lineType_ = 0;
    int32_t autocapitalizationType_ = 0;
    int32_t autofillType_ = 0;
    int32_t returnKeyType_ = 0;
    bool autocorrection_ = false;
    bool secure_ = false;
    bool richTextEditing_ = false;
    bool emojisAllowed_ = false;
    bool hasNext_ = false;
    int32_t characterLimit_ = 0;
    int32_t fieldId_ = noField;
    std::shared_ptr<const NKBCharacterValidator> characterValidator_;
};
