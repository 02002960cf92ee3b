#include <gtest/gtest.h>

#include <string>

#include "util/NKBJson.h"
#include "validation/NKBCharacterValidation.h"
#include "validation/NKBLineType.h"
#include "validation/NKBTextValidator.h"

namespace {

std::string narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            out += "\\u" + std::to_string(static_cast<int>(unit));
        }
    }
    return out;
}

// What a field of the kind holds after the user typed the text, validated as the text-change
// handling does it: everything as text to append, the caret away from 0, no selection.
std::u16string typed(int32_t kind, std::u16string_view text, int32_t lineType = 0,
                     int32_t caretPosition = 99, int32_t selectionStartPosition = -1) {
    NKBTextValidator validator;
    validator.setValidation(kind);
    validator.setLineType(lineType);
    validator.validate(u"", text, caretPosition, selectionStartPosition);
    return validator.resultText();
}

struct Case {
    int32_t kind;
    std::u16string text;
    std::u16string expected;
};

void expectAll(std::initializer_list<Case> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ": " + narrow(c.text));
        EXPECT_EQ(narrow(typed(c.kind, c.text)), narrow(c.expected));
    }
}

TEST(TextValidator, NumberKinds) {
    expectAll({
        {NKBCharacterValidationInteger, u"12-3", u"123"},
        {NKBCharacterValidationInteger, u"-12", u"-12"},
        {NKBCharacterValidationInteger, u"--1", u"-1"},
        {NKBCharacterValidationInteger, u"1.5", u"15"},
        // A full-width digit is its ASCII digit; other scripts' digits are not digits.
        {NKBCharacterValidationInteger, u"\uFF11\u0661a 2", u"12"},
        {NKBCharacterValidationDecimal, u"1,5", u"1.5"},
        {NKBCharacterValidationDecimal, u"1.2.3", u"1.23"},
        {NKBCharacterValidationDecimal, u"1.2,3", u"1.23"},
        {NKBCharacterValidationDecimal, u",5", u".5"},
        {NKBCharacterValidationDecimal, u"-,-5,", u"-.5"},
    });
}

// An input method in full-width mode: U+FF01 to U+FF5E are read as "!" to "~" by the kinds that
// take ASCII only, one unit for one, so positions do not move. The other kinds keep them as they
// are.
TEST(TextValidator, FullWidthFormsAsAsciiInTheAsciiKinds) {
    expectAll({
        {NKBCharacterValidationInteger, u"\uFF11\uFF12\uFF13", u"123"},
        {NKBCharacterValidationInteger, u"\uFF0D\uFF15\uFF0D", u"-5"},
        {NKBCharacterValidationDecimal, u"\uFF13\uFF0C\uFF11\uFF0E\uFF14", u"3.14"},
        {NKBCharacterValidationAlphanumeric, u"\uFF21\uFF42\uFF19\uFF3F\uFF5F\uFF00", u"Ab9"},
        {NKBCharacterValidationEmailAddress, u"\uFF41\uFF20\uFF42\uFF0E\uFF0E\uFF43\uFF5E",
         u"a@b.c~"},
        {NKBCharacterValidationIPAddress, u"\uFF11\uFF10\uFF0E\uFF10\uFF0E\uFF10\uFF0E\uFF11",
         u"10.0.0.1"},
        // Full-width Latin letters are letters of a name or a sentence, cased like the others.
        {NKBCharacterValidationName, u"\uFF41\uFF22", u"\uFF21\uFF42"},
        {NKBCharacterValidationSentence, u"\uFF41b", u"\uFF21b"},
        {NKBCharacterValidationNone, u"\uFF11", u"\uFF11"},
    });
    // Folded before the rules ask about the text: a full-width point counts as the point.
    EXPECT_EQ(typed(NKBCharacterValidationDecimal, u"1.2\uFF0E3"), u"1.23");
    EXPECT_EQ(typed(NKBCharacterValidationEmailAddress, u"a\uFF20b@c"), u"a@bc");
}

TEST(TextValidator, MinusSignAnywhereWhenCaretOrSelectionStartsTheText) {
    EXPECT_EQ(typed(NKBCharacterValidationInteger, u"1-2", 0, 0, -1), u"1-2");
    EXPECT_EQ(typed(NKBCharacterValidationInteger, u"1-2", 0, 3, 0), u"1-2");
    EXPECT_EQ(typed(NKBCharacterValidationDecimal, u"1-2", 0, 3, 1), u"12");
}

TEST(TextValidator, LetterKinds) {
    expectAll({
        {NKBCharacterValidationAlphanumeric, u"ab_1", u"ab1"},
        {NKBCharacterValidationAlphanumeric, u"Zo\u00EB", u"Zo"},
        {NKBCharacterValidationName, u"john o'neil", u"John O'neil"},
        {NKBCharacterValidationName, u"JOHN", u"John"},
        {NKBCharacterValidationName, u"d'Arcy", u"D'Arcy"},
        {NKBCharacterValidationName, u"o''neil", u"O'neil"},
        {NKBCharacterValidationName, u"ann  lee", u"Ann Lee"},
        {NKBCharacterValidationName, u" ann", u" Ann"},
        {NKBCharacterValidationName, u"o' neil", u"O'neil"},
        {NKBCharacterValidationName, u"o'n'eil", u"O'neil"},
        {NKBCharacterValidationName, u"'ann", u"'ann"},
        {NKBCharacterValidationName, u"ann1 b_", u"Ann B"},
        {NKBCharacterValidationSentence, u"hello. world", u"Hello. World"},
        {NKBCharacterValidationSentence, u"hi.there", u"Hi.there"},
        {NKBCharacterValidationSentence, u"ok! yes", u"Ok! yes"},
        {NKBCharacterValidationSentence, u"a.  b. \u00E9", u"A.  b. \u00C9"},
    });
}

// A hyphen between two letters starts a new part of the name, capitalised like a word; it never
// stands first, after another hyphen, a space or the apostrophe, and only a letter follows it.
TEST(TextValidator, NameHyphens) {
    expectAll({
        {NKBCharacterValidationName, u"jean-luc", u"Jean-Luc"},
        {NKBCharacterValidationName, u"mary-jane", u"Mary-Jane"},
        {NKBCharacterValidationName, u"JEAN--LUC", u"Jean-Luc"},
        {NKBCharacterValidationName, u"-ann", u"Ann"},
        {NKBCharacterValidationName, u"ann- lee", u"Ann-Lee"},
        {NKBCharacterValidationName, u"ann -lee", u"Ann Lee"},
        {NKBCharacterValidationName, u"o'-neil", u"O'neil"},
        {NKBCharacterValidationName, u"ann-'lee", u"Ann-Lee"},
        {NKBCharacterValidationName, u"a-b-c", u"A-B-C"},
    });
}

// Names as players of many scripts type them. Letters are Unicode's (category L) with their
// combining marks (category M) after them; cased scripts get a capital (titlecase) at the start
// of each word and lower case inside it, caseless ones stay as typed. Case mappings are the root
// locale's: a Turkish "i" capitalises to "I".
TEST(TextValidator, NamesInManyScripts) {
    expectAll({
        // Latin with accents, and a letter written as a letter and a combining mark.
        {NKBCharacterValidationName, u"jos\u00E9 \u0142ukasz", u"Jos\u00E9 \u0141ukasz"},
        {NKBCharacterValidationName, u"ZO\u00CB \u00C9MILE", u"Zo\u00EB \u00C9mile"},
        {NKBCharacterValidationName, u"e\u0301MILE", u"E\u0301mile"},
        {NKBCharacterValidationName, u"\u0301ann \u0301b", u"Ann B"},
        // Polish.
        {NKBCharacterValidationName, u"ma\u0142gorzata \u017B\u0104DZ",
         u"Ma\u0142gorzata \u017B\u0105dz"},
        // Turkish: the dotted capital lowers to "i", the dotless small letter capitalises to "I".
        {NKBCharacterValidationName, u"\u015F\u00FCkr\u00FC \u00F6zt\u00FCrk",
         u"\u015E\u00FCkr\u00FC \u00D6zt\u00FCrk"},
        {NKBCharacterValidationName, u"\u0130SMA\u0130L", u"\u0130smail"},
        {NKBCharacterValidationName, u"\u0131lgaz ismail", u"Ilgaz Ismail"},
        // Greek and Cyrillic.
        {NKBCharacterValidationName, u"\u03C3\u03BF\u03C6\u03AF\u03B1",
         u"\u03A3\u03BF\u03C6\u03AF\u03B1"},
        {NKBCharacterValidationName,
         u"\u0438\u0432\u0430\u043D \u041F\u0415\u0422\u0420\u041E\u0412",
         u"\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432"},
        // Hebrew, and Arabic with its vowel marks.
        {NKBCharacterValidationName, u"\u05D3\u05D5\u05D3 \u05DB\u05D4\u05DF",
         u"\u05D3\u05D5\u05D3 \u05DB\u05D4\u05DF"},
        {NKBCharacterValidationName,
         u"\u0645\u064F\u062D\u064E\u0645\u0651\u064E\u062F \u0639\u0644\u064A",
         u"\u0645\u064F\u062D\u064E\u0645\u0651\u064E\u062F \u0639\u0644\u064A"},
        // Devanagari: the virama and the vowel signs are marks.
        {NKBCharacterValidationName,
         u"\u0905\u0930\u094D\u091C\u0941\u0928 \u0936\u0930\u094D\u092E\u093E",
         u"\u0905\u0930\u094D\u091C\u0941\u0928 \u0936\u0930\u094D\u092E\u093E"},
        // Chinese; Japanese with an ideograph beyond U+FFFF and the prolonged sound mark;
        // Korean.
        {NKBCharacterValidationName, u"\u738B\u5C0F\u660E", u"\u738B\u5C0F\u660E"},
        {NKBCharacterValidationName, u"\U00020BB7\u7530 \u82B1\u5B50",
         u"\U00020BB7\u7530 \u82B1\u5B50"},
        {NKBCharacterValidationName, u"\u30E6\u30FC\u30EA", u"\u30E6\u30FC\u30EA"},
        {NKBCharacterValidationName, u"\uAE40\uBBFC\uC900", u"\uAE40\uBBFC\uC900"},
        // Georgian capitalises to itself; a digraph takes its titlecase form; Adlam's letters
        // beyond U+FFFF have case.
        {NKBCharacterValidationName, u"\u10DC\u10D8\u10DC\u10DD", u"\u10DC\u10D8\u10DC\u10DD"},
        {NKBCharacterValidationName, u"\u01C4EMAL \u01C6emal", u"\u01C5emal \u01C5emal"},
        {NKBCharacterValidationName, u"\U0001E922\U0001E923\U0001E904",
         u"\U0001E900\U0001E923\U0001E926"},
    });
}

// The sentence kind capitalises the first letter of the text and of each sentence in every
// script that has case (titlecase, so Georgian stays as it is), beyond U+FFFF too.
TEST(TextValidator, SentencesInManyScripts) {
    expectAll({
        {NKBCharacterValidationSentence, u"\u00E9lan. \u00FCber", u"\u00C9lan. \u00DCber"},
        {NKBCharacterValidationSentence, u"\u03C3\u03BF\u03C6\u03AF\u03B1. \u03BD\u03B1\u03B9",
         u"\u03A3\u03BF\u03C6\u03AF\u03B1. \u039D\u03B1\u03B9"},
        {NKBCharacterValidationSentence, u"\u01C6. \u01C4. i", u"\u01C5. \u01C4. I"},
        {NKBCharacterValidationSentence, u"\u10DC\u10D8. \u10D0", u"\u10DC\u10D8. \u10D0"},
        {NKBCharacterValidationSentence, u"\U0001E922. \U0001E922\U0001E922",
         u"\U0001E900. \U0001E900\U0001E922"},
        {NKBCharacterValidationSentence, u"\u65E5\u672C. \U00020BB7", u"\u65E5\u672C. \U00020BB7"},
    });
}

// Characters beyond U+FFFF are judged whole; a lone surrogate is no letter of a name, and a
// sentence keeps every unit.
TEST(TextValidator, SurrogatePairsAreJudgedWhole) {
    expectAll({
        {NKBCharacterValidationName, u"a\xD83A" u"b\xDD22", u"Ab"},
        {NKBCharacterValidationName, u"\xD83A\U0001E922", u"\U0001E900"},
        {NKBCharacterValidationSentence, u"\xDD22" u"a\xD83A", u"\xDD22" u"a\xD83A"},
        {NKBCharacterValidationSentence, u"\xD83A\U0001E922", u"\xD83A\U0001E922"},
    });
    NKBTextValidator validator;
    validator.setValidation(NKBCharacterValidationName);
    EXPECT_EQ(validator.validateChar(U'\U0001E922', nullptr, 0, 0, 0, -1), U'\U0001E900');
    const std::u16string accepted = u"\U0001E900";
    EXPECT_EQ(validator.validateChar(U'\U0001E900', accepted.data(), 2, 2, 2, -1), U'\U0001E922');
}

// Emoji are no letters: a name keeps none, not even the letter "ℹ", the variation selector or
// the keycap's enclosing mark (marks), whatever the field's emoji setting.
TEST(TextValidator, NamesKeepNoEmoji) {
    expectAll({
        {NKBCharacterValidationName, u"ann\U0001F600", u"Ann"},
        {NKBCharacterValidationName, u"a\u2139\uFE0F", u"A"},
        {NKBCharacterValidationName, u"a1\uFE0F\u20E3", u"A"},
        {NKBCharacterValidationName, u"\U0001F1EB\U0001F1F7ann", u"Ann"},
        {NKBCharacterValidationName, u"a\U0001F468\u200D\U0001F469\u200D\U0001F467", u"A"},
        {NKBCharacterValidationName, u"a\U0001F44B\U0001F3FD", u"A"},
    });
}

TEST(TextValidator, AddressKinds) {
    expectAll({
        {NKBCharacterValidationEmailAddress, u"a..b@@c", u"a.b@c"},
        {NKBCharacterValidationEmailAddress, u".a", u".a"},
        {NKBCharacterValidationEmailAddress, u"a b@c", u"ab@c"},
        {NKBCharacterValidationEmailAddress, u"!#$%&'*+-/=?^_`{|}~\"(),:;<>[\\]",
         u"!#$%&'*+-/=?^_`{|}~"},
        {NKBCharacterValidationIPAddress, u"1234.5", u"123.5"},
        {NKBCharacterValidationIPAddress, u"1..2", u"1.2"},
        {NKBCharacterValidationIPAddress, u".1", u"1"},
        {NKBCharacterValidationIPAddress, u"1.2.3.4.5", u"1.2.3.45"},
        {NKBCharacterValidationIPAddress, u"999.9999", u"999.999"},
        {NKBCharacterValidationIPAddress, u"1a.b2", u"1.2"},
    });
}

TEST(TextValidator, KindsOutsideTheTableRefuseEverything) {
    expectAll({
        {9, u"abc 123", u""},
        {-1, u"abc 123", u""},
    });
}

TEST(TextValidator, NulUnitsNeverReachTheResult) {
    // A result of 0 means "refused", so a U+0000 that a kind accepts unchanged is dropped.
    const std::u16string text(u"a\0b", 3);
    EXPECT_EQ(typed(NKBCharacterValidationNone, text), u"ab");
    EXPECT_EQ(typed(NKBCharacterValidationSentence, text), u"Ab");
    EXPECT_EQ(typed(NKBCharacterValidationCustom, text), u"ab");
}

TEST(TextValidator, LineBreaksStayOnlyForNewlineLineType) {
    struct LineCase {
        int32_t kind;
        int32_t lineType;
        std::u16string expected;
    };
    const LineCase cases[] = {
        {NKBCharacterValidationAlphanumeric, NKBLineTypeSingleLine, u"ab"},
        {NKBCharacterValidationAlphanumeric, NKBLineTypeMultiLineSubmit, u"ab"},
        {NKBCharacterValidationAlphanumeric, NKBLineTypeMultiLineNewline, u"ab"},
        {NKBCharacterValidationSentence, NKBLineTypeSingleLine, u"Ab"},
        {NKBCharacterValidationSentence, NKBLineTypeMultiLineSubmit, u"Ab"},
        {NKBCharacterValidationSentence, NKBLineTypeMultiLineNewline, u"A\n\rb"},
        {NKBCharacterValidationSentence, 7, u"Ab"},
        {NKBCharacterValidationSentence, -1, u"Ab"},
        {NKBCharacterValidationNone, NKBLineTypeSingleLine, u"ab"},
        {NKBCharacterValidationNone, NKBLineTypeMultiLineNewline, u"a\n\rb"},
        {NKBCharacterValidationCustom, NKBLineTypeMultiLineSubmit, u"ab"},
        {NKBCharacterValidationCustom, NKBLineTypeMultiLineNewline, u"a\n\rb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", line type " +
                     std::to_string(c.lineType));
        EXPECT_EQ(typed(c.kind, u"a\n\rb", c.lineType), c.expected);
    }
}

TEST(TextValidator, CustomKindWithoutRulesKeepsEveryUnitButLineBreaks) {
    const std::u16string text = u"a1-\u00E9 \U0001F600\uFFFF!";
    EXPECT_EQ(typed(NKBCharacterValidationCustom, text + u"\n"), text);
}

TEST(TextValidator, CustomKindAsksTheRulesWithTheRebuiltText) {
    // Every "a" becomes "b", and a "b" is refused once three are in the text. The last "b" sees
    // the replaced units: counted in the typed text it would find only one "b" before it.
    const auto rules = NKBJson::decode(R"({"rules": [
        {"conditions": [{"conditionOperator": 0, "conditionIntValue1": 98},
                        {"conditionOperator": 18, "conditionIntValue2": 3}], "action": 1},
        {"conditions": [{"conditionOperator": 0, "conditionIntValue1": 97}],
         "action": 4, "actionIntValue": 98}]})");
    ASSERT_TRUE(rules);
    NKBTextValidator validator;
    validator.setValidation(NKBCharacterValidationCustom);
    validator.setValidator(std::make_shared<const NKBCharacterValidator>(*rules));
    validator.validate(u"", u"abab", 4, -1);
    EXPECT_EQ(validator.resultText(), u"bbb");
}

TEST(TextValidator, ResultCaretIsTheCaretPassedIn) {
    NKBTextValidator validator;
    validator.setValidation(NKBCharacterValidationInteger);
    for (const int32_t caret : {0, 3, -5, 1000}) {
        SCOPED_TRACE(caret);
        validator.validate(u"", u"1a2b", caret, -1);
        EXPECT_EQ(validator.resultText(), u"12");
        EXPECT_EQ(validator.resultCaretPosition(), caret);
    }
}

TEST(TextValidator, TextFromTheCaretFollowsTheTextToAppend) {
    struct TextCase {
        std::u16string text;
        int32_t caret;
        std::u16string expected;
    };
    const TextCase cases[] = {
        {u"ab!cd", 2, u"xycd"}, {u"ab!cd", 0, u"xyabcd"}, {u"ab!cd", -4, u"xyabcd"},
        {u"ab!cd", 5, u"xy"},   {u"ab!cd", 99, u"xy"},    {u"", -1, u"xy"},
    };
    NKBTextValidator validator;
    validator.setValidation(NKBCharacterValidationAlphanumeric);
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.text) + " from " + std::to_string(c.caret));
        validator.validate(c.text, u"x-y", c.caret, -1);
        EXPECT_EQ(validator.resultText(), c.expected);
    }
}

TEST(TextValidator, MayRevalidateItsOwnResult) {
    NKBTextValidator validator;
    validator.setValidation(NKBCharacterValidationName);
    validator.validate(u"", u"ann LEE", 7, -1);
    validator.validate(validator.resultText(), validator.resultText(), 0, -1);
    EXPECT_EQ(validator.resultText(), u"Ann Leeann Lee");
}

TEST(TextValidator, ValidateCharReadsOnlyTheGivenUnits) {
    // Positions and lengths that do not describe the buffer: the previous unit is absent outside
    // it, and nothing is read beyond textLength units.
    const std::u16string accepted = u"a.";
    NKBTextValidator validator;
    validator.setValidation(NKBCharacterValidationEmailAddress);
    EXPECT_EQ(validator.validateChar(u'.', accepted.data(), 2, 2, 0, -1), 0);
    EXPECT_EQ(validator.validateChar(u'.', accepted.data(), 2, 1, 0, -1), u'.');
    EXPECT_EQ(validator.validateChar(u'.', accepted.data(), 2, 3, 0, -1), u'.');
    EXPECT_EQ(validator.validateChar(u'.', accepted.data(), 1, 2, 0, -1), u'.');
    EXPECT_EQ(validator.validateChar(u'@', nullptr, 5, 5, 0, -1), u'@');

    const auto rules = NKBJson::decode(R"({"rules": [{"conditions":
        [{"conditionOperator": 19}], "action": 1}]})");
    ASSERT_TRUE(rules);
    validator.setValidation(NKBCharacterValidationCustom);
    validator.setValidator(std::make_shared<const NKBCharacterValidator>(*rules));
    for (const int32_t kind : {1, 2, 4, 5, 6, 7, 8}) {
        validator.setValidation(kind);
        for (const int32_t pos : {-2147483647 - 1, -1, 0, 1, 2, 3, 2147483647}) {
            SCOPED_TRACE(std::to_string(kind) + " at " + std::to_string(pos));
            validator.validateChar(u'.', accepted.data(), 2, pos, pos, pos);
            validator.validateChar(u'a', nullptr, 3, pos, 0, -1);
            validator.validateChar(u'a', accepted.data(), -4, pos, 0, -1);
        }
    }
    validator.setValidation(NKBCharacterValidationCustom);
    EXPECT_EQ(validator.validateChar(u'.', accepted.data(), 2, 2, 0, -1), 0);
    EXPECT_EQ(validator.validateChar(u'.', accepted.data(), 2, 3, 0, -1), u'.');
}

}  // namespace
