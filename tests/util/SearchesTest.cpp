/*
 * Checks NKBUtil::clamp and the search helpers for UTF-16 units. NKBUtil searches a pointer and
 * length and sees no unit past that length. Extensions searches whole strings, compares single
 * units exactly and reports -1 when nothing is found. Extensions also measures common prefixes and
 * suffixes and tests equality. Those are tried on 2,100-unit texts with one difference placed on
 * or next to the 32- and 1,024-unit block edges.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "util/Extensions.h"
#include "util/NKBUtil.h"

namespace {

// The value is raised to the lower bound first and then lowered to the upper bound, so crossed
// bounds always give the upper one. For example, clamp(-100, 4, 1) is raised to 4 and then lowered
// to 1. The int64 extremes must come through without overflow.
TEST(ClampTest, LowerBoundFirstThenUpperBound) {
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    const struct {
        int64_t value, lower, upper, expected;
    } cases[] = {
        {5, 0, 3, 3},    {-2, 0, 3, 0},  {2, 0, 3, 2},
        {-100, 4, 1, 1},  // crossed bounds: the upper bound, whatever the value
        {2, 4, 1, 1},    {100, 4, 1, 1}, {max, min, max, max},
        {min, 0, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " in " << c.lower << ".." << c.upper);
        EXPECT_EQ(NKBUtil::clamp(c.value, c.lower, c.upper), c.expected);
    }
}

// Length 4 sees "xaxx", so the first and last 'a' are both at 1 and the count is 1. Length 1 sees
// only "x". Zero and negative lengths find nothing: false, -1 and 0.
TEST(SearchesTest, BufferSearchesSeeOnlyTheGivenLength) {
    const std::u16string text = u"xaxxax";  // 'a' at 1 and 4
    const struct {
        int32_t length;
        bool contains;
        int32_t first, last, count;
    } cases[] = {
        {6, true, 1, 4, 2},    {4, true, 1, 1, 1},     {1, false, -1, -1, 0},
        {0, false, -1, -1, 0}, {-3, false, -1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "length " << c.length);
        EXPECT_EQ(NKBUtil::contains(u'a', text.data(), c.length), c.contains);
        EXPECT_EQ(NKBUtil::indexOf(u'a', text.data(), c.length), c.first);
        EXPECT_EQ(NKBUtil::lastIndexOf(u'a', text.data(), c.length), c.last);
        EXPECT_EQ(NKBUtil::countOccurences(u'a', text.data(), c.length), c.count);
    }
    // With no length the buffer is not read at all.
    EXPECT_EQ(NKBUtil::indexOf(u'a', nullptr, 0), -1);
    // A negative length with a null buffer also reads nothing and counts 0.
    EXPECT_EQ(NKBUtil::countOccurences(u'a', nullptr, -1), 0);
}

// 'A' is never counted as 'a'. The emoji's pair occupies indexes 3 and 4, and its low half alone
// is found at 4.
TEST(SearchesTest, StringSearchesCompareUnitsExactly) {
    const std::u16string text = u"aAa\U0001F600";
    EXPECT_EQ(Extensions::indexOf(text, u'a'), 0);
    EXPECT_EQ(Extensions::lastIndexOf(text, u'a'), 2);
    EXPECT_EQ(Extensions::countOccurences(text, u'a'), 2);
    EXPECT_EQ(Extensions::indexOf(text, u'b'), -1) << "never a not-found location";
    EXPECT_EQ(Extensions::lastIndexOf(text, u'b'), -1);
    EXPECT_EQ(Extensions::indexOf(text, u'\xDE00'), 4) << "a unit, even half of a pair";
    EXPECT_EQ(Extensions::charAt(text, 1), u'A');
}

// The comparisons go in blocks of 1,024 and 32 units: differences on and around the blocks'
// edges, and texts of unequal lengths.
TEST(SearchesTest, CommonStartAndEndAndEquality) {
    const struct {
        size_t length;
        size_t otherLength;
        // A differsAt of 9 with lengths of 5 or less, or of 9999, leaves both texts unchanged.
        size_t differsAt;  // in both texts; at or beyond a length: nowhere
        size_t prefix;
        size_t suffix;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {0, 5, 9, 0, 0},
        {1, 1, 0, 0, 0},
        {5, 5, 9, 5, 5},
        {5, 7, 9, 5, 5},
        {2100, 2100, 0, 0, 2099},
        {2100, 2100, 31, 31, 2068},
        {2100, 2100, 32, 32, 2067},
        {2100, 2100, 1023, 1023, 1076},
        {2100, 2100, 1024, 1024, 1075},
        {2100, 2100, 1025, 1025, 1074},
        {2100, 2100, 2099, 2099, 0},
        {2100, 2100, 9999, 2100, 2100},
        {2100, 1500, 9999, 1500, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.length << " and " << c.otherLength
                                          << " units, differing at " << c.differsAt);
        // Units cycle through 'a' to 'g', so the texts are not one repeated unit. Two texts of
        // different lengths still agree up to the shorter length.
        const auto units = [](size_t length) {
            std::u16string sequence;
            for (size_t i = 0; i < length; ++i) {
                sequence += static_cast<char16_t>(u'a' + i % 7);
            }
            return sequence;
        };
        std::u16string text = units(c.length);
        std::u16string other = units(c.otherLength);
        // X in one text and Y in the other make them differ at exactly that index. For example,
        // length 2100 with a difference at 1024 leaves a prefix of 1024 and a suffix of 2100 -
        // 1024 - 1 = 1075.
        if (c.differsAt < c.length) {
            text[c.differsAt] = u'X';
            other[c.differsAt] = u'Y';
        }
        EXPECT_EQ(Extensions::commonPrefixLength(text, other), c.prefix);
        // Swapping the arguments must not change the prefix length.
        EXPECT_EQ(Extensions::commonPrefixLength(other, text), c.prefix);
        // The suffix is checked only for equal lengths. There, equality must hold exactly when the
        // common prefix covers the whole text.
        if (c.length == c.otherLength) {
            EXPECT_EQ(Extensions::commonSuffixLength(text, other), c.suffix);
            EXPECT_EQ(Extensions::isEqualToString(text, other), c.prefix == c.length);
        } else {
            EXPECT_FALSE(Extensions::isEqualToString(text, other));
        }
    }
}

}  // namespace
