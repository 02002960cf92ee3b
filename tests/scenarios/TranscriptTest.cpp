/*
 * Tests the text forms Transcript writes and the UTF-8 conversions of Utf8Codec. Times become
 * seconds with three decimals, text is quoted as a JSON literal either fully escaped or readable,
 * and each line is stamped with a MainQueue clock less an origin. The codec encodes UTF-16, lone
 * surrogates included, and decodes either strictly or leniently.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/scenario/Transcript.h"
#include "demo/scenario/Utf8Codec.h"
#include "platform/MainQueue.h"

namespace {

using scenario::Transcript;
using scenario::Utf8Codec;

TEST(Transcript, TimeIsSecondsWithThreeDecimalsRoundedToTheMillisecond) {
    // Rounding is to the nearest millisecond with halves away from zero: 99,999,999 ns gives
    // 0.100, 1,500,000 gives 0.002 and -1,500,000 gives -0.002; -1 rounds to zero and prints no
    // minus sign, and the int64 minimum still formats.
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {0, "0.000"},
        {250'000'000, "0.250"},
        {1'000'000'000, "1.000"},
        {99'999'999, "0.100"},
        {1'499'999, "0.001"},
        {1'500'000, "0.002"},
        {12'345'678'901, "12.346"},
        {-1'500'000, "-0.002"},
        {-1, "0.000"},
        {std::numeric_limits<int64_t>::min(), "-9223372036.855"},
    };
    for (const auto& [nanoseconds, text] : cases) {
        SCOPED_TRACE(nanoseconds);
        EXPECT_EQ(Transcript::formatTime(nanoseconds), text);
    }
}

TEST(Transcript, QuotesTextAsAJsonLiteralOfUtf16Units) {
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"", R"("")"},
        {u"plain text ~!", R"("plain text ~!")"},
        {u"\"q\" \\", R"("\"q\" \\")"},
        {u"a\nb\t\x7f", R"("a\u000ab\u0009\u007f")"},
        {u"\u00e9\u4e2d\uFFFD", R"("\u00e9\u4e2d\ufffd")"},
        {u"\U0001F600", R"("\ud83d\ude00")"},
        {std::u16string{char16_t{0xDC00}}, R"("\udc00")"},
        {std::u16string(1, u'\0'), R"("\u0000")"},
    };
    for (const auto& [text, quoted] : cases) {
        SCOPED_TRACE(quoted);
        EXPECT_EQ(Transcript::quote(text), quoted);
    }
}

// For people (--echo): characters as UTF-8, but what a terminal would not show stays an escape.
TEST(Transcript, ReadableQuotingShowsCharactersAsUtf8) {
    // U+00A0 prints as a character while the C1 control U+0085 stays escaped; a high surrogate not
    // followed by a low one stays an escape.
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"plain \"q\" \\", R"("plain \"q\" \\")"},
        {u"\u00e9\u4e2d\U0001F600", "\"\u00e9\u4e2d\U0001F600\""},
        // Controls (C0, DEL, C1) and lone surrogates, in either order.
        {u"a\nb\x7f\u0085\u00a0", "\"a\\u000ab\\u007f\\u0085\u00a0\""},
        {std::u16string{char16_t{0xDC00}, char16_t{0xD83D}}, R"("\udc00\ud83d")"},
        {std::u16string{char16_t{0xD83D}, u'x'}, R"("\ud83dx")"},
    };
    for (const auto& [text, quoted] : cases) {
        SCOPED_TRACE(quoted);
        EXPECT_EQ(Transcript::quote(text, Transcript::Style::Readable), quoted);
    }
}

TEST(Transcript, StampsEachLineWithTheClockLessTheOrigin) {
    platform::MainQueue queue(platform::MainQueue::ClockKind::Virtual);
    std::vector<std::string> lines;
    // The origin is 100 ms, so after the queue runs for 0.35 s the line is stamped 0.350 − 0.100 =
    // 0.250.
    const Transcript transcript([&lines](const std::string& line) { lines.push_back(line); }, queue,
                                100'000'000);
    queue.runFor(0.35);
    transcript.write("onKeyboardShow");
    EXPECT_EQ(lines, std::vector<std::string>{"0.250 onKeyboardShow"});
}

TEST(Utf8Codec, EncodesLoneSurrogatesInTheirMalformedThreeByteForm) {
    // A lone surrogate is encoded as three bytes like an ordinary code point instead of being
    // replaced; only a high surrogate followed by a low one makes one four-byte sequence.
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"a\u00e9\u4e2d", "a\xC3\xA9\xE4\xB8\xAD"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string{char16_t{0xD800}}, "\xED\xA0\x80"},
        {std::u16string{char16_t{0xDFFF}, u'x'}, "\xED\xBF\xBFx"},
        // A low surrogate before a high one is two lone units.
        {std::u16string{char16_t{0xDE00}, char16_t{0xD83D}}, "\xED\xB8\x80\xED\xA0\xBD"},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(Utf8Codec::encode(text), bytes);
    }
}

TEST(Utf8Codec, DecodesOnlyWellFormedUtf8) {
    EXPECT_EQ(Utf8Codec::decode("a\xC3\xA9\xF0\x9F\x98\x80"), u"a\u00e9\U0001F600");
    const std::vector<std::string> malformed = {
        "\x80",
        "\xC3",
        "\xC0\xAF",
        "\xE0\x80\xAF",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xF8\x88\x80\x80\x80",
        "\xE4\xB8",
    };
    for (const std::string& bytes : malformed) {
        // The trace shows the lenient decoding, quoted, because the raw bytes may not print.
        SCOPED_TRACE(Transcript::quote(Utf8Codec::decodeLenient(bytes)));
        EXPECT_EQ(Utf8Codec::decode(bytes), std::nullopt);
    }
    // The lenient form replaces each byte that starts nothing well-formed and goes on.
    EXPECT_EQ(Utf8Codec::decodeLenient("a\xFF"
                                       "b\xE4\xB8"),
              u"a\uFFFDb\uFFFD\uFFFD");
}

}  // namespace
