/*
 * Turns one line of the scenario language into a ScenarioLine: a blank line, a command with typed
 * arguments, or an error message. parseLine skips blanks, takes the command word and finds its
 * CommandSyntax. It then reads each ArgumentKind in order: parseInt for Int, parseNumber checked
 * by outOfRange for the four number kinds, parseText for Text, a fixed word for OnOff and Idiom,
 * and the raw remainder for Config. Every argument error goes through one local lambda that
 * appends the command's usage. The helpers keep no state; takeWord and parseText move the caller's
 * view past what they consumed.
 */
#include "demo/scenario/ScenarioParser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "demo/scenario/Utf8Codec.h"
#include "platform/Device.h"

namespace scenario {

namespace {

// Only space and tab separate words; any other whitespace character is read as part of a word.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view skipBlanks(std::string_view text) {
    size_t index = 0;
    while (index < text.size() && isBlank(text[index])) {
        ++index;
    }
    return text.substr(index);
}

// The word that starts `text`, up to the next blank; `text` moves past it.
std::string_view takeWord(std::string_view& text) {
    // When no blank follows, the whole view is the word and `text` is left empty.
    size_t length = 0;
    while (length < text.size() && !isBlank(text[length])) {
        ++length;
    }
    const std::string_view word = text.substr(0, length);
    text.remove_prefix(length);
    return word;
}

// The wording used in "missing ..." and "expected ..., found ..." errors. Seconds and Wait share
// one name because both read a non-negative number of seconds; Wait only adds an upper limit in
// outOfRange.
std::string_view kindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::Int:
            return "INT";
        case ArgumentKind::Scale:
            return "SCALE (a number above 0)";
        case ArgumentKind::Points:
            return "POINTS (a number, 0 or more)";
        case ArgumentKind::Seconds:
        case ArgumentKind::Wait:
            return "SECONDS (a number, 0 or more)";
        case ArgumentKind::Text:
            return "TEXT (a JSON string literal)";
        case ArgumentKind::Config:
            return "CONFIG";
        case ArgumentKind::OnOff:
            return "on or off";
        case ArgumentKind::Idiom:
            return "phone or pad";
    }
    return "";
}

// Accepts an optional sign and decimal digits only, with no blanks or fraction, and fits the
// result in int32_t. The magnitude may reach max+1 so that the most negative value parses:
// "-2147483648" accumulates 2147483648, is negated and kept, while "2147483648" stays positive,
// exceeds max and is refused. A lone sign is refused by the empty check.
std::optional<int32_t> parseInt(std::string_view word) {
    std::string_view digits = word;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (const char c : digits) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Checked after every digit, so a long run of digits cannot overflow the 64-bit
        // accumulator.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// Digits with an optional sign and an optional fraction: "3", "-0.25", "+2.", ".5".
std::optional<double> parseNumber(std::string_view word) {
    std::string_view number = word;
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
    }
    // Only the character check below uses the view without the minus. from_chars gets `number`
    // with its minus, since it accepts a leading '-' but not a leading '+'.
    std::string_view unsigned_ = number;
    if (!unsigned_.empty() && unsigned_.front() == '-') {
        unsigned_.remove_prefix(1);
    }
    size_t digits = 0;
    size_t dots = 0;
    // Letters, e and E included, end the parse here, so an exponent never reaches from_chars;
    // hasExponent then chooses the message.
    for (const char c : unsigned_) {
        if (isDigit(c)) {
            ++digits;
        } else if (c == '.') {
            ++dots;
        } else {
            return std::nullopt;
        }
    }
    // A lone "." or "-" has no digit, and "1.2.3" has two dots.
    if (digits == 0 || dots > 1) {
        return std::nullopt;
    }
    double value = 0;
    // The fixed format keeps from_chars from reading an exponent; the end check below refuses
    // anything it did not consume.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too many digits for a double: as large (or as small) as a double gets, so that the
        // range checks refuse it for what it is.
        return std::strtod(std::string(number).c_str(), nullptr);
    }
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

// Digits with an optional sign and fraction, then e or E and a signed exponent: "1e3", "2.5E-1".
bool hasExponent(std::string_view word) {
    // Only consulted after parseNumber has refused a word, to say why. The part before the first e
    // or E must be a plain number, and the part after it a signed run of digits. For "2.5E-1" the
    // part "2.5" parses and "-1" becomes "1"; for "1e" the exponent is empty and the generic error
    // applies.
    const size_t e = word.find_first_of("eE");
    if (e == std::string_view::npos || !parseNumber(word.substr(0, e))) {
        return false;
    }
    std::string_view exponent = word.substr(e + 1);
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
        exponent.remove_prefix(1);
    }
    return !exponent.empty() && exponent.find_first_not_of("0123456789") == std::string_view::npos;
}

// Why `value` is out of the kind's range, or nothing when it is in it.
std::optional<std::string> outOfRange(ArgumentKind kind, double value) {
    // Checked first and for every kind, so an infinity from the strtod fallback is reported as too
    // many digits and not as a range problem.
    if (!std::isfinite(value)) {
        return "too many digits";
    }
    if (kind == ArgumentKind::Scale) {
        return value > 0 ? std::nullopt : std::optional<std::string>("the scale must be above 0");
    }
    // Points, Seconds and Wait all refuse negatives; only the message differs.
    if (value < 0) {
        return kind == ArgumentKind::Points ? "a height cannot be negative"
                                            : "a time cannot be negative";
    }
    // Wait alone has an upper bound; %g prints maxWaitSeconds in its shortest form, without
    // trailing zeros.
    if (kind == ArgumentKind::Wait && value > maxWaitSeconds) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", maxWaitSeconds);
        return std::string("too long to play: the longest wait is ") + limit + " seconds";
    }
    return std::nullopt;
}

std::optional<uint32_t> hexValue(char c) {
    if (isDigit(c)) {
        return static_cast<uint32_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<uint32_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<uint32_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

// Wraps a word in double quotes for error messages, without escaping anything inside it.
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

// Walks `input` from just past the opening quote and builds UTF-16 units. `input` is moved only on
// success, when the closing quote is reached; on any error it keeps its start.
std::variant<std::u16string, ScenarioParseError> ScenarioParser::parseText(
    std::string_view& input) {
    if (input.empty() || input.front() != '"') {
        return ScenarioParseError{"expected TEXT (a JSON string literal in double quotes)"};
    }
    std::u16string text;
    size_t index = 1;
    while (index < input.size()) {
        const char c = input[index];
        if (c == '"') {
            input.remove_prefix(index + 1);
            return text;
        }
        // The cast to unsigned char keeps bytes at 0x80 and above, which are negative as a signed
        // char, out of this check; they go on to UTF-8 decoding.
        if (static_cast<unsigned char>(c) < 0x20) {
            return ScenarioParseError{"control character in TEXT: write it as an escape"};
        }
        if (c != '\\') {
            // Reads one UTF-8 sequence that starts at `index` and moves `index` past it, which is
            // why the loop continues without an increment.
            const auto codePoint = Utf8Codec::decodeCodePoint(input, index);
            if (!codePoint) {
                return ScenarioParseError{"TEXT is not valid UTF-8"};
            }
            Utf8Codec::appendUtf16(text, *codePoint);
            continue;
        }
        // A backslash as the last character leaves the loop, so the line ends in the "no closing
        // quote" error.
        if (index + 1 >= input.size()) {
            break;
        }
        const char escape = input[index + 1];
        index += 2;
        switch (escape) {
            case '"':
            case '\\':
            case '/':
                text.push_back(static_cast<char16_t>(escape));
                break;
            case 'b':
                text.push_back(u'\b');
                break;
            case 'f':
                text.push_back(u'\f');
                break;
            case 'n':
                text.push_back(u'\n');
                break;
            case 'r':
                text.push_back(u'\r');
                break;
            case 't':
                text.push_back(u'\t');
                break;
            case 'u': {
                uint32_t unit = 0;
                for (size_t digit = 0; digit < 4; ++digit) {
                    // The bounds check gives a line that ends inside the four digits the same
                    // error as a non-hex digit.
                    const auto value = index + digit < input.size() ? hexValue(input[index + digit])
                                                                    : std::nullopt;
                    if (!value) {
                        return ScenarioParseError{"\\u in TEXT needs four hex digits"};
                    }
                    unit = unit * 16 + *value;
                }
                index += 4;
                text.push_back(static_cast<char16_t>(unit));
                break;
            }
            default:
                return ScenarioParseError{"unknown escape \\" + std::string(1, escape) +
                                          " in TEXT"};
        }
    }
    // Reached when the line ends before a closing quote.
    return ScenarioParseError{"TEXT has no closing quote"};
}

// '#' starts a comment only as the first non-blank character. After a command word it is read as
// an argument like any other.
ScenarioLine ScenarioParser::parseLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    std::string_view rest = skipBlanks(line);
    if (rest.empty() || rest.front() == '#') {
        return ScenarioBlankLine{};
    }
    const std::string_view name = takeWord(rest);
    const CommandSyntax* syntax = nullptr;
    // The whole list is scanned, so if two syntaxes share a name, the later one is used.
    for (const CommandSyntax& candidate : commandSyntaxes()) {
        if (candidate.name == name) {
            syntax = &candidate;
        }
    }
    if (syntax == nullptr) {
        return ScenarioParseError{"unknown command " + quoted(name)};
    }
    // Every argument error is prefixed with the command name and followed by its usage, for
    // example "wait: missing SECONDS (a number, 0 or more) (usage: wait SECONDS)" when the
    // syntax's argument names read "SECONDS".
    const auto failure = [syntax](std::string message) {
        std::string usage(syntax->name);
        if (!syntax->argumentNames.empty()) {
            usage += " " + std::string(syntax->argumentNames);
        }
        return ScenarioParseError{std::string(syntax->name) + ": " + message + " (usage: " + usage +
                                  ")"};
    };

    ScenarioCommand command{syntax->kind, {}};
    for (const ArgumentKind kind : syntax->arguments) {
        rest = skipBlanks(rest);
        // Config takes the remainder, inner blanks included and possibly empty, so it ends the
        // argument list and the missing-argument check below never applies to it.
        if (kind == ArgumentKind::Config) {
            command.arguments.emplace_back(std::string(rest));
            rest = {};
            break;
        }
        if (rest.empty()) {
            return failure("missing " + std::string(kindName(kind)));
        }
        // Text is not a blank-delimited word. parseText reads up to the closing quote, so the
        // quotes may enclose blanks, and it advances `rest` itself.
        if (kind == ArgumentKind::Text) {
            auto text = parseText(rest);
            if (const auto* error = std::get_if<ScenarioParseError>(&text)) {
                return failure(error->message);
            }
            // Refuses a second token that touches the quote, as in "a"b.
            if (!rest.empty() && !isBlank(rest.front())) {
                return failure("expected a blank after TEXT's closing quote");
            }
            command.arguments.emplace_back(std::move(std::get<std::u16string>(text)));
            continue;
        }
        // Every other kind is a single blank-delimited word.
        const std::string_view word = takeWord(rest);
        const auto expected = [&] {
            return failure("expected " + std::string(kindName(kind)) + ", found " + quoted(word));
        };
        switch (kind) {
            case ArgumentKind::Int:
                if (const auto value = parseInt(word)) {
                    command.arguments.emplace_back(*value);
                } else {
                    return expected();
                }
                break;
            case ArgumentKind::Scale:
            case ArgumentKind::Points:
            case ArgumentKind::Seconds:
            case ArgumentKind::Wait: {
                const auto value = parseNumber(word);
                if (!value) {
                    // The exponent check only chooses a clearer message; such words are refused
                    // either way.
                    return hasExponent(word) ? failure(quoted(word) +
                                                       " has an exponent: write the number "
                                                       "in plain digits")
                                             : expected();
                }
                // A well-formed number can still fail its kind's range, for example a scale of 0
                // or a negative height.
                if (const auto problem = outOfRange(kind, *value)) {
                    return failure(quoted(word) + ": " + *problem);
                }
                command.arguments.emplace_back(*value);
                break;
            }
            case ArgumentKind::OnOff:
                if (word != "on" && word != "off") {
                    return expected();
                }
                command.arguments.emplace_back(word == "on");
                break;
            case ArgumentKind::Idiom:
                if (word != "phone" && word != "pad") {
                    return expected();
                }
                // Stored as the platform's idiom constant in an int32_t argument, which execute
                // reads back with integer().
                command.arguments.emplace_back(static_cast<int32_t>(
                    word == "pad" ? platform::IdiomPad : platform::IdiomPhone));
                break;
            // Both are handled before the switch; they are listed so that the switch names every
            // kind.
            case ArgumentKind::Text:
            case ArgumentKind::Config:
                break;
        }
    }
    // Anything but blanks after the last argument is an error, so extra arguments are never
    // silently dropped.
    rest = skipBlanks(rest);
    if (!rest.empty()) {
        return failure("unexpected " + quoted(rest) + " after the arguments");
    }
    return command;
}

}  // namespace scenario
