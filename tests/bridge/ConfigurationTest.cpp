/*
 * Tests how NKBNativeKeyboardConfiguration turns the engine's JSON into a read-only configuration
 * record. fromJSONText takes UTF-16 text and returns null unless it decodes to an object or an
 * array; otherwise each setting falls back to its default on its own when it is absent or of the
 * wrong type. Settings are converted loosely: numbers are truncated and clamped to int32, and
 * strings and numbers are read as booleans. fieldId is taken only as an exact non-negative int32.
 * The characterValidator value is a JSON text of its own, decoded separately, so its failure costs
 * only the validator; the last test shows deep nesting and a ten-megabyte text decode without
 * losing the other settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "bridge/NKBNativeKeyboardConfiguration.h"
#include "support/Repeated.h"
#include "util/NKBJson.h"
#include "util/Utf.h"

namespace {

using nlohmann::json;
using Configuration = std::shared_ptr<const NKBNativeKeyboardConfiguration>;

// Each byte becomes one UTF-16 code unit, so only ASCII input comes out as the same text; every
// caller here passes ASCII.
std::u16string widen(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

// Returns null when the text does not decode, so callers assert on the pointer before reading it.
Configuration fromText(std::string_view ascii) {
    return NKBNativeKeyboardConfiguration::fromJSONText(widen(ascii));
}

// The defaults are all zero or false, no validator, and noField as the id; both a
// default-constructed record and every degraded parse are checked against this one list.
void expectDefaults(const NKBNativeKeyboardConfiguration& configuration) {
    EXPECT_EQ(configuration.keyboardType(), 0);
    EXPECT_EQ(configuration.characterValidation(), 0);
    EXPECT_EQ(configuration.lineType(), 0);
    EXPECT_EQ(configuration.autocapitalizationType(), 0);
    EXPECT_EQ(configuration.autofillType(), 0);
    EXPECT_EQ(configuration.returnKeyType(), 0);
    EXPECT_FALSE(configuration.autocorrection());
    EXPECT_FALSE(configuration.secure());
    EXPECT_FALSE(configuration.richTextEditing());
    EXPECT_FALSE(configuration.emojisAllowed());
    EXPECT_FALSE(configuration.hasNext());
    EXPECT_EQ(configuration.characterLimit(), 0);
    EXPECT_FALSE(configuration.characterValidator());
    EXPECT_EQ(configuration.fieldId(), NKBNativeKeyboardConfiguration::noField);
}

// "fieldId" names the field only as a JSON integer from 0 to 2^31 - 1: unlike the settings it is
// an identity, so a value read loosely (a string, a fraction, a boolean, a clamped large number)
// would file reports under a field the engine never named.
TEST(Configuration, FieldIdIsANonNegativeInt32) {
    // 2147483648 is 2^31, one past INT32_MAX, so it gives none; 3.0 gives none too, because an
    // integral value written as a fraction is not taken as an integer.
    constexpr int32_t none = NKBNativeKeyboardConfiguration::noField;
    const struct {
        std::string_view text;
        int32_t fieldId;
    } cases[] = {
        {R"({"fieldId": 0})", 0},
        {R"({"fieldId": 42})", 42},
        {R"({"fieldId": 2147483647})", 2147483647},
        {R"({})", none},
        {R"({"fieldId": -1})", none},
        {R"({"fieldId": -5})", none},
        {R"({"fieldId": 2147483648})", none},
        {R"({"fieldId": 18446744073709551615})", none},
        {R"({"fieldId": 1.5})", none},
        {R"({"fieldId": 3.0})", none},
        {R"({"fieldId": "3"})", none},
        {R"({"fieldId": true})", none},
        {R"({"fieldId": null})", none},
        {R"({"fieldId": [3]})", none},
        {R"({"fieldId": 3, "fieldId": "x"})", none},
    };
    // SCOPED_TRACE labels any failure with the case's JSON text, since all cases share one loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto configuration = fromText(c.text);
        // However bad the id, the record itself still decodes.
        ASSERT_TRUE(configuration);
        EXPECT_EQ(configuration->fieldId(), c.fieldId);
    }
    // A bad id costs nothing else.
    const auto configuration = fromText(R"({"fieldId": -3, "characterLimit": 4})");
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->characterLimit(), 4);
}

// "yes", "T" and 1 all read as true, and characterValidator is a string whose own JSON is decoded
// into a validator.
TEST(Configuration, ReadsEveryFieldFromItsKey) {
    const auto configuration = fromText(R"({"keyboardType": 1, "characterValidation": 2,
        "lineType": 3, "autocapitalizationType": 4, "autofillType": 5, "returnKeyType": 6,
        "autocorrection": true, "secure": 1, "richTextEditing": "yes", "emojisAllowed": true,
        "hasNext": "T", "characterLimit": 12,
        "characterValidator": "{\"otherCharacterAction\": 1}"})");
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->keyboardType(), 1);
    EXPECT_EQ(configuration->characterValidation(), 2);
    EXPECT_EQ(configuration->lineType(), 3);
    EXPECT_EQ(configuration->autocapitalizationType(), 4);
    EXPECT_EQ(configuration->autofillType(), 5);
    EXPECT_EQ(configuration->returnKeyType(), 6);
    EXPECT_TRUE(configuration->autocorrection());
    EXPECT_TRUE(configuration->secure());
    EXPECT_TRUE(configuration->richTextEditing());
    EXPECT_TRUE(configuration->emojisAllowed());
    EXPECT_TRUE(configuration->hasNext());
    EXPECT_EQ(configuration->characterLimit(), 12);
    ASSERT_TRUE(configuration->characterValidator());
    EXPECT_EQ(configuration->characterValidator()->otherCharacterAction(), 1);
}

TEST(Configuration, EmptyObjectAndArrayGiveDefaults) {
    // An array, even one holding an object with settings, gives only defaults: keys are read only
    // from a top-level object. Unknown keys and surrounding whitespace are ignored.
    for (const char* text : {"{}", "[]", "[{\"keyboardType\": 3}]", " { \"unknown\": 1 } "}) {
        SCOPED_TRACE(text);
        const auto configuration = fromText(text);
        ASSERT_TRUE(configuration);
        expectDefaults(*configuration);
    }
    // A record built with no input must match the defaults that an empty object gives.
    expectDefaults(NKBNativeKeyboardConfiguration());
}

TEST(Configuration, TextThatDoesNotDecodeGivesNoRecord) {
    // The top level must be an object or an array, so a bare number, string or null gives no
    // record; trailing commas and unbalanced brackets fail as well.
    for (const char* text : {"", "3", "\"{}\"", "null", "{", "{\"keyboardType\": 1,}", "{}]"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(fromText(text));
    }
    // 0xD800 is a high surrogate with no low surrogate after it, so the conversion to UTF-8 fails.
    // The array has no terminator, so its length is passed explicitly.
    const char16_t loneSurrogate[] = {u'{', u'"', 0xD800, u'"', u':', u'1', u'}'};
    EXPECT_FALSE(NKBNativeKeyboardConfiguration::fromJSONText(
        std::u16string_view(loneSurrogate, std::size(loneSurrogate))));
    // A proper surrogate pair and a non-ASCII letter do decode.
    EXPECT_TRUE(NKBNativeKeyboardConfiguration::fromJSONText(u"{\"\U0001F600\": \"\u00E9\"}"));
}

TEST(Configuration, ScalarKeysAreConvertedNotChecked) {
    struct Case {
        std::string text;
        int32_t keyboardType;
        int32_t characterLimit;
        bool emojisAllowed;
    };
    // Traced cases: 2.9 truncates to 2, "3" parses to 3, 1e20 clamps to 2147483647 and -3000000000
    // clamps to INT32_MIN. A limit of -1 is kept as it is, because values are converted but never
    // range-checked.
    const Case cases[] = {
        {R"({"characterLimit": 0})", 0, 0, false},
        {R"({"characterLimit": 5, "emojisAllowed": 1})", 0, 5, true},
        {R"({"characterLimit": -1, "emojisAllowed": 0})", 0, -1, false},
        {R"({"emojisAllowed": false})", 0, 0, false},
        {R"({"keyboardType": 2.9, "emojisAllowed": "1"})", 2, 0, true},
        {R"({"keyboardType": "3", "emojisAllowed": "no"})", 3, 0, false},
        {R"({"keyboardType": 99, "characterLimit": 1e20})", 99, 2147483647, false},
        {R"({"keyboardType": -3000000000, "characterLimit": "-99999999999"})", -2147483647 - 1,
         -2147483647 - 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto configuration = fromText(c.text);
        ASSERT_TRUE(configuration);
        EXPECT_EQ(configuration->keyboardType(), c.keyboardType);
        EXPECT_EQ(configuration->characterLimit(), c.characterLimit);
        EXPECT_EQ(configuration->emojisAllowed(), c.emojisAllowed);
    }
}

TEST(Configuration, CharacterValidatorIsAJsonTextOfItsOwn) {
    struct Case {
        json value;
        bool hasValidator;
    };
    // Only a string whose text decodes to an object or array yields a validator. "7" is a string
    // holding a number, so it yields none, and non-string values yield none even when they hold
    // rules.
    const Case cases[] = {
        {"{}", true},
        {"[]", true},
        {R"({"rules": [{"conditions": [{"conditionOperator": 0}]}]})", true},
        {"", false},
        {"not json", false},
        {"{\"rules\": [}", false},
        {"7", false},
        {json::object({{"rules", json::array()}}), false},
        {json::array(), false},
        {7, false},
        {true, false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        // The object is built with nlohmann, dumped to UTF-8 and converted to UTF-16, so each case
        // travels the same path as engine text.
        const auto configuration = NKBNativeKeyboardConfiguration::fromJSONText(
            Utf::toUtf16Replacing(json{{"characterValidator", c.value}, {"lineType", 2}}.dump()));
        ASSERT_TRUE(configuration);
        EXPECT_EQ(static_cast<bool>(configuration->characterValidator()), c.hasValidator);
        // lineType is read in every case, which shows that a bad validator never fails the record.
        EXPECT_EQ(configuration->lineType(), 2);
    }
}

TEST(Configuration, ValuesOfWrongTypesCountAsAbsent) {
    const char* const keys[] = {
        "keyboardType",      "characterValidation", "lineType",       "autocapitalizationType",
        "autofillType",      "returnKeyType",       "autocorrection", "secure",
        "richTextEditing",   "emojisAllowed",       "hasNext",        "characterLimit",
        "characterValidator"};
    // The last value nests a valid validator inside an object, which shows that nested objects are
    // never searched for keys.
    const json wrongValues[] = {nullptr, json::array(), json::array({1}), json::object(),
                                json::object({{"characterValidator", "{}"}})};
    for (const char* key : keys) {
        for (const auto& wrong : wrongValues) {
            SCOPED_TRACE(std::string(key) + ": " + wrong.dump());
            const NKBNativeKeyboardConfiguration configuration(json{{key, wrong}});
            expectDefaults(configuration);
        }
    }
}

TEST(Configuration, HostileTextsDecodeWithoutHarm) {
    constexpr size_t deep = 100'000;
    // 100,000 levels of nesting give null instead of exhausting the stack.
    EXPECT_FALSE(fromText(repeated("[", deep) + repeated("]", deep)));
    // One opening brace comes before the repeated ones, hence deep + 1 closing braces to balance
    // it.
    EXPECT_FALSE(fromText("{\"a\":" + repeated("{\"a\":", deep) + "1" + repeated("}", deep + 1)));

    // Absurd nesting inside the rule text costs only the validator.
    const json deepRules = {{"characterValidator", repeated("[", deep) + repeated("]", deep)},
                            {"characterLimit", 4}};
    const auto withDeepRules = fromText(deepRules.dump());
    ASSERT_TRUE(withDeepRules);
    EXPECT_FALSE(withDeepRules->characterValidator());
    EXPECT_EQ(withDeepRules->characterLimit(), 4);

    // Ten megabytes: a long value, many unknown keys and a long rule set.
    json big = {{"padding", std::string(9'000'000, 'x')}, {"keyboardType", 3}};
    // Ten thousand unknown keys, each holding an array, must be skipped without affecting
    // keyboardType.
    for (int i = 0; i < 10'000; ++i) {
        big["key" + std::to_string(i)] = json::array({i, "v", nullptr});
    }
    std::string rules = R"({"rules": [)";
    for (int i = 0; i < 20'000; ++i) {
        rules += R"({"conditions": [{"conditionOperator": 0, "conditionIntValue1": 1}]},)";
    }
    // This closes the array after 20,000 filler rules, so there are 20,001 in all; its condition
    // value 97 is the code of 'a'.
    rules += R"({"conditions": [{"conditionOperator": 0, "conditionIntValue1": 97}],
                 "action": 2}]})";
    big["characterValidator"] = rules;
    const std::string text = big.dump();
    ASSERT_GT(text.size(), 10'000'000u);
    const auto configuration = fromText(text);
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->keyboardType(), 3);
    ASSERT_TRUE(configuration->characterValidator());
    EXPECT_EQ(configuration->characterValidator()->rules().size(), 20'001u);
    // Expecting 'A' for 'a' checks that the rule set still works after every rule has been read,
    // not only that it has the right size.
    EXPECT_EQ(configuration->characterValidator()->validate(u'a', nullptr, 0, 0, -1), u'A');
}

}  // namespace
