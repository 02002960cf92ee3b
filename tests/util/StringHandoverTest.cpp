/*
 * Checks handing text over to Unity and back. toUnityString, alone or through a reused
 * UnityStringEncoder, returns a new malloc'd, NUL-terminated UTF-8 copy that ends at the first
 * U+0000 and replaces each lone surrogate with U+FFFD. fromUnityString decodes strictly: any
 * ill-formed UTF-8 gives nullopt, and null gives empty text. fromUnityStringReplacing always
 * returns text, with one U+FFFD per ill-formed part. Each returned buffer is owned by a Buffer,
 * which releases it with std::free.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "util/Extensions.h"
#include "util/UnityStringEncoder.h"

namespace {

// The buffers come from malloc, so they must be released with free rather than delete.
struct FreeDeleter {
    void operator()(char* buffer) const { std::free(buffer); }
};
using Buffer = std::unique_ptr<char, FreeDeleter>;

// One row of the encoding table: a label for the trace, the UTF-16 input, and the UTF-8 bytes
// expected before the NUL.
struct EncodeCase {
    const char* name;
    std::u16string text;
    std::string utf8;
};

// Every case must come out as a malloc'd buffer holding exactly these bytes and one NUL.
TEST(StringHandover, ToUnityStringHandsOverNulTerminatedUtf8) {
    // A high surrogate followed by U+0000 becomes one replacement (EF BF BD), and the copy stops
    // there, so the low half after the NUL never appears.
    const EncodeCase cases[] = {
        {"empty text: a buffer with only the NUL", u"", ""},
        {"ASCII", u"Hello, world", "Hello, world"},
        {"two- and three-byte forms", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {"astral characters take four bytes", u"a\U0001F600b\U00010348",
         "a\xF0\x9F\x98\x80"
         "b\xF0\x90\x8D\x88"},
        {"the copy ends at U+0000", std::u16string(u"ab\0cd", 5), "ab"},
        {"U+0000 first", std::u16string(u"\0x", 2), ""},
        {"lone high surrogate",
         u"a\xD83D"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"lone low surrogate at the end", u"a\xDE00", "a\xEF\xBF\xBD"},
        {"surrogates in the wrong order", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"high surrogate cut off by U+0000", std::u16string(u"\xD83D\0\xDE00", 3), "\xEF\xBF\xBD"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const Buffer buffer(Extensions::toUnityString(testCase.text));
        ASSERT_NE(buffer, nullptr);
        // std::string reads only up to the first NUL, so this compares the bytes before the
        // terminator.
        EXPECT_EQ(std::string(buffer.get()), testCase.utf8);
    }
}

// The text reports share one conversion buffer: what a longer text left in it must not reach the
// copy of a shorter one.
TEST(StringHandover, AReusedEncoderHandsOverEachTextAlone) {
    // 3000 euro signs make 9000 bytes, far more than any later text, so bytes left over in the
    // shared buffer would show up in the shorter copies that follow.
    std::string euros;
    for (int32_t i = 0; i < 3000; ++i) {
        euros += "\xE2\x82\xAC";
    }
    UnityStringEncoder encoder;
    const std::pair<std::u16string, std::string> texts[] = {
        {std::u16string(3000, u'\u20AC'), euros}, {u"ab", "ab"},
        {std::u16string(u"c\0d", 3), "c"},        {u"", ""},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
    };
    for (const auto& [text, utf8] : texts) {
        SCOPED_TRACE(text.size());
        // The same encoder handles each text in turn, the longest first.
        const Buffer buffer(encoder.toUnityString(text));
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(std::string(buffer.get()), utf8);
    }
}

TEST(StringHandover, EachHandOverIsAFreshBuffer) {
    const Buffer first(Extensions::toUnityString(u"same"));
    const Buffer second(Extensions::toUnityString(u"same"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two calls with equal text return different addresses: each call allocates a buffer that the
    // caller owns.
    EXPECT_NE(first.get(), second.get());
}

// The rows include U+FFFF and U+10FFFF, the largest three- and four-byte scalar values. Each must
// decode and encode back to the same bytes.
TEST(StringHandover, FromUnityStringDecodesValidUtf8) {
    const struct {
        const char* utf8;
        std::u16string text;
    } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.utf8);
        EXPECT_EQ(Extensions::fromUnityString(testCase.utf8), testCase.text);

        const Buffer back(Extensions::toUnityString(testCase.text));
        // EXPECT_STREQ compares the contents of the two C strings, not their addresses.
        EXPECT_STREQ(back.get(), testCase.utf8) << "does not round-trip";
    }
}

TEST(StringHandover, FromUnityStringGivesEmptyTextForNull) {
    // Null decodes to empty text, not to nullopt.
    EXPECT_EQ(Extensions::fromUnityString(nullptr), std::u16string());
}

// Decoding must be strict: a lenient decoder would let bytes the engine never meant as text
// (or that smuggle a NUL or a surrogate past validation) into the field.
TEST(StringHandover, FromUnityStringRejectsInvalidUtf8) {
    // Every row must give nullopt rather than a partial or replaced text.
    const struct {
        const char* name;
        const char* utf8;
    } cases[] = {
        {"overlong NUL", "\xC0\x80"},
        {"overlong slash", "\xE0\x80\xAF"},
        {"overlong euro sign", "\xF0\x82\x82\xAC"},
        {"encoded high surrogate", "\xED\xA0\x80"},
        {"encoded low surrogate", "\xED\xBF\xBF"},
        {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80"},
        {"truncated three-byte sequence", "\xE2\x82"},
        {"truncated four-byte sequence at the end", "ok\xF0\x9F\x98"},
        {"lead byte followed by ASCII",
         "\xC3"
         "a"},
        {"stray continuation byte",
         "a\x80"
         "b"},
        {"bytes that never occur", "\xFE\xFF"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"five-byte form", "\xF8\x88\x80\x80\x80"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(Extensions::fromUnityString(testCase.utf8), std::nullopt);
    }
}

// A show always has a text: null is empty, and each maximal ill-formed part is one U+FFFD.
TEST(StringHandover, FromUnityStringReplacingAlwaysGivesAText) {
    EXPECT_EQ(Extensions::fromUnityStringReplacing(nullptr), u"");
    // The truncated four-byte sequence is one maximal part, so it becomes one U+FFFD. An encoded
    // surrogate becomes three, because A0 may not follow ED, so each of the three bytes stands
    // alone.
    EXPECT_EQ(Extensions::fromUnityStringReplacing("ok\xF0\x9F\x98"), u"ok\uFFFD");
    EXPECT_EQ(Extensions::fromUnityStringReplacing("\xED\xA0\x80!"), u"\uFFFD\uFFFD\uFFFD!");
}

}  // namespace
