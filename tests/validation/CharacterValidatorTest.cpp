/*
 * Checks custom character validation. NKBCharacterValidator is built from a JSON object holding
 * ordered rules, each a list of conditions with an action and an int value, plus an action for
 * units no rule matches. NKBTextValidator applies it to typed text. The tests cover whole rule
 * sets applied to text, characters above U+FFFF, each condition operator against accepted text,
 * executeAction on its own, and how loosely typed or wrongly typed JSON values are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/NKBJson.h"
#include "validation/NKBAcceptedText.h"
#include "validation/NKBCharacterAction.h"
#include "validation/NKBCharacterValidation.h"
#include "validation/NKBCharacterValidator.h"
#include "validation/NKBConditionOperator.h"
#include "validation/NKBTextValidator.h"

namespace {

using nlohmann::json;

// A failed decode is reported as a test failure, but an empty object is still used, so a validator
// is always built.
std::shared_ptr<const NKBCharacterValidator> rulesFrom(std::string_view jsonText) {
    const auto decoded = NKBJson::decode(jsonText);
    EXPECT_TRUE(decoded) << jsonText;
    return std::make_shared<const NKBCharacterValidator>(decoded.value_or(json::object()));
}

// Runs text through a custom-mode NKBTextValidator with an empty first argument and returns the
// resulting text.
std::u16string typedWithRules(std::string_view jsonText, std::u16string_view text) {
    NKBTextValidator validator;
    validator.setValidation(NKBCharacterValidationCustom);
    validator.setValidator(rulesFrom(jsonText));
    validator.validate(u"", text, 99, -1);
    return validator.resultText();
}

// With no rules every unit passes. otherCharacterAction 1 alone removes every unit. A rule with an
// empty conditions list never matches, so "abc" survives its action 1, and the same goes for
// operators 20 and -1 and for operator 7 with no string. The "1.2.3" row shows that all conditions
// of a rule must hold: the first '.' is kept and only the second is removed. A replacement value
// of 0 removes the unit, so "banana" becomes "bnn". Other actions 5 and -1 change nothing.
TEST(CharacterValidator, RuleSetsDecideWhatIsTyped) {
    struct Case {
        std::string rules;
        std::u16string text;
        std::u16string expected;
    };
    const Case cases[] = {
        {R"({})", u"a1-b", u"a1-b"},
        {R"({"otherCharacterAction": 1})", u"a1-b", u""},
        {R"({"rules": [{"conditions": [{"conditionOperator": 5, "conditionIntValue1": 48,
            "conditionIntValue2": 57}], "action": 0}], "otherCharacterAction": 1})",
         u"a1b2", u"12"},
        {R"({"rules": [{"conditions": [{"conditionOperator": 8, "conditionIntValue1": 0}],
            "action": 2}]})",
         u"abc", u"Abc"},
        {R"({"rules": [{"conditions": [{"conditionOperator": 19}], "action": 1}]})", u"aabbc",
         u"abc"},
        {R"({"rules": [{"conditions": [{"conditionOperator": 7, "conditionStringValue": "xyz"}],
            "action": 4, "actionIntValue": 42}]})",
         u"axb", u"a*b"},
        {R"({"rules": [{"conditions": [{"conditionOperator": 0, "conditionIntValue1": 46},
            {"conditionOperator": 18, "conditionIntValue2": 1}], "action": 1}]})",
         u"1.2.3", u"1.23"},
        {R"({"rules": [{"conditions": [], "action": 1}]})", u"abc", u"abc"},
        {R"({"rules": [{"conditions": [{"conditionOperator": 0, "conditionIntValue1": 97}],
            "action": 4, "actionIntValue": 0}]})",
         u"banana", u"bnn"},
        // The first matching rule decides: the second would remove every unit.
        {R"({"rules": [{"conditions": [{"conditionOperator": 4}], "action": 3},
                       {"conditions": [{"conditionOperator": 4}], "action": 1}]})",
         u"AbC", u"abc"},
        // Value 2 left out: "fewer than 0 occurrences" never holds, even with value 1 set.
        {R"({"rules": [{"conditions": [{"conditionOperator": 15, "conditionIntValue1": 5}],
            "action": 1}]})",
         u"aaa", u"aaa"},
        {R"({"rules": [{"conditions": [{"conditionOperator": 12}], "action": 2}]})", u"1a-\u00E9",
         u"1A-\u00E9"},
        {R"({"rules": [{"conditions": [{"conditionOperator": 7}], "action": 1}]})", u"abc", u"abc"},
        {R"({"rules": [{"conditions": [{"conditionOperator": 20}], "action": 1},
                       {"conditions": [{"conditionOperator": -1}], "action": 1}]})",
         u"abc", u"abc"},
        {R"({"otherCharacterAction": 5})", u"abc", u"abc"},
        {R"({"otherCharacterAction": -1, "otherCharacterActionIntValue": 1})", u"abc", u"abc"},
        // A value above U+FFFF is written as its pair.
        {R"({"otherCharacterAction": 4, "otherCharacterActionIntValue": 65601})", u"xy",
         u"\U00010041\U00010041"},
        // The repeat test sees the replaced unit: "b" becomes "a", so the "a" after it repeats.
        {R"({"rules": [{"conditions": [{"conditionOperator": 19}], "action": 1},
                       {"conditions": [{"conditionOperator": 0, "conditionIntValue1": 98}],
                        "action": 4, "actionIntValue": 97}]})",
         u"ba", u"a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules);
        // Each rule set is decoded and applied afresh through typedWithRules.
        EXPECT_EQ(typedWithRules(c.rules, c.text), c.expected);
    }
}

// A character outside the basic plane is one character to the rules: its code point is compared,
// counted and repeated, and it is kept or removed whole. Half a pair is removed unjudged.
TEST(CharacterValidator, RulesJudgeCharactersAboveTheBasicPlaneWhole) {
    struct Case {
        std::string rules;
        std::u16string text;
        std::u16string expected;
    };
    // Keeps U+1F600 (128512) and removes every other character.
    const std::string onlyGrinning =
        R"({"rules": [{"conditions": [{"conditionOperator": 0, "conditionIntValue1": 128512}],
            "action": 0}], "otherCharacterAction": 1})";
    // The empty rule set still drops each lone half, while the whole pair passes.
    const Case cases[] = {
        {onlyGrinning, u"a\U0001F600\U0001F601b", u"\U0001F600"},
        // Lone halves, a pair split by a line break, halves in the wrong order.
        {onlyGrinning, u"\xD83D\U0001F600\xDE00\xD83D\n\xDE00\xDE00\xD83D", u"\U0001F600"},
        {R"({})",
         u"a\xD83D"
         u"b\xDE00"
         u"c\U0001F600",
         u"abc\U0001F600"},
        {R"({"rules": [{"conditions": [{"conditionOperator": 4, "conditionIntValue1": 65536}],
            "action": 1}]})",
         u"x\U0001F600y\U00010000\uFFFF", u"xy\uFFFF"},
        {R"({"rules": [{"conditions": [{"conditionOperator": 7,
            "conditionStringValue": "\ud83d\ude00#"}], "action": 1}]})",
         u"#\U0001F600\U0001F601a", u"\U0001F601a"},
        // The low half alone is not in the string: only the whole pair is.
        {R"({"rules": [{"conditions": [{"conditionOperator": 7,
            "conditionStringValue": "\ud83d\ude00"}], "action": 0}], "otherCharacterAction": 1})",
         u"\U0001F600\U0001F700\U0001F600", u"\U0001F600\U0001F600"},
        // Occurrences count characters: two of U+1F600, not two of each half.
        {R"({"rules": [{"conditions": [{"conditionOperator": 18, "conditionIntValue2": 2}],
            "action": 1}]})",
         u"\U0001F600\U0001F601\U0001F600\U0001F601\U0001F600",
         u"\U0001F600\U0001F601\U0001F600\U0001F601"},
        {R"({"rules": [{"conditions": [{"conditionOperator": 19}], "action": 1}]})",
         u"\U0001F600\U0001F600\U0001F601\U0001F600", u"\U0001F600\U0001F601\U0001F600"},
        // Positions stay UTF-16 indexes: the pair takes 0 and 1, the "a" after it 2.
        {R"({"rules": [{"conditions": [{"conditionOperator": 8, "conditionIntValue1": 2}],
            "action": 2}]})",
         u"\U0001F600aa", u"\U0001F600Aa"},
        // Replaced by one unit, and a unit replaced by a pair.
        {R"({"rules": [{"conditions": [{"conditionOperator": 3, "conditionIntValue1": 65535}],
            "action": 4, "actionIntValue": 63}]})",
         u"a\U0001F600b", u"a?b"},
        {R"({"rules": [{"conditions": [{"conditionOperator": 0, "conditionIntValue1": 58}],
            "action": 4, "actionIntValue": 128578}]})",
         u"a:)", u"a\U0001F642)"},
    };
    // Each row decodes its rules and checks the resulting text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules);
        EXPECT_EQ(typedWithRules(c.rules, c.text), c.expected);
    }
}

// Every row is checked against "a" at position 4, just past the four accepted units, where 'a'
// already occurs twice. Character operators compare 97 with the values, position operators compare
// 4, and occurrence operators compare the count of 2 with value2 while ignoring value1. For
// example, "fewer than 3" holds and "more than 1" holds. Operators 20 and -1 never hold.
TEST(CharacterCondition, OperatorsCompareUnitPositionAndOccurrences) {
    // The unit "a" (97) placed at position 4 after "abca": it occurs twice before.
    const std::u16string accepted = u"abca";
    // NKBAcceptedText is given accepted's buffer and length, so accepted must stay alive while
    // text is in use.
    const NKBAcceptedText text(accepted.data(), static_cast<int32_t>(accepted.size()));
    struct Case {
        int32_t conditionOperator;
        int32_t value1;
        int32_t value2;
        bool holds;
    };
    const Case cases[] = {
        {NKBConditionOperatorCharacterEqual, 97, 0, true},
        {NKBConditionOperatorCharacterEqual, 98, 97, false},
        {NKBConditionOperatorCharacterLess, 98, 0, true},
        {NKBConditionOperatorCharacterLess, 97, 0, false},
        {NKBConditionOperatorCharacterLessOrEqual, 97, 0, true},
        {NKBConditionOperatorCharacterLessOrEqual, 96, 0, false},
        {NKBConditionOperatorCharacterGreater, -1, 0, true},
        {NKBConditionOperatorCharacterGreater, 97, 0, false},
        {NKBConditionOperatorCharacterGreaterOrEqual, 97, 0, true},
        {NKBConditionOperatorCharacterGreaterOrEqual, 98, 0, false},
        {NKBConditionOperatorCharacterRangeInclusive, 97, 97, true},
        {NKBConditionOperatorCharacterRangeInclusive, 98, 200, false},
        {NKBConditionOperatorCharacterRangeExclusive, 96, 98, true},
        {NKBConditionOperatorCharacterRangeExclusive, 97, 200, false},
        {NKBConditionOperatorPositionEqual, 4, 0, true},
        {NKBConditionOperatorPositionEqual, 3, 4, false},
        {NKBConditionOperatorPositionLess, 5, 0, true},
        {NKBConditionOperatorPositionLess, 4, 0, false},
        {NKBConditionOperatorPositionLessOrEqual, 4, 0, true},
        {NKBConditionOperatorPositionLessOrEqual, 3, 0, false},
        {NKBConditionOperatorPositionGreater, 3, 0, true},
        {NKBConditionOperatorPositionGreater, 4, 0, false},
        {NKBConditionOperatorPositionGreaterOrEqual, 4, 0, true},
        {NKBConditionOperatorPositionGreaterOrEqual, 5, 0, false},
        {NKBConditionOperatorPositionRangeInclusive, 4, 4, true},
        {NKBConditionOperatorPositionRangeInclusive, -5, 3, false},
        {NKBConditionOperatorPositionRangeExclusive, 3, 5, true},
        {NKBConditionOperatorPositionRangeExclusive, 4, 5, false},
        {NKBConditionOperatorOccurrencesLess, 0, 3, true},
        {NKBConditionOperatorOccurrencesLess, 9, 2, false},
        {NKBConditionOperatorOccurrencesLessOrEqual, 0, 2, true},
        {NKBConditionOperatorOccurrencesLessOrEqual, 9, 1, false},
        {NKBConditionOperatorOccurrencesGreater, 9, 1, true},
        {NKBConditionOperatorOccurrencesGreater, 0, 2, false},
        {NKBConditionOperatorOccurrencesGreaterOrEqual, 0, 2, true},
        {NKBConditionOperatorOccurrencesGreaterOrEqual, 0, 3, false},
        {20, 97, 97, false},
        {-1, 97, 97, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "operator " << c.conditionOperator << " with "
                                        << c.value1 << ", " << c.value2);
        const NKBCharacterCondition condition(json{{"conditionOperator", c.conditionOperator},
                                                   {"conditionIntValue1", c.value1},
                                                   {"conditionIntValue2", c.value2}});
        // Both overloads, one taking NKBAcceptedText and one taking the raw buffer and its length,
        // must agree on every row.
        EXPECT_EQ(condition.isConditionMet(u'a', text, 4, -1), c.holds);
        EXPECT_EQ(condition.isConditionMet(u'a', accepted.data(), 4, 4, -1), c.holds);
    }
}

TEST(CharacterCondition, InStringAndRepeatTests) {
    // The string is UTF-8 for "x" and U+1F600. Called directly with one unit, the condition finds
    // the pair's low half 0xDE00 among the string's units.
    const NKBCharacterCondition inString(
        json{{"conditionOperator", NKBConditionOperatorCharacterInString},
             {"conditionStringValue", "x\xF0\x9F\x98\x80"}});
    EXPECT_TRUE(inString.isConditionMet(u'x', nullptr, 0, 0, -1));
    EXPECT_TRUE(inString.isConditionMet(0xDE00, nullptr, 0, 0, -1));
    EXPECT_FALSE(inString.isConditionMet(u'y', nullptr, 0, 0, -1));

    const NKBCharacterCondition emptyString(
        json{{"conditionOperator", NKBConditionOperatorCharacterInString},
             {"conditionStringValue", ""}});
    // An empty string contains nothing, so no unit matches.
    EXPECT_FALSE(emptyString.isConditionMet(u'x', nullptr, 0, 0, -1));

    const NKBCharacterCondition repeats(
        json{{"conditionOperator", NKBConditionOperatorRepeatsPrevious}});
    const std::u16string accepted = u"ab";
    // With accepted "ab", a unit repeats when it equals the unit just before its position: 'b' at
    // 2 and 'a' at 1 do. Position 0 has nothing before it, and positions 3 and -1 lie outside the
    // text.
    EXPECT_TRUE(repeats.isConditionMet(u'b', accepted.data(), 2, 2, -1));
    EXPECT_TRUE(repeats.isConditionMet(u'a', accepted.data(), 2, 1, -1));
    EXPECT_FALSE(repeats.isConditionMet(u'a', accepted.data(), 2, 2, -1));
    EXPECT_FALSE(repeats.isConditionMet(u'a', accepted.data(), 2, 0, -1));
    EXPECT_FALSE(repeats.isConditionMet(u'b', accepted.data(), 2, 3, -1));
    EXPECT_FALSE(repeats.isConditionMet(u'b', accepted.data(), 2, -1, -1));
}

// Block, and Replace with 0, give 0. ToUpper and ToLower change only ASCII letters: é, ǆ and É
// come back unchanged. Replace accepts any scalar value up to U+10FFFF, while surrogate halves,
// values past U+10FFFF and negative values give 0. Unknown actions 5 and -1 return the unit as it
// is.
TEST(CharacterValidator, ExecuteAction) {
    struct Case {
        char32_t unit;
        int32_t action;
        int32_t value;
        char32_t expected;
    };
    const Case cases[] = {
        {u'a', NKBCharacterActionAllow, 66, u'a'},
        {u'a', NKBCharacterActionBlock, 66, 0},
        {u'a', NKBCharacterActionToUpper, 0, u'A'},
        {u'A', NKBCharacterActionToUpper, 0, u'A'},
        {u'1', NKBCharacterActionToUpper, 0, u'1'},
        {u'\u00E9', NKBCharacterActionToUpper, 0, u'\u00E9'},
        {u'\u01C6', NKBCharacterActionToUpper, 0, u'\u01C6'},
        {u'A', NKBCharacterActionToLower, 0, u'a'},
        {u'z', NKBCharacterActionToLower, 0, u'z'},
        {u'\u00C9', NKBCharacterActionToLower, 0, u'\u00C9'},
        {u'a', NKBCharacterActionReplace, 65, u'A'},
        {u'a', NKBCharacterActionReplace, 65536 + 66, 0x10042},
        {u'a', NKBCharacterActionReplace, 0, 0},
        {u'a', NKBCharacterActionReplace, 65536, 0x10000},
        {u'a', NKBCharacterActionReplace, 0x10FFFF, 0x10FFFF},
        // No character: half a pair, past U+10FFFF, negative.
        {u'a', NKBCharacterActionReplace, 0xD83D, 0},
        {u'a', NKBCharacterActionReplace, 0xDE00, 0},
        {u'a', NKBCharacterActionReplace, 0x110000, 0},
        {u'a', NKBCharacterActionReplace, -1, 0},
        {0x1F600, NKBCharacterActionToUpper, 0, 0x1F600},
        {0x1F600, NKBCharacterActionBlock, 0, 0},
        {u'a', 5, 66, u'a'},
        {u'a', -1, 66, u'a'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << static_cast<int>(c.unit) << ", action "
                                        << c.action << " " << c.value);
        EXPECT_EQ(NKBCharacterValidator::executeAction(c.unit, c.action, c.value), c.expected);
    }
}

// The validator's integers follow NKBJson's rules. "5" and " 57 digits" read their leading
// integers, 48.9 truncates to 48 and true reads 1. 1e12 saturates to the int32 maximum, and
// -2147483649 to the minimum.
TEST(CharacterValidator, ReadsIntegersLikeTheConfiguration) {
    const auto validator = rulesFrom(R"({"rules": [{"conditions": [{"conditionOperator": "5",
        "conditionIntValue1": 48.9, "conditionIntValue2": " 57 digits"}],
        "action": true, "actionIntValue": 1e12}],
        "otherCharacterAction": "4", "otherCharacterActionIntValue": -2147483649})");
    ASSERT_EQ(validator->rules().size(), 1u);
    const auto& rule = validator->rules()[0];
    EXPECT_EQ(rule.action(), 1);
    EXPECT_EQ(rule.actionIntValue(), 2147483647);
    ASSERT_EQ(rule.conditions().size(), 1u);
    EXPECT_EQ(rule.conditions()[0].conditionOperator(), 5);
    EXPECT_EQ(rule.conditions()[0].conditionIntValue1(), 48);
    EXPECT_EQ(rule.conditions()[0].conditionIntValue2(), 57);
    EXPECT_EQ(validator->otherCharacterAction(), 4);
    EXPECT_EQ(validator->otherCharacterActionIntValue(), -2147483647 - 1);
}

// Each key is given one wrongly typed value at a time, and each time every field must read as its
// default. rules and conditions accept only arrays, so the string "[{}]" is not parsed.
// conditionStringValue accepts only strings, so 120 is not turned into text.
TEST(CharacterValidator, ValuesOfWrongTypesCountAsAbsent) {
    const std::vector<json> notScalars = {nullptr, json::array(), json::array({1}), json::object(),
                                          json::object({{"a", 1}})};
    const std::vector<json> notArrays = {
        nullptr, json::object(), json::object({{"conditions", json::array()}}), 1, "[{}]", true};
    const std::vector<json> notStrings = {nullptr, json::array({"x"}), json::object(), 120, true};
    struct Key {
        const char* name;
        const std::vector<json>* wrongValues;
    };
    const Key validatorKeys[] = {{"rules", &notArrays},
                                 {"otherCharacterAction", &notScalars},
                                 {"otherCharacterActionIntValue", &notScalars}};
    const Key ruleKeys[] = {
        {"conditions", &notArrays}, {"action", &notScalars}, {"actionIntValue", &notScalars}};
    const Key conditionKeys[] = {{"conditionOperator", &notScalars},
                                 {"conditionIntValue1", &notScalars},
                                 {"conditionIntValue2", &notScalars},
                                 {"conditionStringValue", &notStrings}};
    for (const auto& key : validatorKeys) {
        for (const auto& wrong : *key.wrongValues) {
            SCOPED_TRACE(std::string(key.name) + ": " + wrong.dump());
            const NKBCharacterValidator validator(json{{key.name, wrong}});
            EXPECT_TRUE(validator.rules().empty());
            EXPECT_EQ(validator.otherCharacterAction(), 0);
            EXPECT_EQ(validator.otherCharacterActionIntValue(), 0);
        }
    }
    for (const auto& key : ruleKeys) {
        for (const auto& wrong : *key.wrongValues) {
            SCOPED_TRACE(std::string(key.name) + ": " + wrong.dump());
            const NKBCharacterRule rule(json{{key.name, wrong}});
            EXPECT_TRUE(rule.conditions().empty());
            EXPECT_EQ(rule.action(), 0);
            EXPECT_EQ(rule.actionIntValue(), 0);
        }
    }
    for (const auto& key : conditionKeys) {
        for (const auto& wrong : *key.wrongValues) {
            SCOPED_TRACE(std::string(key.name) + ": " + wrong.dump());
            const NKBCharacterCondition condition(json{{key.name, wrong}});
            EXPECT_EQ(condition.conditionOperator(), 0);
            EXPECT_EQ(condition.conditionIntValue1(), 0);
            EXPECT_EQ(condition.conditionIntValue2(), 0);
            EXPECT_FALSE(condition.conditionStringValue());
        }
    }
    // A validator built from an array rather than an object reads none of its keys.
    const NKBCharacterValidator fromArray(json::array({json{{"otherCharacterAction", 1}}}));
    EXPECT_TRUE(fromArray.rules().empty());
    EXPECT_EQ(fromArray.otherCharacterAction(), 0);
}

// Non-object entries are skipped in both rules and conditions, leaving one rule with the two
// object conditions in order. That rule applies at position 0, where the unit is blocked to 0, but
// not at position 1, where no rule matches and the default other action of 0 lets 'a' through.
TEST(CharacterValidator, SkipsElementsThatAreNotObjects) {
    const auto validator = rulesFrom(R"({"rules": [1, "rule", null, [], true,
        {"conditions": [2, null, {"conditionOperator": 8}, [{}], {"conditionOperator": 9,
         "conditionIntValue1": 1}], "action": 1}]})");
    ASSERT_EQ(validator->rules().size(), 1u);
    const auto& conditions = validator->rules()[0].conditions();
    ASSERT_EQ(conditions.size(), 2u);
    EXPECT_EQ(conditions[0].conditionOperator(), 8);
    EXPECT_EQ(conditions[1].conditionOperator(), 9);
    EXPECT_EQ(validator->validate(u'a', nullptr, 0, 0, -1), 0);
    EXPECT_EQ(validator->validate(u'a', nullptr, 0, 1, -1), u'a');
}

}  // namespace
