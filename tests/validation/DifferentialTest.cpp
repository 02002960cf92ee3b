// The validator rebuilds texts from running state and resumes from what it saved of the text
// before; these tests hold its results to a literal, scanning reference on many random texts, rule
// sets and sequences of edits.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "ValidationReference.h"
#include "util/CodePoints.h"
#include "util/NKBJson.h"
#include "validation/NKBTextValidator.h"

namespace {

using nlohmann::json;

// Units that the rules treat specially, letters outside ASCII with and without case (Turkish,
// Greek with its final sigma, Georgian, whose titlecase is itself, Hebrew, a CJK ideograph), the
// titlecase digraph and its upper and lower case, marks (one with an uppercase mapping), the
// letter and the mark that are emoji, surrogate pairs' halves (often next to each other: letters
// with and without case, emoji), line breaks, NUL and full-width forms (a letter, a digit,
// ". @ ~" and the first unit past them).
constexpr char16_t alphabet[] = {
    u'0',   u'1',   u'5',   u'9',   u'a',   u'b',   u'e',   u'i',   u'z',   u'A',   u'B',
    u'I',   u'Z',   u'-',   u'.',   u',',   u'@',   u'\'',  u' ',   u'\n',  u'\r',  u'!',
    u'#',   u'~',   u'_',   u'"',   0x00EB, 0x00C9, 0x00DF, 0x00FF, 0x01C4, 0x01C5, 0x01C6,
    0x0130, 0x0131, 0x03A3, 0x03C2, 0x10D0, 0x05D0, 0x5C71, 0x0301, 0x0345, 0x2139, 0xFE0F,
    0x0661, 0xFF21, 0xFF41, 0xD83D, 0xDE00, 0x0000, 0xFFFF, 0xFF11, 0xFF0E, 0xFF20, 0xFF5E,
    0xFF5F, 0xD83D, 0xDE01, 0xDE00, 0xD801, 0xD842, 0xDC28};

class RandomCases {
  public:
    RandomCases(uint32_t seed, int32_t maxLength) : engine_(seed), maxLength_(maxLength) {}

    int32_t between(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(engine_);
    }

    template <typename T, size_t N>
    T pick(const T (&values)[N]) {
        return values[static_cast<size_t>(between(0, static_cast<int32_t>(N) - 1))];
    }

    // A few units of the alphabet for one case, so that texts repeat units often.
    std::u16string someUnits() {
        std::u16string units;
        const int32_t size = between(1, 8);
        for (int32_t i = 0; i < size; ++i) {
            units += pick(alphabet);
        }
        return units;
    }

    std::u16string text(const std::u16string& units) {
        std::u16string out;
        const int32_t length = between(0, maxLength_);
        for (int32_t i = 0; i < length; ++i) {
            const char16_t unit =
                units[static_cast<size_t>(between(0, static_cast<int32_t>(units.size()) - 1))];
            out += unit;
            // Mostly whole pairs, now and then a lone half. After 0xD801 the low halves 0xDC00
            // and 0xDC28 make a Deseret capital and small letter, after 0xD842 an ideograph.
            if (unit >= 0xD800 && unit <= 0xDBFF && between(0, 3) > 0) {
                out +=
                    pick({char16_t{0xDE00}, char16_t{0xDE01}, char16_t{0xDC00}, char16_t{0xDC28}});
            }
        }
        return out;
    }

    int32_t operand(const std::u16string& units) {
        switch (between(0, 4)) {
            case 0:
                return units[static_cast<size_t>(
                    between(0, static_cast<int32_t>(units.size()) - 1))];
            case 1:
                return between(-2, 6);
            case 2:
                return pick(
                    {-2147483647 - 1, 2147483647, 65536 + 97, 46, 65, 0x1F600, 0x1F601, 0xD83D});
            case 3:
                // Counts of one unit and positions in texts of the length drawn.
                return between(0, maxLength_ / 8);
            default:
                return between(0, 0x10000);
        }
    }

    json condition(const std::u16string& units) {
        json c = json::object();
        // Half of the conditions read the accepted text: occurrences and repeats.
        c["conditionOperator"] = between(0, 1) == 0 ? between(-1, 20) : between(15, 19);
        if (between(0, 4) > 0) {
            c["conditionIntValue1"] = operand(units);
        }
        if (between(0, 4) > 0) {
            c["conditionIntValue2"] = operand(units);
        }
        if (between(0, 2) == 0) {
            std::string value;
            for (int32_t i = between(0, 3); i > 0; --i) {
                value += toUtf8(
                    units[static_cast<size_t>(between(0, static_cast<int32_t>(units.size()) - 1))]);
            }
            c["conditionStringValue"] = value;
        }
        return c;
    }

    json rules(const std::u16string& units) {
        json set = json::object();
        json list = json::array();
        if (between(0, 1) == 0) {
            // A rule that only counts: its outcome changes somewhere inside long texts.
            list.push_back({{"conditions",
                             json::array({{{"conditionOperator", between(15, 19)},
                                           {"conditionIntValue2", between(0, maxLength_ / 8)}}})},
                            {"action", pick({1, 2, 4})},
                            {"actionIntValue", operand(units)}});
        }
        for (int32_t r = between(0, 4); r > 0; --r) {
            json rule = json::object();
            json conditions = json::array();
            for (int32_t c = between(0, 3); c > 0; --c) {
                conditions.push_back(condition(units));
            }
            rule["conditions"] = conditions;
            rule["action"] = between(-1, 5);
            rule["actionIntValue"] = operand(units);
            list.push_back(rule);
        }
        set["rules"] = list;
        set["otherCharacterAction"] = between(0, 2) == 0 ? between(-1, 5) : 0;
        set["otherCharacterActionIntValue"] = operand(units);
        return set;
    }

    // Rules that count the occurrences of one or two units only, each guarded by a test of the
    // unit itself, with small limits.
    json fewCountedRules(const std::u16string& units) {
        json list = json::array();
        for (int32_t r = between(1, 2); r > 0; --r) {
            const char16_t picked =
                units[static_cast<size_t>(between(0, static_cast<int32_t>(units.size()) - 1))];
            // A surrogate half stands for an emoji, as in the strings.
            const int32_t unit = picked < 0xD800 || picked > 0xDFFF ? picked
                                 : picked == 0xDE01                 ? 0x1F601
                                                                    : 0x1F600;
            json conditions = json::array(
                {{{"conditionOperator", between(15, 18)}, {"conditionIntValue2", between(0, 3)}}});
            // The unit alone, a small range around it (each way of writing one), or a string.
            const int32_t below = unit - between(0, 1);
            const int32_t above = unit + between(0, 1);
            switch (between(0, 4)) {
                case 0:
                    conditions.push_back({{"conditionOperator", 0}, {"conditionIntValue1", unit}});
                    break;
                case 1:
                    conditions.push_back({{"conditionOperator", 5},
                                          {"conditionIntValue1", below},
                                          {"conditionIntValue2", above}});
                    break;
                case 2:
                    conditions.push_back({{"conditionOperator", 6},
                                          {"conditionIntValue1", below - 1},
                                          {"conditionIntValue2", above + 1}});
                    break;
                case 3:
                    conditions.push_back({{"conditionOperator", 2}, {"conditionIntValue1", above}});
                    conditions.push_back(
                        {{"conditionOperator", 3}, {"conditionIntValue1", below - 1}});
                    break;
                default:
                    conditions.push_back(
                        {{"conditionOperator", 1}, {"conditionIntValue1", above + 1}});
                    conditions.push_back({{"conditionOperator", 4}, {"conditionIntValue1", below}});
                    break;
            }
            if (between(0, 3) == 0) {
                conditions.push_back(condition(units));
            }
            list.push_back({{"conditions", conditions},
                            {"action", pick({1, 2, 4})},
                            {"actionIntValue", operand(units)}});
        }
        return {{"rules", list}, {"otherCharacterAction", pick({0, 0, 1, 2})}};
    }

  private:
    // JSON strings hold only whole code points: a surrogate half stands for the whole pair.
    static std::string toUtf8(char16_t unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            return unit == 0xDE01 ? "\xF0\x9F\x98\x81" : "\xF0\x9F\x98\x80";
        }
        std::string out;
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
        return out;
    }

    std::mt19937 engine_;
    int32_t maxLength_;
};

std::string describe(std::u16string_view text) {
    std::ostringstream out;
    out << std::hex;
    for (const char16_t unit : text) {
        out << static_cast<int>(unit) << ' ';
    }
    return out.str();
}

// Rebuilds the text with validateChar, which answers from scans of the buffer it is given.
std::u16string rebuiltUnitByUnit(const NKBTextValidator& validator, std::u16string_view text,
                                 std::u16string_view textToAppend, int32_t caretPosition,
                                 int32_t selectionStartPosition) {
    std::u16string input(textToAppend);
    if (caretPosition < static_cast<int32_t>(text.size())) {
        input += text.substr(caretPosition < 0 ? 0 : static_cast<size_t>(caretPosition));
    }
    // Twice the input: a replacement may write a unit as a pair.
    std::u16string buffer(2 * input.size(), u'\0');
    int32_t accepted = 0;
    const auto take = [&](char32_t character) {
        const char32_t result = validator.validateChar(character, buffer.data(), accepted, accepted,
                                                       caretPosition, selectionStartPosition);
        if (result > 0xFFFF) {
            buffer[static_cast<size_t>(accepted++)] =
                static_cast<char16_t>(0xD800 + ((result - 0x10000) >> 10));
            buffer[static_cast<size_t>(accepted++)] =
                static_cast<char16_t>(0xDC00 + ((result - 0x10000) & 0x3FF));
        } else if (result != 0) {
            buffer[static_cast<size_t>(accepted++)] = static_cast<char16_t>(result);
        }
    };
    if ((validator.validation() == 8 && validator.validator()) || validator.validation() == 4 ||
        validator.validation() == 7) {
        // Custom rules, names and sentences take characters: a pair as its code point.
        CodePoints::forEach(input, take);
    } else {
        for (const char16_t unit : input) {
            take(unit);
        }
    }
    buffer.resize(static_cast<size_t>(accepted));
    return buffer;
}

// The validator's word on where its result differs from the units it rebuilt: the result is
// the input with the span's units replaced, and the span is trimmed, so that no unit agrees at
// either of its ends.
void expectTrimmedDifference(const NKBTextValidator& validator, std::u16string_view input) {
    const std::u16string& result = validator.resultText();
    const auto& difference = validator.resultDifference();
    ASSERT_LE(difference.start, difference.inputEnd);
    ASSERT_LE(difference.start, difference.resultEnd);
    ASSERT_EQ(difference.inputEnd, input.size() - (result.size() - difference.resultEnd));
    ASSERT_LE(difference.resultEnd, result.size());
    std::u16string applied(input);
    applied.replace(difference.start, difference.inputEnd - difference.start,
                    std::u16string_view(result).substr(difference.start,
                                                       difference.resultEnd - difference.start));
    ASSERT_EQ(describe(applied), describe(result));
    if (difference.inputEnd > difference.start && difference.resultEnd > difference.start) {
        EXPECT_NE(input[difference.start], result[difference.start]);
        EXPECT_NE(input[difference.inputEnd - 1], result[difference.resultEnd - 1]);
    }
}

// Kinds outside the table, every kind, and the custom kind more often than the others.
constexpr int32_t everyKind[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 9};
// The kinds whose rules ask about the accepted text.
constexpr int32_t kindsThatCount[] = {2, 4, 5, 6, 8, 8, 8, 8};

template <size_t N>
void compareOnRandomCases(uint32_t seed, int32_t cases, int32_t maxLength,
                          const int32_t (&kinds)[N]) {
    RandomCases random(seed, maxLength);
    NKBTextValidator validator;
    for (int32_t i = 0; i < cases; ++i) {
        const std::u16string units = random.someUnits();
        const int32_t kind = random.pick(kinds);
        const int32_t lineType = random.pick({-1, 0, 1, 2, 2, 3});
        const int32_t caret = random.pick({-2, 0, 1, 3, 99});
        const int32_t selectionStart = random.pick({-1, -1, 0, 2});
        const std::u16string text =
            random.between(0, 3) == 0 ? random.text(units) : std::u16string();
        const std::u16string textToAppend = random.text(units);
        const json rules = random.rules(units);
        const auto customValidator = random.between(0, 5) == 0
                                         ? nullptr
                                         : std::make_shared<const NKBCharacterValidator>(rules);

        validator.setValidation(kind);
        validator.setLineType(lineType);
        validator.setValidator(customValidator);
        validator.validate(text, textToAppend, caret, selectionStart);
        const auto expected = ValidationReference::validate(
            {kind, lineType, customValidator.get()}, text, textToAppend, caret, selectionStart);

        SCOPED_TRACE(testing::Message()
                     << "case " << i << ": kind " << kind << ", line type " << lineType
                     << ", caret " << caret << ", selection " << selectionStart << "\ntext "
                     << describe(text) << "\nappended " << describe(textToAppend) << "\nrules "
                     << (customValidator ? rules.dump() : "none"));
        ASSERT_EQ(describe(validator.resultText()), describe(expected));
        std::u16string input = textToAppend;
        if (caret < static_cast<int32_t>(text.size())) {
            input += text.substr(caret < 0 ? 0 : static_cast<size_t>(caret));
        }
        expectTrimmedDifference(validator, input);
        ASSERT_EQ(describe(rebuiltUnitByUnit(validator, text, textToAppend, caret, selectionStart)),
                  describe(expected));
    }
}

TEST(ValidationDifferential, ShortTextsOfEveryKindAndRuleSet) {
    compareOnRandomCases(20240611, 20'000, 40, everyKind);
}

TEST(ValidationDifferential, LongTextsWithManyRepeats) {
    compareOnRandomCases(7, 600, 1'000, kindsThatCount);
}

// One field typed into over and over, as the text-change handling validates it: each text is the
// last result or the last text with an edit somewhere (units typed, deleted or pasted over, at the
// start, the end or anywhere), so that validations resume from saved checkpoints and meet the last
// rebuild's checkpoints again after the edit. Now and then the caret moves to 0 or the text comes
// back unchanged.
template <size_t N>
void compareEditSequences(uint32_t seed, int32_t sequences, int32_t steps, int32_t maxLength,
                          const int32_t (&kinds)[N], std::u16string_view sparseUnits = {}) {
    RandomCases random(seed, maxLength);
    for (int32_t sequence = 0; sequence < sequences; ++sequence) {
        const std::u16string units = sparseUnits.empty() ? random.someUnits() + random.someUnits()
                                                         : std::u16string(sparseUnits);
        const int32_t kind = random.pick(kinds);
        const int32_t lineType = random.pick({0, 1, 2, 2});
        const json rules =
            random.between(0, 2) == 0 ? random.fewCountedRules(units) : random.rules(units);
        const auto customValidator = std::make_shared<const NKBCharacterValidator>(rules);
        NKBTextValidator validator;
        validator.setValidation(kind);
        validator.setLineType(lineType);
        validator.setValidator(customValidator);

        std::u16string text = random.text(units);
        std::u16string edits;
        for (int32_t step = 0; step < steps; ++step) {
            const int32_t caret = random.pick({7, 7, 7, 0});
            const int32_t selectionStart = random.pick({-1, -1, -1, 3, 0});
            validator.validate(u"", text, caret, selectionStart);
            const auto expected = ValidationReference::validate(
                {kind, lineType, customValidator.get()}, u"", text, caret, selectionStart);
            SCOPED_TRACE(testing::Message()
                         << "sequence " << sequence << " step " << step << ": kind " << kind
                         << ", line type " << lineType << ", caret " << caret << ", selection "
                         << selectionStart << "\nedits " << describe(edits) << "\ntext "
                         << describe(text) << "\nrules " << rules.dump());
            ASSERT_EQ(describe(validator.resultText()), describe(expected));
            expectTrimmedDifference(validator, text);

            if (random.between(0, 1) == 0) {
                text = validator.resultText();
            }
            const auto size = static_cast<int32_t>(text.size());
            const int32_t at = random.pick({0, size, size, random.between(0, size)});
            const int32_t removed = random.between(0, 3) == 0 ? random.between(0, size - at) : 0;
            const std::u16string typed =
                random.between(0, 4) == 0 ? std::u16string() : random.text(units).substr(0, 3);
            text.replace(static_cast<size_t>(at), static_cast<size_t>(removed), typed);
            edits += u"|";
            edits += typed;
        }
    }
}

TEST(ValidationDifferential, EditsResumeFromSavedState) {
    compareEditSequences(424242, 300, 25, 400, everyKind);
}

// Texts whose few accepted units lie far apart, so that the units accepted after an edit sit
// behind many checkpoints: an address still growing, a point or a capital far into the text.
TEST(ValidationDifferential, EditsAmongManyRefusedUnits) {
    constexpr int32_t kinds[] = {2, 4, 5, 6, 7, 8};
    compareEditSequences(99, 120, 25, 1'500, kinds, u"xxxxxxxxxxx#######          .@'19");
}

// Names and sentences in texts where surrogate pairs often straddle the checkpoints: the rebuild
// must neither cut a pair nor resume between its halves after an edit completes or breaks one.
TEST(ValidationDifferential, EditsAroundSurrogatePairs) {
    constexpr int32_t kinds[] = {4, 7};
    compareEditSequences(31, 150, 30, 1'200, kinds,
                         u"\xD801\xD801\xD801\xD842\xDC28\xDC00 a-.'\x0301");
}

// A rule set that counts every unit, with a limit far into a long text: edits in the middle take
// the rest of the last result over only while no count can reach the limit. Typing the same unit
// again and again brings its count to the limit; each result must be the one of a validator that
// rebuilds the whole text afresh.
TEST(ValidationDifferential, CountsThatGrowFromEditToEditReachTheLimit) {
    const auto rules = std::make_shared<const NKBCharacterValidator>(json::parse(
        R"({"rules": [{"conditions": [{"conditionOperator": 18, "conditionIntValue2": 1150}],
            "action": 1}]})"));
    std::u16string text;
    for (int32_t i = 0; i < 20'000; ++i) {
        text += static_cast<char16_t>(u'a' + i % 20);
    }
    NKBTextValidator validator;
    validator.setValidation(8);
    validator.setValidator(rules);
    for (int32_t step = 0; step < 200; ++step) {
        SCOPED_TRACE(step);
        validator.validate(u"", text, 7, -1);
        NKBTextValidator fresh;
        fresh.setValidation(8);
        fresh.setValidator(rules);
        fresh.validate(u"", text, 7, -1);
        ASSERT_EQ(validator.resultText(), fresh.resultText());
        text = validator.resultText();
        text.insert(text.size() / 2, 1, u'a');
    }
}

}  // namespace
