/*
 * Turns decoded rule JSON into the rules and fallback action, then flattens the rules that can
 * match into one list of conditions that judge walks for each character. While flattening, it
 * notes what those rules read (occurrences, position, previous character) and whether a
 * replacement may widen a character into a surrogate pair. analyseOccurrences then finds which
 * characters' counts can matter and the smallest count at which an occurrence test changes its
 * answer. Each step reads the lists the previous one built. The validate overloads only hand their
 * input to judge.
 */
#include "validation/NKBCharacterValidator.h"

#include <algorithm>

#include "util/NKBJson.h"
#include "validation/NKBAcceptedText.h"
#include "validation/NKBConditionOperator.h"

NKBCharacterValidator::NKBCharacterValidator(const nlohmann::json& json) {
    parseJSON(json);
}

void NKBCharacterValidator::parseJSON(const nlohmann::json& json) {
    rules_ = NKBJson::recordsForKey<NKBCharacterRule>(json, "rules");
    otherCharacterAction_ = NKBJson::intForKey(json, "otherCharacterAction");
    otherCharacterActionIntValue_ = NKBJson::intForKey(json, "otherCharacterActionIntValue");
    // flatten rebuilds every derived field from rules_ and the fallback, so it must run after both
    // are read.
    flatten();
}

void NKBCharacterValidator::flatten() {
    flatConditions_.clear();
    flatRules_.clear();
    // Cleared first because a second parseJSON flattens again into the same fields.
    readsOccurrences_ = readsPosition_ = readsPrevious_ = false;
    // A replacement above U+FFFF is written as two units, so one input unit may grow to two.
    const auto widening = [](int32_t action, int32_t value) {
        return action == NKBCharacterActionReplace && value > 0xFFFF;
    };
    widens_ = widening(otherCharacterAction_, otherCharacterActionIntValue_);
    for (const auto& rule : rules_) {
        const auto& conditions = rule.conditions();
        // A rule with no conditions, or with a condition that can never hold, can never match. It
        // is left out of the flat lists and adds nothing to the read flags or to widens_.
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
        // firstCondition is the list's size before this rule's conditions are appended, so they
        // occupy flatConditions_[firstCondition, firstCondition + conditionCount).
        flatRules_.push_back(
            {flatConditions_.size(), conditions.size(), rule.action(), rule.actionIntValue()});
        widens_ = widens_ || widening(rule.action(), rule.actionIntValue());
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
    analyseOccurrences();
}

void NKBCharacterValidator::analyseOccurrences() {
    // Present and empty means no character is counted yet; no value means there are too many
    // characters to track.
    countedUnits_ = std::vector<char32_t>();
    // 2^32 lies above any count an int32_t-long text can reach, so it means no test changes.
    firstDecisiveCount_ = int64_t{1} << 32;
    const auto count = [this](char32_t unit) {
        if (countedUnits_ &&
            std::find(countedUnits_->begin(), countedUnits_->end(), unit) == countedUnits_->end()) {
            // A fifth distinct unit drops the list for good; later calls find no list and do
            // nothing.
            if (countedUnits_->size() == maxCountedUnits) {
                countedUnits_.reset();
            } else {
                countedUnits_->push_back(unit);
            }
        }
    };
    for (const FlatRule& rule : flatRules_) {
        const auto first = flatConditions_.begin() + static_cast<ptrdiff_t>(rule.firstCondition);
        const auto last = first + static_cast<ptrdiff_t>(rule.conditionCount);
        bool counts = false;
        // The characters that pass the rule's tests on the character alone: a range, and the
        // characters of the in-string tests' strings when there are any.
        int64_t low = 0;
        // Starts as every code point; each character test narrows it.
        int64_t high = 0x10FFFF;
        std::vector<const std::u16string*> strings;
        for (auto condition = first; condition != last; ++condition) {
            // Widened to 64 bits so that value1 + 1 or value2 - 1 cannot overflow at the int32_t
            // limits.
            const int64_t value1 = condition->value1;
            const int64_t value2 = condition->value2;
            switch (condition->conditionOperator) {
                case NKBConditionOperatorCharacterEqual:
                    low = std::max(low, value1);
                    high = std::min(high, value1);
                    break;
                case NKBConditionOperatorCharacterLess:
                    high = std::min(high, value1 - 1);
                    break;
                case NKBConditionOperatorCharacterLessOrEqual:
                    high = std::min(high, value1);
                    break;
                case NKBConditionOperatorCharacterGreater:
                    low = std::max(low, value1 + 1);
                    break;
                case NKBConditionOperatorCharacterGreaterOrEqual:
                    low = std::max(low, value1);
                    break;
                case NKBConditionOperatorCharacterRangeInclusive:
                    low = std::max(low, value1);
                    high = std::min(high, value2);
                    break;
                case NKBConditionOperatorCharacterRangeExclusive:
                    low = std::max(low, value1 + 1);
                    high = std::min(high, value2 - 1);
                    break;
                case NKBConditionOperatorCharacterInString:
                    // flatten kept no in-string condition without a string, so the optional always
                    // holds one here.
                    strings.push_back(&*condition->stringValue);
                    break;
                default:
                    break;
            }
            if (!NKBCharacterCondition::readsOccurrences(condition->conditionOperator)) {
                continue;
            }
            counts = true;
            // Where the test on a count c flips: c < v and c >= v at v, c <= v and c > v at v + 1.
            const bool atValue =
                condition->conditionOperator == NKBConditionOperatorOccurrencesLess ||
                condition->conditionOperator == NKBConditionOperatorOccurrencesGreaterOrEqual;
            // Example: OccurrencesLess with value2 3 holds for counts 0 to 2 and fails from 3, so
            // flip is 3; OccurrencesLessOrEqual with 3 flips at 4.
            const int64_t flip = atValue ? value2 : value2 + 1;
            // A flip below 1 means the test answers alike for every count from 0 up, so it sets no
            // bound.
            if (flip >= 1) {
                firstDecisiveCount_ = std::min(firstDecisiveCount_, flip);
            }
        }
        // A rule without an occurrence test adds no counted characters, and a rule whose range is
        // empty can never match.
        if (!counts || !countedUnits_ || low > high) {
            continue;
        }
        if (strings.empty()) {
            // high - low >= 4 means at least five characters, more than maxCountedUnits, so the
            // list is dropped without walking a range that may span all code points.
            if (high - low >= static_cast<int64_t>(maxCountedUnits)) {
                countedUnits_.reset();
            }
            for (int64_t unit = low; unit <= high && countedUnits_; ++unit) {
                count(static_cast<char32_t>(unit));
            }
            continue;
        }
        // Only the first string's characters can pass every in-string test, and each must also lie
        // in the range and in every other string. Example: "abc" and "bcd" with no range test
        // count b and c.
        CodePoints::forEach(*strings.front(), [&](char32_t unit) {
            if (unit >= low && unit <= high &&
                std::all_of(strings.begin() + 1, strings.end(), [unit](const auto* string) {
                    return CodePoints::contains(*string, unit);
                })) {
                count(unit);
            }
        });
    }
}

char32_t NKBCharacterValidator::validate(char32_t ch, const NKBAcceptedText& text, int32_t pos,
                                         int32_t /*selectionStartPosition*/) const {
    // selectionStartPosition is not read, so the decision depends only on ch, the accepted text
    // and pos.
    return judge(ch, text, pos);
}

char32_t NKBCharacterValidator::validate(char32_t ch, const char16_t* text, int32_t textLength,
                                         int32_t pos, int32_t selectionStartPosition) const {
    // Wraps the buffer as accepted text and decides as the overload above.
    return validate(ch, NKBAcceptedText(text, textLength), pos, selectionStartPosition);
}
