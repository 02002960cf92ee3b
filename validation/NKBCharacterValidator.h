#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "validation/NKBCharacterRule.h"

class NKBAcceptedText;

// A field's custom character policy: rules tried in order, and a fallback action for units that
// no rule matches. Made from the decoded rule JSON and not changed afterwards, so one instance
// may be shared (as std::shared_ptr<const NKBCharacterValidator>) and read from any thread.
class NKBCharacterValidator {
  public:
    // Reads the rule set from a decoded JSON value (see parseJSON).
    explicit NKBCharacterValidator(const nlohmann::json& json);

    // Replaces the rules by those of the "rules" array, in order (elements that are not objects
    // are skipped; a value that is not an array gives none), then reads "otherCharacterAction"
    // and "otherCharacterActionIntValue" as integers, 0 when absent. A value that is not an
    // object gives no rules and the fallback 0 (allow).
    void parseJSON(const nlohmann::json& json);

    const std::vector<NKBCharacterRule>& rules() const { return rules_; }
    int32_t otherCharacterAction() const { return otherCharacterAction_; }
    int32_t otherCharacterActionIntValue() const { return otherCharacterActionIntValue_; }

    // The unit to place for ch at pos after the accepted units, or 0 to remove it: the action of
    // the first rule whose conditions are met, else the fallback action.
    char16_t validate(char16_t ch, const NKBAcceptedText& text, int32_t pos,
                      int32_t selectionStartPosition) const;
    // The same over a buffer of textLength accepted units (null or a length below 1: none).
    char16_t validate(char16_t ch, const char16_t* text, int32_t textLength, int32_t pos,
                      int32_t selectionStartPosition) const;

    // The unit after an NKBCharacterAction: allow and any value outside the table keep it, block
    // gives 0, to-upper and to-lower change the case of ASCII letters only (the C library's
    // default locale), replace gives the low 16 bits of actionValue (0 removes the unit).
    static char16_t executeAction(char16_t ch, int32_t action, int32_t actionValue);

  private:
    std::vector<NKBCharacterRule> rules_;
    int32_t otherCharacterAction_ = 0;
    int32_t otherCharacterActionIntValue_ = 0;
};
