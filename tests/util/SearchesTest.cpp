#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "util/Extensions.h"
#include "util/NKBUtil.h"

namespace {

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
    EXPECT_EQ(NKBUtil::countOccurences(u'a', nullptr, -1), 0);
}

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

}  // namespace
