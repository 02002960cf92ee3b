#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "util/CodePoints.h"
#include "validation/CharacterClass.h"
#include "validation/NKBCharacterAction.h"
#include "validation/NKBCharacterRule.h"

class NKBAcceptedText;

// A field's custom character policy: rules tried in order, and a fallback action for characters
// that no rule matches. A character is a code point: a surrogate pair is judged, kept, changed or
// removed as one. Made from the decoded rule JSON and not changed afterwards, so one instance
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

    // The character to place for the code point ch at pos after the accepted units, or 0 to
    // remove it: the action of the first rule whose conditions are met, else the fallback action.
    char32_t validate(char32_t ch, const NKBAcceptedText& text, int32_t pos,
                      int32_t selectionStartPosition) const;
    // The same over a buffer of textLength accepted units (null or a length below 1: none).
    char32_t validate(char32_t ch, const char16_t* text, int32_t textLength, int32_t pos,
                      int32_t selectionStartPosition) const;

    // The character after an NKBCharacterAction: allow and any value outside the table keep it,
    // block gives 0, to-upper and to-lower change the case of ASCII letters only (the C library's
    // default locale), replace gives the code point actionValue when it is a character (a scalar
    // value) and 0, which removes the character, for any other value.
    static char32_t executeAction(char32_t ch, int32_t action, int32_t actionValue);

    // The same decision as validate, for any accepted text that answers codePointBefore and
    // countOccurences of a code point. Works on the rules as flattened when they were parsed: one
    // list of conditions, without the rules that can never match (no conditions, or a condition
    // whose operator is outside the table or whose in-string test has no string).
    template <class Text>
    [[gnu::always_inline]] char32_t judge(char32_t ch, const Text& text, int32_t pos) const;

    // What the rules that can match read besides the character: the occurrences of characters in
    // the accepted text, the position, the character before the position.
    bool readsOccurrences() const { return readsOccurrences_; }
    // The characters whose occurrences can decide anything: those that pass every condition on the
    // character alone (operators 0 to 7) of some rule that counts. None when there are more than
    // maxCountedUnits of them. Other characters' counts never change a decision.
    static constexpr size_t maxCountedUnits = 4;
    const std::optional<std::vector<char32_t>>& countedUnits() const { return countedUnits_; }
    // The smallest count at which an occurrence test changes its answer: in a text of at most
    // this many units every occurrence test answers as for a count of 0. 2^32 when none changes.
    int64_t firstDecisiveCount() const { return firstDecisiveCount_; }
    bool readsPosition() const { return readsPosition_; }
    bool readsPrevious() const { return readsPrevious_; }
    // Whether a replacement may write a character of one unit as a pair of two: a replace action
    // (of a rule that can match, or the fallback) whose value lies above U+FFFF.
    bool widens() const { return widens_; }

  private:
    struct FlatCondition {
        int32_t conditionOperator;
        int32_t value1;
        int32_t value2;
        std::optional<std::u16string> stringValue;
    };
    struct FlatRule {
        size_t firstCondition;
        size_t conditionCount;
        int32_t action;
        int32_t actionValue;
    };
    void flatten();
    void analyseOccurrences();

    std::vector<NKBCharacterRule> rules_;
    int32_t otherCharacterAction_ = 0;
    int32_t otherCharacterActionIntValue_ = 0;

    std::vector<FlatCondition> flatConditions_;
    std::vector<FlatRule> flatRules_;
    bool readsOccurrences_ = false;
    std::optional<std::vector<char32_t>> countedUnits_;
    int64_t firstDecisiveCount_ = int64_t{1} << 32;
    bool readsPosition_ = false;
    bool readsPrevious_ = false;
    bool widens_ = false;
};

template <class Text>
inline char32_t NKBCharacterValidator::judge(char32_t ch, const Text& text, int32_t pos) const {
    for (const FlatRule& rule : flatRules_) {
        const FlatCondition* condition = flatConditions_.data() + rule.firstCondition;
        const FlatCondition* const end = condition + rule.conditionCount;
        while (condition != end && NKBCharacterCondition::holds(
                                       condition->conditionOperator, condition->value1,
                                       condition->value2, condition->stringValue, ch, text, pos)) {
            ++condition;
        }
        if (condition == end) {
            return executeAction(ch, rule.action, rule.actionValue);
        }
    }
    return executeAction(ch, otherCharacterAction_, otherCharacterActionIntValue_);
}

inline char32_t NKBCharacterValidator::executeAction(char32_t ch, int32_t action,
                                                     int32_t actionValue) {
    switch (action) {
        case NKBCharacterActionBlock:
            return 0;
        case NKBCharacterActionToUpper:
            // An uppercase character stays as it is; toupper changes only a to z.
            return CharacterClass::asciiToUpper(ch);
        case NKBCharacterActionToLower:
            return CharacterClass::asciiToLower(ch);
        case NKBCharacterActionReplace: {
            // A surrogate or a value past U+10FFFF would leave half a character or none.
            const auto value = static_cast<char32_t>(actionValue);
            return actionValue >= 0 && CodePoints::isScalar(value) ? value : 0;
        }
        default:
            return ch;
    }
}
