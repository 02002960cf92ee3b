#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/Unicode.h"

namespace platform::unicode {
namespace {

// The one UTF-8 reader of the system's own code (the JSON scalars, the scenario runner): every
// boundary where a sequence turns from well-formed to ill-formed.
TEST(UnicodeTest, Utf8CodePointAtTakesOnlyWellFormedSequences) {
    const struct {
        const char* name;
        std::string_view bytes;
        std::optional<char32_t> codePoint;  // at index 0; the sequence takes all the bytes
    } cases[] = {
        {"ASCII", "A", U'A'},
        {"the last two-byte form", "\xDF\xBF", 0x7FF},
        {"overlong two-byte form", "\xC1\xBF", std::nullopt},
        {"the first three-byte form", "\xE0\xA0\x80", 0x800},
        {"overlong three-byte form", "\xE0\x9F\xBF", std::nullopt},
        {"the last code point before the surrogates", "\xED\x9F\xBF", 0xD7FF},
        {"an encoded surrogate", "\xED\xA0\x80", std::nullopt},
        {"the first four-byte form", "\xF0\x90\x80\x80", 0x10000},
        {"overlong four-byte form", "\xF0\x8F\xBF\xBF", std::nullopt},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", 0x10FFFF},
        {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
        {"a lead byte that never starts a sequence", "\xF5\x80\x80\x80", std::nullopt},
        {"a stray continuation byte", "\x80", std::nullopt},
        {"truncated", "\xE2\x82", std::nullopt},
        {"a continuation byte missing in the middle", "\xE2\x41\xAC", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = codePointAt(c.bytes, 0);
        ASSERT_EQ(decoded.has_value(), c.codePoint.has_value());
        if (decoded) {
            EXPECT_EQ(decoded->codePoint, *c.codePoint);
            EXPECT_EQ(decoded->units, c.bytes.size());
        }
    }
}

TEST(UnicodeTest, Utf16CodePointAtJoinsOnlyAHighSurrogateFollowedByALowOne) {
    const std::u16string text =
        u"a\U0001F600\xDE00\xD83D"
        u"b\xD83D";
    const struct {
        size_t index;
        char32_t codePoint;
        size_t units;
    } cases[] = {
        {0, U'a', 1},   {1, 0x1F600, 2},  // a pair
        {2, 0xDE00, 1},                   // its low half read alone
        {3, 0xDE00, 1}, {4, 0xD83D, 1},   // a lone low, then a high before no low
        {5, U'b', 1},   {6, 0xD83D, 1},   // a high at the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const DecodedCodePoint decoded = codePointAt(text, c.index);
        EXPECT_EQ(decoded.codePoint, c.codePoint);
        EXPECT_EQ(decoded.units, c.units);
    }
}

}  // namespace
}  // namespace platform::unicode
