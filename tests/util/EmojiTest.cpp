/*
 * Tests NKBUtil's emoji detection and removal on UTF-16 text, the membership rules of the
 * single-code-point test isEmoji, and that the shared set returned by emojiCharacterSet is built
 * once even when threads first use it at the same time.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "util/EmojiSet.h"
#include "util/NKBUtil.h"

namespace {

// Characters that can begin keycap sequences are not emoji alone; a lone surrogate half never
// matches, and a supplementary code point counts only when it is in the set.
TEST(EmojiTest, ContainsEmojiFindsAnEmojiCodePointAnywhere) {
    const struct {
        const char* name;
        std::u16string text;
        bool expected;
    } cases[] = {
        {"line feed", u"\n", false},
        {"empty", u"", false},
        {"digits", u"0123456789", false},
        {"number sign", u"#", false},
        {"asterisk", u"*", false},
        {"space", u" ", false},
        {"letters and punctuation", u"Hello, world!", false},
        {"accented letters", u"\u00e9\u00e8", false},
        {"surrogate pair alone", u"\U0001F600", true},
        {"surrogate pair first", u"\U0001F600abc", true},
        {"surrogate pair in the middle", u"ab\U0001F44Dcd", true},
        {"surrogate pair last", u"abc\U0001F680", true},
        {"heart, a single unit", u"I \u2764 it", true},
        {"line feeds around an emoji", u"\n\u2764\n", true},
        {"lone high surrogate", u"a\xD83D", false},
        {"lone low surrogate", u"\xDE00z", false},
        {"a non-emoji outside the first plane", u"\U00020000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NKBUtil::containsEmoji(c.text), c.expected);
    }
}

// Variation selectors, zero-width joiners and skin-tone modifiers go with the emoji they attach
// to, a keycap loses its selector and mark but keeps its digit, and in the last case the valid
// pair goes while the unpaired low surrogate stays.
TEST(EmojiTest, RemovingEmojiTakesOutWholeSequencesAndKeepsEverythingElse) {
    const struct {
        const char* name;
        std::u16string text;
        std::u16string expected;
    } cases[] = {
        {"between letters", u"ab\U0001F44Dcd", u"abcd"},
        {"with its variation selector", u"I \u2764\uFE0F it", u"I  it"},
        {"joined sequence", u"\U0001F468\u200D\U0001F469\u200D\U0001F467", u""},
        {"skin tone", u"\U0001F44B\U0001F3FD!", u"!"},
        {"keycap keeps its digit", u"1\uFE0F\u20E3", u"1"},
        {"letters of an input method", u"\u304b\u306a", u"\u304b\u306a"},
        {"line feed", u"\n", u"\n"},
        {"lone surrogates", u"a\xD83D\xDE00\xDE00", u"a\xDE00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NKBUtil::removingEmoji(c.text), c.expected);
    }
}

TEST(EmojiTest, SpaceDigitsNumberSignAndAsteriskAreNeverMembers) {
    for (const char32_t c : std::u32string(U" 0123456789#*")) {
        SCOPED_TRACE(static_cast<uint32_t>(c));
        EXPECT_FALSE(NKBUtil::isEmoji(c));
    }
    for (const char32_t emoji : {U'\u2764', U'\U0001F600', U'\U0001F1E6', U'\U0001F3FB'}) {
        SCOPED_TRACE(static_cast<uint32_t>(emoji));
        EXPECT_TRUE(NKBUtil::isEmoji(emoji));
    }
    EXPECT_FALSE(NKBUtil::isEmoji(U'a'));
    // Values above the Unicode maximum 0x10FFFF, up to the largest 32-bit value, are never
    // members.
    EXPECT_FALSE(NKBUtil::isEmoji(0x110000));
    EXPECT_FALSE(NKBUtil::isEmoji(0xFFFFFFFF));
}

// Under ctest every test runs in a process of its own, so this is the set's first use.
TEST(EmojiTest, ConcurrentFirstUseBuildsOneSet) {
    // Eight threads may reach the set's first construction together; each records the detection
    // result and the set's address, and the jthreads join when the inner scope ends, before the
    // results are read.
    constexpr int threads = 8;
    std::vector<const EmojiSet*> seen(threads, nullptr);
    std::vector<char> found(threads, 0);
    {
        std::vector<std::jthread> workers;
        for (int i = 0; i < threads; ++i) {
            workers.emplace_back([&, i] {
                found[static_cast<size_t>(i)] = NKBUtil::containsEmoji(u"ok \U0001F44D") ? 1 : 0;
                seen[static_cast<size_t>(i)] = &NKBUtil::emojiCharacterSet();
            });
        }
    }
    for (int i = 0; i < threads; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[static_cast<size_t>(i)], &NKBUtil::emojiCharacterSet());
        EXPECT_TRUE(found[static_cast<size_t>(i)]);
    }
    // More than 1000 members shows the shared set was filled, not left empty.
    EXPECT_GT(NKBUtil::emojiCharacterSet().size(), 1000U);
}

}  // namespace
