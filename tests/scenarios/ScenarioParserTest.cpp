/*
 * Checks ScenarioParser::parseLine, which turns one scenario line into a variant holding a
 * ScenarioCommand, a ScenarioBlankLine or a ScenarioParseError. Table-driven cases cover each
 * command's argument kinds (quoted text as UTF-16, 32-bit integers, plain decimal numbers with
 * range limits, on/off and idiom keywords, the raw rest of the line as configuration), blank and
 * comment lines, string-literal escapes and the wording of error messages. A last test checks that
 * the command-syntax table and syntaxOf agree.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "demo/scenario/ScenarioParser.h"

namespace {

using scenario::CommandKind;
using scenario::ScenarioArgument;
using scenario::ScenarioBlankLine;
using scenario::ScenarioCommand;
using scenario::ScenarioParseError;
using scenario::ScenarioParser;

// Each expected value is written with its exact type (int32_t{1}, 3.0, std::string, u"" text,
// bool), so the comparison also checks which kind of argument the parser produced.
struct CommandCase {
    std::string line;
    CommandKind kind;
    std::vector<ScenarioArgument> arguments;
};

// Surrounding blanks and a trailing CR are ignored, a leading '+' is accepted, "3", ".5" and "+2."
// all read as doubles, phone and pad become 0 and 1, and both int32 limits and a 100000-second
// wait are in range.
TEST(ScenarioParser, ReadsCommandsAndTheirArguments) {
    const std::vector<CommandCase> cases = {
        {"init", CommandKind::Init, {}},
        {"  enable-updates\t", CommandKind::EnableUpdates, {}},
        {"init\r", CommandKind::Init, {}},
        {"show \"a b\" 1 -2 {\"x\": 1}",
         CommandKind::Show,
         {u"a b", int32_t{1}, int32_t{-2}, std::string("{\"x\": 1}")}},
        // The configuration is the raw rest of the line: empty, not JSON, trailing blanks kept.
        {"show \"\" 0 0", CommandKind::Show, {u"", int32_t{0}, int32_t{0}, std::string()}},
        {"show \"\"\t0 0   not json  ",
         CommandKind::Show,
         {u"", int32_t{0}, int32_t{0}, std::string("not json  ")}},
        {"update \"x\" +3 2147483647",
         CommandKind::Update,
         {u"x", int32_t{3}, std::numeric_limits<int32_t>::max()}},
        {"select -2147483648 0",
         CommandKind::Select,
         {std::numeric_limits<int32_t>::min(), int32_t{0}}},
        {"wait 0.25", CommandKind::Wait, {0.25}},
        {"wait 3", CommandKind::Wait, {3.0}},
        {"wait .5", CommandKind::Wait, {0.5}},
        {"wait 0", CommandKind::Wait, {0.0}},
        {"wait 100000", CommandKind::Wait, {100000.0}},
        {"keyboard-delay 0", CommandKind::KeyboardDelay, {0.0}},
        {"keyboard-height 0", CommandKind::KeyboardHeight, {0.0}},
        {"accessory 44.5", CommandKind::Accessory, {44.5}},
        {"screen-scale +2.", CommandKind::ScreenScale, {2.0}},
        {"screen-scale 0.01", CommandKind::ScreenScale, {0.01}},
        {"hw-keyboard on", CommandKind::HardwareKeyboard, {true}},
        {"hw-keyboard off", CommandKind::HardwareKeyboard, {false}},
        {"idiom phone", CommandKind::Idiom, {int32_t{0}}},
        {"idiom pad", CommandKind::Idiom, {int32_t{1}}},
        {"echo \"x\"  ", CommandKind::Echo, {u"x"}},
        {"compose \"\\u304b\"", CommandKind::Compose, {u"\u304b"}},
        {"compose \"\"", CommandKind::Compose, {u""}},
        {"commit", CommandKind::Commit, {}},
        {"composition-callback off", CommandKind::CompositionCallback, {false}},
        {"declare [{\"id\": 1}]", CommandKind::Declare, {std::string("[{\"id\": 1}]")}},
        {"declare", CommandKind::Declare, {std::string()}},
    };
    // ASSERT_NE ends the test before a null command would be dereferenced when a line parses to a
    // blank line or an error.
    for (const CommandCase& test : cases) {
        SCOPED_TRACE(test.line);
        const auto parsed = ScenarioParser::parseLine(test.line);
        const auto* command = std::get_if<ScenarioCommand>(&parsed);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->kind, test.kind);
        EXPECT_EQ(command->arguments, test.arguments);
    }
}

TEST(ScenarioParser, SkipsBlankLinesAndComments) {
    // Whitespace-only lines, a lone CR and lines whose first non-blank character is '#' are all
    // blank, even when the comment holds a valid command.
    for (const std::string line : {"", "   ", "\t", "\r", "# init", "   # wait x"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(std::holds_alternative<ScenarioBlankLine>(ScenarioParser::parseLine(line)));
    }
}

TEST(ScenarioParser, TextIsAJsonStringLiteralInUtf16Units) {
    struct TextCase {
        std::string literal;
        std::u16string text;
    };
    const std::vector<TextCase> cases = {
        {R"("")", u""},
        {R"("a \"q\" \\ \/")", u"a \"q\" \\ /"},
        {R"("\b\f\n\r\t")", u"\b\f\n\r\t"},
        {R"("\u00e9\u00E9")", u"\u00e9\u00e9"},
        {R"("\ud83d\ude00")", u"\U0001F600"},
        // A lone surrogate escape stays one lone unit, in either order.
        {R"("\ud800x")", std::u16string{char16_t{0xD800}, u'x'}},
        {R"("\udc00\ud800")", std::u16string{char16_t{0xDC00}, char16_t{0xD800}}},
        // Raw UTF-8 is decoded.
        {"\"\xC3\xA9\xF0\x9F\x98\x80\"", u"\u00e9\U0001F600"},
        {R"("\u0000")", std::u16string(1, u'\0')},
    };
    for (const TextCase& test : cases) {
        SCOPED_TRACE(test.literal);
        // Each literal is wrapped in an echo command, whose only TEXT argument is read back
        // through text(0).
        const auto parsed = ScenarioParser::parseLine("echo " + test.literal);
        const auto* command = std::get_if<ScenarioCommand>(&parsed);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->text(0), test.text);
    }
}

// Only a piece of each message is matched; messages name the command, the expected argument kind,
// the offending token in quotes and, for missing or out-of-range values, the usage.
TEST(ScenarioParser, MalformedLinesSayWhatIsWrong) {
    struct ErrorCase {
        std::string line;
        std::string message;  // a part of the message
    };
    // 2147483648 is one past the int32 maximum; SECONDS rejects a lone point, two points, nan and
    // exponents (exponents with their own message); a 301-digit wait still reads as a number and
    // fails the 100000-second limit, while 401 digits are refused as too many.
    const std::vector<ErrorCase> cases = {
        {"frobnicate", "unknown command \"frobnicate\""},
        {"Init", "unknown command \"Init\""},
        {"select 1", "select: missing INT (usage: select INT INT)"},
        {"select 1 x", "expected INT, found \"x\""},
        {"select 2147483648 0", "expected INT, found \"2147483648\""},
        {"select -2147483649 0", "expected INT"},
        {"select 1.5 2", "expected INT"},
        {"select - 2", "expected INT"},
        {"wait", "wait: missing SECONDS (a number, 0 or more) (usage: wait SECONDS)"},
        {"wait abc", "expected SECONDS (a number, 0 or more), found \"abc\""},
        {"wait .", "expected SECONDS"},
        {"wait 1.2.3", "expected SECONDS"},
        {"wait nan", "expected SECONDS"},
        {"wait e3", "expected SECONDS"},
        {"wait 1e", "expected SECONDS"},
        // No device has such values, and playing them would make no sense.
        {"wait 1e3", "wait: \"1e3\" has an exponent: write the number in plain digits"},
        {"keyboard-height 2.5E-1", "\"2.5E-1\" has an exponent"},
        {"wait -1", "wait: \"-1\": a time cannot be negative (usage: wait SECONDS)"},
        {"keyboard-delay -0.5", "a time cannot be negative"},
        {"keyboard-height -291", "keyboard-height: \"-291\": a height cannot be negative"},
        {"accessory -1", "a height cannot be negative"},
        {"screen-scale -3", "screen-scale: \"-3\": the scale must be above 0"},
        {"screen-scale 0", "the scale must be above 0"},
        {"screen-scale -0", "the scale must be above 0"},
        {"wait 100000.001",
         "wait: \"100000.001\": too long to play: the longest wait is 100000 seconds"},
        {"wait 1" + std::string(300, '0'), "too long to play"},
        {"keyboard-height 1" + std::string(400, '0'), "too many digits"},
        {"wait 1" + std::string(400, '0'), "too many digits"},
        {"init now", "unexpected \"now\""},
        {"update \"a\" 1 2 3", "unexpected \"3\""},
        {"hw-keyboard maybe", "expected on or off"},
        {"idiom watch", "expected phone or pad"},
        {"echo hello", "expected TEXT"},
        {"echo", "missing TEXT"},
        {"echo \"abc", "no closing quote"},
        {"echo \"abc\\", "no closing quote"},
        {"echo \"a\\qb\"", "unknown escape \\q"},
        {"echo \"\\u12\"", "four hex digits"},
        {"echo \"\\u12g4\"", "four hex digits"},
        {"echo \"a\"b", "blank after TEXT's closing quote"},
        {"echo \"\xFF\"", "not valid UTF-8"},
        {"echo \"\xED\xA0\x80\"", "not valid UTF-8"},
        {"echo \"a\tb\"", "control character"},
        {"show \"\" 0", "missing INT"},
    };
    for (const ErrorCase& test : cases) {
        SCOPED_TRACE(test.line);
        const auto parsed = ScenarioParser::parseLine(test.line);
        const auto* error = std::get_if<ScenarioParseError>(&parsed);
        ASSERT_NE(error, nullptr);
        // The whole message is printed on failure so a reworded message can be compared with the
        // expected piece.
        EXPECT_NE(error->message.find(test.message), std::string::npos) << error->message;
    }
}

// The address check fails if two entries share a kind, since syntaxOf can return only one of them;
// every entry must also carry help text.
TEST(ScenarioParser, EveryCommandHasOneSyntax) {
    for (const auto& syntax : scenario::commandSyntaxes()) {
        SCOPED_TRACE(std::string(syntax.name));
        EXPECT_EQ(&scenario::syntaxOf(syntax.kind), &syntax);
        EXPECT_FALSE(syntax.help.empty());
    }
}

}  // namespace
