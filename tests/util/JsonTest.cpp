/*
 * Checks NKBJson's decoder and its loose readers. decode accepts UTF-8 or UTF-16 text only when
 * the whole input is one well-formed object or array no deeper than maxDepth. intValue and
 * boolValue turn numbers, booleans and numeric strings into int32 or bool, and give nullopt for
 * null, arrays and objects. The keyed lookups build on those readers and return 0, false or
 * nullptr for anything absent or of the wrong kind. Each table-driven test loops with
 * SCOPED_TRACE, so a failing row reports its own input.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/Repeated.h"
#include "util/NKBJson.h"
#include "util/Utf.h"

namespace {

using nlohmann::json;

// Bounds that out-of-range numbers and numeric strings saturate to in the intValue cases below.
constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();

// Builds depth openers, then depth closers, so depth 3 gives "[[[]]]", exactly depth nested
// arrays.
std::string nestedArrays(size_t depth) {
    return repeated("[", depth) + repeated("]", depth);
}

// Only an object or array may stand at the top. Scalars, empty or blank text, trailing content, a
// second value, comments, NaN, a number out of double range, invalid UTF-8, lone surrogates (raw
// or escaped) and a raw NUL all fail. A leading UTF-8 byte order mark and an escaped U+0000 are
// accepted.
TEST(JsonDecode, AcceptsOnlyWellFormedObjectsAndArraysAtTheTop) {
    struct Case {
        std::string text;
        bool decodes;
    };
    // The last row passes its length explicitly: built from the literal alone, the string would
    // stop at the embedded NUL and hold only "[".
    const Case cases[] = {
        {"{}", true},
        {"[]", true},
        {" \n{\"a\": [1, {\"b\": null}]}\t", true},
        {"[\"\\u0000\", \"\\ud83d\\ude00\"]", true},
        {"\xEF\xBB\xBF{}", true},
        {"{\"a\": \"\xC3\xA9\"}", true},
        {"", false},
        {"   ", false},
        {"1", false},
        {"-2.5", false},
        {"\"text\"", false},
        {"true", false},
        {"null", false},
        {"{", false},
        {"[1,]", false},
        {"{\"a\":1,}", false},
        {"{'a':1}", false},
        {"{} x", false},
        {"{}{}", false},
        {"// note\n{}", false},
        {"[NaN]", false},
        {"[1e400]", false},
        {"\xFF", false},
        {"[\"\xC3\x28\"]", false},
        {"[\"\xED\xA0\x80\"]", false},
        {"[\"\\ud800\"]", false},
        {std::string("[\0]", 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // has_value is compared with the expected flag, so one assertion covers both the accepting
        // and the refusing rows.
        EXPECT_EQ(NKBJson::decode(c.text).has_value(), c.decodes);
    }
}

// A repeated key keeps its last value, so "a" reads 2 rather than 1.
TEST(JsonDecode, KeepsTheLastValueOfARepeatedKey) {
    const auto value = NKBJson::decode(R"({"a": 1, "a": 2})");
    ASSERT_TRUE(value);
    EXPECT_EQ(NKBJson::intForKey(*value, "a"), 2);
}

// maxDepth levels decode and one more level fails, so the limit is inclusive.
TEST(JsonDecode, RefusesNestingBeyondTheLimitWithoutParsingIt) {
    EXPECT_TRUE(NKBJson::decode(nestedArrays(NKBJson::maxDepth)));
    EXPECT_FALSE(NKBJson::decode(nestedArrays(NKBJson::maxDepth + 1)));

    // The 100,000-deep inputs come in four shapes: balanced arrays, balanced objects, openers that
    // are never closed, and closers placed before the openers. Each must be refused.
    constexpr size_t hostileDepth = 100'000;
    EXPECT_FALSE(NKBJson::decode(nestedArrays(hostileDepth)));
    EXPECT_FALSE(
        NKBJson::decode(repeated("{\"a\":", hostileDepth) + "1" + repeated("}", hostileDepth)));
    EXPECT_FALSE(NKBJson::decode(repeated("[", hostileDepth)));
    EXPECT_FALSE(NKBJson::decode(repeated("]", hostileDepth) + repeated("[", hostileDepth)));
}

// Brackets inside a string are text, not nesting. The string holds 100,000 "[{" pairs (200,000
// units), then an escaped quote that decodes to one '"', then a '['. That makes 200,002 units.
TEST(JsonDecode, DoesNotCountBracketsInsideStrings) {
    const auto value = NKBJson::decode("[\"" + repeated("[{", 100'000) + "\\\"[\"]");
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)[0].get<std::string>().size(), 200'002u);
}

// decode also takes UTF-16 text. The é and the surrogate pair come back from stringForKey as UTF-8
// and are converted to UTF-16 again for the comparison.
TEST(JsonDecode, ReadsUtf16TextAndRefusesLoneSurrogates) {
    const auto value = NKBJson::decode(u"{\"a\": \"\u00E9\U0001F600\"}");
    ASSERT_TRUE(value);
    EXPECT_EQ(Utf::toUtf16Replacing(*NKBJson::stringForKey(*value, "a")), u"\u00E9\U0001F600");

    // These units are written out as arrays with no terminating zero and passed with explicit
    // lengths. loneHigh has a high half with no partner; loneLow has a low half placed before a
    // high half.
    const char16_t loneHigh[] = {u'[', u'"', 0xD83D, u'"', u']'};
    const char16_t loneLow[] = {u'[', u'"', 0xDE00, 0xD83D, u'"', u']'};
    EXPECT_FALSE(NKBJson::decode(std::u16string_view(loneHigh, std::size(loneHigh))));
    EXPECT_FALSE(NKBJson::decode(std::u16string_view(loneLow, std::size(loneLow))));
    // An empty UTF-16 view fails, just like empty UTF-8 text.
    EXPECT_FALSE(NKBJson::decode(std::u16string_view()));
}

// Doubles truncate toward zero (2.9 gives 2, -2.9 gives -2) and everything saturates at the int32
// bounds, as does a string of 23 digits. Booleans give 1 or 0. A string yields its leading integer
// after any whitespace, including U+00A0, U+2003, U+3000, U+2028 and U+0085. The sign must touch
// the digits, so "- 5" gives 0. Reading stops at the first non-digit: "2.9" gives 2 and "0x10"
// gives 0. No digits at all gives 0. Null, arrays and objects give nullopt.
TEST(JsonScalars, IntValue) {
    struct Case {
        json value;
        std::optional<int32_t> expected;
    };
    const Case cases[] = {
        {5, 5},
        {-7, -7},
        {2.9, 2},
        {-2.9, -2},
        {int64_t{2147483647}, int32Max},
        {int64_t{2147483648}, int32Max},
        {int64_t{-2147483648}, int32Min},
        {int64_t{-2147483649}, int32Min},
        {uint64_t{18446744073709551615u}, int32Max},
        {2147483647.9, int32Max},
        {-2147483648.9, int32Min},
        {1e300, int32Max},
        {-1e300, int32Min},
        {true, 1},
        {false, 0},
        {"3", 3},
        {"  -12abc", -12},
        {"+7", 7},
        {"\t\n\u00A0\u2003 42", 42},
        {"\u3000\u2028\u0085 8", 8},
        {"\U0001F600 5", 0},
        {"2.9", 2},
        {"0x10", 0},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"99999999999999999999999", int32Max},
        {"-99999999999999999999999", int32Min},
        {"-2147483648", int32Min},
        {nullptr, std::nullopt},
        {json::array({1}), std::nullopt},
        {json::object({{"a", 1}}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(NKBJson::intValue(c.value), c.expected);
    }
}

// Any nonzero number is true, 0.5 included. A string is true when, after whitespace and an
// optional sign, it starts with y or t in either case, or when its leading digits form a nonzero
// integer: "  -007" reads -7 and is true. "000" and "0x1" read 0 and are false, and so do words
// that start otherwise, like "no" or "false". Null, arrays and objects give nullopt.
TEST(JsonScalars, BoolValue) {
    struct Case {
        json value;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {1, true},
        {0, false},
        {-3, true},
        {uint64_t{18446744073709551615u}, true},
        {0.5, true},
        {0.0, false},
        {true, true},
        {false, false},
        {"yes", true},
        {"Y", true},
        {"t", true},
        {"True", true},
        {"  -007", true},
        {"+y", true},
        {"9", true},
        {"no", false},
        {"false", false},
        {"", false},
        {"0", false},
        {"000", false},
        {"0x1", false},
        {"-", false},
        {nullptr, std::nullopt},
        {json::array(), std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(NKBJson::boolValue(c.value), c.expected);
    }
}

TEST(JsonLookups, TreatWrongTypesAndNonObjectsAsAbsent) {
    const json object = {{"null", nullptr},
                         {"array", json::array({1})},
                         {"object", json::object()},
                         {"number", 3},
                         {"text", "7"},
                         {"truth", "yes"}};
    // A missing key, a null, an array and an object all read as 0 from intForKey and false from
    // boolForKey.
    for (const auto* key : {"missing", "null", "array", "object"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(NKBJson::intForKey(object, key), 0);
        EXPECT_FALSE(NKBJson::boolForKey(object, key));
    }
    // String values still go through the scalar rules: "7" reads as 7 and "yes" as true.
    EXPECT_EQ(NKBJson::intForKey(object, "text"), 7);
    EXPECT_TRUE(NKBJson::boolForKey(object, "truth"));

    // stringForKey does not convert: the number 3 gives nullptr, not "3".
    EXPECT_EQ(NKBJson::stringForKey(object, "number"), nullptr);
    EXPECT_EQ(NKBJson::stringForKey(object, "null"), nullptr);
    ASSERT_NE(NKBJson::stringForKey(object, "text"), nullptr);
    EXPECT_EQ(*NKBJson::stringForKey(object, "text"), "7");

    // arrayForKey answers only for arrays; an object or a string gives nullptr.
    EXPECT_EQ(NKBJson::arrayForKey(object, "object"), nullptr);
    EXPECT_EQ(NKBJson::arrayForKey(object, "text"), nullptr);
    ASSERT_NE(NKBJson::arrayForKey(object, "array"), nullptr);
    EXPECT_EQ(NKBJson::arrayForKey(object, "array")->size(), 1u);

    // Lookups do not search inside an array holding the object, and a string value has no keys at
    // all.
    const json array = json::array({object});
    EXPECT_EQ(NKBJson::intForKey(array, "number"), 0);
    EXPECT_EQ(NKBJson::stringForKey(json("text"), "text"), nullptr);
}

}  // namespace
