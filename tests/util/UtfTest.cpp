// UTF-8 and UTF-16 conversions: strict ones refuse ill-formed input, replacing ones put U+FFFD in
// place of each ill-formed part.
#include <gtest/gtest.h>

#include <string>

#include "util/Utf.h"

namespace {

// toUtf8 and toUtf8Replacing agree on well-formed text, and both UTF-16 conversions restore it,
// including an embedded U+0000.
TEST(Utf, WellFormedTextRoundTrips) {
    const std::u16string texts[] = {u"", u"a", std::u16string(u"a\0b", 3), u"\u00E9\u4E2D",
                                    u"\U0001F600x"};
    for (const auto& text : texts) {
        // The trace narrows each unit to char, so it is readable only for ASCII.
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const auto utf8 = Utf::toUtf8(text);
        ASSERT_TRUE(utf8);
        EXPECT_EQ(Utf::toUtf8Replacing(text), *utf8);
        EXPECT_EQ(Utf::toUtf16(*utf8), text);
        EXPECT_EQ(Utf::toUtf16Replacing(*utf8), text);
    }
    EXPECT_EQ(*Utf::toUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Utf, LoneSurrogatesAreRefusedOrReplaced) {
    // A lone high half, a lone low half followed by "a", and a low half placed before a high half.
    const std::u16string lone[] = {u"\xD800", std::u16string(1, u'\xDC00') + u"a",
                                   std::u16string(u"\xDE00\xD83D", 2)};
    for (const auto& text : lone) {
        EXPECT_FALSE(Utf::toUtf8(text));
    }
    EXPECT_EQ(Utf::toUtf8Replacing(u"a\xD800"), "a\xEF\xBF\xBD");
}

// C0 never starts a valid sequence and 90 may not follow F4, so in those rows every byte is its
// own part. The truncated E2 82 is a single part.
TEST(Utf, IllFormedUtf8IsRefusedOrReplacedPerMaximalSubpart) {
    struct Case {
        std::string utf8;
        std::u16string replaced;
    };
    const Case cases[] = {
        {"\xFF"
         "a",
         u"\uFFFDa"},
        {"\xE2\x82", u"\uFFFD"},                            // truncated
        {"\xC0\x80", u"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_FALSE(Utf::toUtf16(c.utf8));
        EXPECT_EQ(Utf::toUtf16Replacing(c.utf8), c.replaced);
    }
}

}  // namespace
