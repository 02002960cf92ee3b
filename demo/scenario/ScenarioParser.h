#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "demo/scenario/ScenarioCommand.h"

namespace scenario {

// Why a line could not be parsed, in words for the person who wrote it.
struct ScenarioParseError {
    std::string message;
};

// A line that holds no command: blank, or a comment.
struct ScenarioBlankLine {};

using ScenarioLine = std::variant<ScenarioBlankLine, ScenarioCommand, ScenarioParseError>;

// Reads the scenario language one line at a time.
//
// A line is a command name and its arguments, separated by spaces or tabs. Blank lines and
// lines whose first non-blank character is '#' hold no command. A carriage return at the end
// of the line is ignored (files written with CRLF line ends).
class ScenarioParser {
  public:
    // Parses one line (without its line feed). Unknown commands, missing or malformed
    // arguments and anything left after the last argument are errors; a Config argument takes
    // the rest of the line after the blanks that separate it, byte for byte, and may be empty.
    static ScenarioLine parseLine(std::string_view line);

    // Parses a JSON string literal that starts `input`: the text between the quotes, with the
    // escapes \" \\ \/ \b \f \n \r \t and \uXXXX (each escape one UTF-16 unit, so a lone
    // surrogate stays a lone unit). Other characters are UTF-8 and must be well-formed; control
    // characters must be escaped. On success `input` is moved past the closing quote; on failure
    // the error says why.
    static std::variant<std::u16string, ScenarioParseError> parseText(std::string_view& input);
};

}  // namespace scenario
