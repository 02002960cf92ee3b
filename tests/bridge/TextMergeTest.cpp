// The merge of an engine's push with the player's edits made since the push's base, the line
// breaks an input holds and the text as the engine receives it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "bridge/NKBEngineKnowledge.h"
#include "bridge/NKBLineBreaks.h"
#include "bridge/NKBTextMerge.h"

namespace {

using Outcome = NKBTextMerge::Outcome;

// One row of the merge table: the base the engine's push was made from, the push, what the field
// holds now, and the outcome and merged text with selection that NKBTextMerge::merge must return.
struct MergeCase {
    const char* name;
    std::u16string base;
    NKBTextWithSelection push;
    NKBTextWithSelection field;
    Outcome outcome;
    NKBTextWithSelection result;
};

// The rows trace four rules: a field still equal to the base takes the push, a push equal to the
// base keeps the field, changes apart are combined, and overlapping ranges give the push. For
// example, with base "abcdef", the push replaces "cd" by "XY" and the field replaces "e" by "Z";
// the ranges only touch at 4, so both apply and give "abXYZf".
TEST(TextMergeTest, CombinesChangesApartAndLetsThePushWinWhereTheyOverlap) {
    // In combined rows the selection is the player's caret carried through the engine's change. In
    // "xabc def" the caret stays at 1 because the change lies after it, while in "ab!c" it moves
    // from 3 to 4 past the engine's "!". Offsets count UTF-16 units, so the emoji rows put the
    // caret at 4 after "a", two units and "b".
    const MergeCase cases[] = {
        {"field still holds the base",
         u"abc",
         {u"abX", 3, 3},
         {u"abc", 0, 0},
         Outcome::Push,
         {u"abX", 3, 3}},
        {"echo of the base",
         u"abcd",
         {u"abcd", 4, 4},
         {u"abcde", 5, 5},
         Outcome::Field,
         {u"abcde", 5, 5}},
        {"rewrite, typing at its edge",
         u"ab",
         {u"AB", 2, 2},
         {u"abc", 3, 3},
         Outcome::Combined,
         {u"ABc", 3, 3}},
        {"both insert at one place: the engine's first",
         u"ab",
         {u"ab!", 3, 3},
         {u"abc", 3, 3},
         Outcome::Combined,
         {u"ab!c", 4, 4}},
        {"engine clears, typing at its edge survives",
         u"abc",
         {u"", 0, 0},
         {u"abcd", 4, 4},
         Outcome::Combined,
         {u"d", 1, 1}},
        {"player's insertion before the engine's change",
         u"abc def",
         {u"abc DEF", 7, 7},
         {u"xabc def", 1, 1},
         Outcome::Combined,
         {u"xabc DEF", 1, 1}},
        {"player's deletion before the engine's append",
         u"hello",
         {u"hello world", 11, 11},
         {u"hell", 4, 4},
         Outcome::Combined,
         {u"hell world", 4, 4}},
        {"ranges touching at one edge",
         u"abcdef",
         {u"abXYef", 4, 4},
         {u"abcdZf", 5, 5},
         Outcome::Combined,
         {u"abXYZf", 5, 5}},
        {"overlapping replacements",
         u"hello",
         {u"help!", 5, 5},
         {u"hellX", 5, 5},
         Outcome::Push,
         {u"help!", 5, 5}},
        {"insertion inside the engine's range",
         u"abcd",
         {u"aXd", 2, 2},
         {u"abYcd", 3, 3},
         Outcome::Push,
         {u"aXd", 2, 2}},
        {"engine's insertion inside the player's range",
         u"abcd",
         {u"abZcd", 3, 3},
         {u"ad", 1, 1},
         Outcome::Push,
         {u"abZcd", 3, 3}},
        {"emoji changed whole, typing after it",
         u"a\U0001F600",
         {u"a\U0001F601", 3, 3},
         {u"a\U0001F600b", 4, 4},
         Outcome::Combined,
         {u"a\U0001F601b", 4, 4}},
        {"caret before the engine's change stays",
         u"one two",
         {u"one three", 9, 9},
         {u"On one two", 3, 3},
         Outcome::Combined,
         {u"On one three", 3, 3}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto merged = NKBTextMerge::merge(c.base, c.push, c.field);
        EXPECT_EQ(merged.outcome, c.outcome);
        EXPECT_TRUE(merged.value.text == c.result.text);
        EXPECT_EQ(merged.value.selectionStart, c.result.selectionStart);
        EXPECT_EQ(merged.value.selectionEnd, c.result.selectionEnd);
    }
}

// The engine's change as it lies in the field, which decides whether an input method's marked
// letters are touched by it.
TEST(TextMergeTest, TellsWhereTheEnginesChangeLiesInTheField) {
    // The expected range is the span of field text the engine's change replaces, as start and end
    // offsets measured before the push's text is put in, or none when no change of the engine's is
    // applied.
    struct Case {
        const char* name;
        std::u16string base;
        NKBTextWithSelection push;
        NKBTextWithSelection field;
        std::optional<std::pair<int64_t, int64_t>> range;
    };
    // The insertion row expects 0..0 rather than the extent of the inserted "x ", since nothing in
    // the field is replaced. In the combined row the push turns "b" (1..2) into "B", and the
    // player's "x" before it shifts that span to 2..3.
    const Case cases[] = {
        {"as made, a rewrite before the letters",
         u"ab ka",
         {u"AB ka", 5, 5},
         {u"ab ka", 5, 5},
         std::pair<int64_t, int64_t>{0, 2}},
        {"as made, an insertion at the start",
         u"kan",
         {u"x kan", 5, 5},
         {u"kan", 3, 3},
         std::pair<int64_t, int64_t>{0, 0}},
        {"combined after the player's insertion",
         u"ab",
         {u"aB", 2, 2},
         {u"xab", 3, 3},
         std::pair<int64_t, int64_t>{2, 3}},
        {"an echo changes nothing", u"ab", {u"ab", 2, 2}, {u"abc", 3, 3}, std::nullopt},
        {"overlapping: the push wins", u"abc", {u"aXc", 2, 2}, {u"aYc", 2, 2}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto merged = NKBTextMerge::merge(c.base, c.push, c.field);
        // ASSERT rather than EXPECT, so the range is only dereferenced below when both sides hold
        // one.
        ASSERT_EQ(merged.engineRange.has_value(), c.range.has_value());
        if (c.range) {
            EXPECT_EQ(merged.engineRange->start, c.range->first);
            EXPECT_EQ(merged.engineRange->end, c.range->second);
        }
    }
}

// A push that only moves the caret, applied after the player typed on: the caret's position in
// the base is carried into the field.
TEST(TextMergeTest, MapsAPositionOfTheBaseIntoTheChangedText) {
    // mapped leaves an offset before the change as it is and shifts one after it by the length
    // difference: 3 becomes 5 because "XY" adds two units. In "hello" to "hlo", "el" at 1..3 is
    // deleted, so 2 lands on the deletion's end, 1 in the new text.
    const std::u16string base = u"hello";
    const std::u16string changed = u"heXYllo";  // "XY" typed at 2
    EXPECT_EQ(NKBTextMerge::mapped(base, changed, 1), 1);
    EXPECT_EQ(NKBTextMerge::mapped(base, changed, 2), 2) << "at the insertion: stays before it";
    EXPECT_EQ(NKBTextMerge::mapped(base, changed, 3), 5);
    EXPECT_EQ(NKBTextMerge::mapped(base, u"hlo", 2), 1) << "inside a deletion: at its end";
}

// A single-line input turns each break into a space and a multi-line one into LF. CR LF is one
// break, but a CR followed by CR LF is two, which is why "c\r\r\nd" yields two spaces or two LFs.
TEST(TextMergeTest, LineBreaksAsEachInputHoldsThem) {
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string singleLine;
        std::u16string multiline;
    };
    const Case cases[] = {
        {"CR LF", u"line one\r\nline two", u"line one line two", u"line one\nline two"},
        {"CR, LF, CR before CR LF", u"a\rb\nc\r\r\nd", u"a b c  d", u"a\nb\nc\n\nd"},
        {"only a break", u"\r\n", u" ", u"\n"},
        {"no break", u"no break", u"no break", u"no break"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(NKBLineBreaks::normalized(c.text, false) == c.singleLine);
        EXPECT_TRUE(NKBLineBreaks::normalized(c.text, true) == c.multiline);
    }
    // Offsets after a CR LF move back one; an offset between CR and LF stays after the break.
    const std::u16string text = u"ab\r\ncd\r\n";
    // mappedOffset carries a raw offset into the normalized text. For "ab\r\ncd\r\n", 4 becomes 3
    // because the pair shrank to one unit, and the end, 8, becomes 6 after two pairs. 3, between
    // CR and LF, stays 3, just after the one-unit break, and -1 passes through unchanged.
    EXPECT_EQ(NKBLineBreaks::mappedOffset(text, 2), 2);
    EXPECT_EQ(NKBLineBreaks::mappedOffset(text, 3), 3);
    EXPECT_EQ(NKBLineBreaks::mappedOffset(text, 4), 3);
    EXPECT_EQ(NKBLineBreaks::mappedOffset(text, 8), 6);
    EXPECT_EQ(NKBLineBreaks::mappedOffset(text, -1), -1);
}

// normalizedWithin only looks at breaks touching the part from first to last and returns none when
// nothing there needs rewriting. A CR LF straddling either edge is rewritten whole, a last beyond
// the text, up to npos, reaches its end, and a lone LF already suits a multi-line input, so only
// the single-line result changes.
TEST(TextMergeTest, LineBreaksWrittenOnlyWhereAnEditCouldHaveWrittenThem) {
    struct Case {
        const char* name;
        std::u16string text;
        size_t first;
        size_t last;
        // None: the text is left as it is.
        std::optional<std::u16string> singleLine;
        std::optional<std::u16string> multiline;
    };
    const Case cases[] = {
        {"a break outside the part is not searched", u"a\rb cd", 3, 5, std::nullopt, std::nullopt},
        {"a CR inside", u"ab\rcd", 2, 3, u"ab cd", u"ab\ncd"},
        {"a line feed inside, which only a multi-line input holds", u"ab\ncd", 1, 4, u"ab cd",
         std::nullopt},
        {"a CR LF whose LF lies after the part", u"ab\r\ncd", 1, 3, u"ab cd", u"ab\ncd"},
        {"a CR LF whose CR lies before the part", u"ab\r\ncd", 3, 5, u"ab cd", u"ab\ncd"},
        {"a part past the end of the text", u"ab\r", 2, 99, u"ab ", u"ab\n"},
        {"the whole text", u"\r\na\rb\n", 0, std::u16string::npos, u" a b ", u"\na\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(NKBLineBreaks::normalizedWithin(c.text, c.first, c.last, false) ==
                    c.singleLine);
        EXPECT_TRUE(NKBLineBreaks::normalizedWithin(c.text, c.first, c.last, true) == c.multiline);
    }
}

// received cuts the text at its first U+0000, replaces every unpaired surrogate by U+FFFD and
// keeps valid pairs. In the long row the lone low surrogate becomes U+FFFD, and the NUL drops the
// trailing "x" with it.
TEST(TextMergeTest, TextAsTheEngineReceivesIt) {
    // A valid high-then-low surrogate pair written unit by unit, so rows can place its halves
    // alone or reversed.
    const std::u16string pair = u"\xD83D\xDE00";
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string received;
    };
    // Long texts put the units the boundary changes far apart, across the stretches the copy
    // takes at once, and a pair across the end of one.
    const std::u16string x4095(4095, u'x');
    // Halves in the wrong order are two lone surrogates, since a low one must follow a high one,
    // so each becomes U+FFFD.
    const Case cases[] = {
        {"plain", u"plain text", u"plain text"},
        {"a pair", u"a" + pair + u"b", u"a" + pair + u"b"},
        {"ends at U+0000", std::u16string(u"ab\0cd", 5), u"ab"},
        {"a lone high surrogate at the end", u"ab\xD800", u"ab\uFFFD"},
        {"a lone low surrogate at the start",
         u"\xDC00"
         u"ab",
         u"\uFFFDab"},
        {"halves in the wrong order", u"\xDE00\xD83D", u"\uFFFD\uFFFD"},
        {"a long text", x4095 + pair + x4095 + u"\xDC00" + x4095 + std::u16string(1, u'\0') + u"x",
         x4095 + pair + x4095 + u"\uFFFD" + x4095},
        {"a long plain text", std::u16string(20'000, u'y'), std::u16string(20'000, u'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(NKBEngineKnowledge::received(c.text) == c.received);
    }
}

}  // namespace
