#include "demo/engine/InteractiveSession.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "demo/scenario/ScenarioParser.h"
#include "platform/Application.h"

namespace {

constexpr std::string_view prompt = "nkb> ";

std::string_view trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

InteractiveSession::InteractiveSession(platform::Application& application, int inputFd,
                                       std::ostream& out, std::ostream& errors, bool terminal,
                                       scenario::ScenarioOptions options)
    : application_(application),
      out_(out),
      errors_(errors),
      terminal_(terminal),
      runner_(
          application, [this](const std::string& line) { writeTranscriptLine(line); }, options) {
    if (terminal_) {
        out_ << "Native keyboard bridge, interactive. Type 'help' for the commands, 'quit' to "
                "end.\n";
        showPrompt();
    }
    // Each line goes to the main queue, where it is handled between the bridge's own tasks.
    reader_ = std::make_unique<LineReader>(inputFd, [this](std::optional<std::string> line) {
        application_.mainQueue().post([this, line = std::move(line)] { receive(line); });
    });
}

InteractiveSession::~InteractiveSession() {
    reader_.reset();
}

void InteractiveSession::receive(std::optional<std::string> line) {
    // The person pressed return: the prompt's line is behind the cursor now.
    promptShown_ = false;
    pending_.push_back(std::move(line));
    drain();
}

void InteractiveSession::drain() {
    while (!ended_ && !waiting_ && !pending_.empty()) {
        const std::optional<std::string> line = std::move(pending_.front());
        pending_.pop_front();
        if (!line) {
            end();
            return;
        }
        handle(*line);
    }
    if (!ended_ && !waiting_ && pending_.empty()) {
        showPrompt();
    }
}

void InteractiveSession::handle(const std::string& line) {
    const std::string_view command = trim(line);
    if (command == "quit" || command == "exit") {
        end();
        return;
    }
    if (command == "help") {
        out_ << help() << std::flush;
        return;
    }
    const scenario::ScenarioLine parsed = scenario::ScenarioParser::parseLine(line);
    if (const auto* error = std::get_if<scenario::ScenarioParseError>(&parsed)) {
        errors_ << "error: " << error->message;
        if (error->message.starts_with("unknown command")) {
            errors_ << " ('help' lists the commands)";
        }
        errors_ << std::endl;
        return;
    }
    const auto* parsedCommand = std::get_if<scenario::ScenarioCommand>(&parsed);
    if (parsedCommand == nullptr) {
        return;
    }
    if (parsedCommand->kind == scenario::CommandKind::Wait) {
        // The real clock passes by itself; what waits is the next command.
        waiting_ = true;
        const double seconds = std::max(parsedCommand->number(0), 0.0);
        application_.mainQueue().post(
            [this] {
                waiting_ = false;
                drain();
            },
            static_cast<int64_t>(std::min(seconds, 1e9) * 1e9));
        return;
    }
    runner_.execute(*parsedCommand);
}

void InteractiveSession::end() {
    ended_ = true;
    if (promptShown_) {
        out_ << "\n";
        promptShown_ = false;
    }
    out_ << std::flush;
    application_.mainQueue().stop();
}

void InteractiveSession::writeTranscriptLine(const std::string& line) {
    if (promptShown_) {
        // Back to the start of the prompt's line and clear it, so that the prompt stays last.
        out_ << "\r\033[K";
    }
    out_ << line << "\n";
    if (promptShown_) {
        out_ << prompt;
    }
    out_ << std::flush;
}

void InteractiveSession::showPrompt() {
    if (terminal_ && !promptShown_) {
        out_ << prompt << std::flush;
        promptShown_ = true;
    }
}

std::string InteractiveSession::help() {
    using scenario::CommandGroup;
    const struct {
        CommandGroup group;
        const char* title;
    } groups[] = {
        {CommandGroup::Engine, "The game, calling the bridge"},
        {CommandGroup::User, "The user, on the field that has the keyboard"},
        {CommandGroup::Device, "The phone"},
        {CommandGroup::Inspection, "Looking at the bridge"},
    };
    std::string text =
        "Commands, one per line, as in a scenario file. TEXT is a JSON string literal\n"
        "(\"abc\", \"a\\nb\", \"\\u00e9\"), INT a whole number, CONFIG the rest of the line: the\n"
        "field's configuration as JSON, e.g. {\"characterValidation\": 1, \"characterLimit\": "
        "4}.\n";
    for (const auto& group : groups) {
        text += std::string("\n") + group.title + ":\n";
        for (const scenario::CommandSyntax& syntax : scenario::commandSyntaxes()) {
            if (syntax.group != group.group) {
                continue;
            }
            std::string usage = std::string(syntax.name);
            if (!syntax.argumentNames.empty()) {
                usage += " " + std::string(syntax.argumentNames);
            }
            char row[160];
            std::snprintf(row, sizeof row, "  %-26s %s\n", usage.c_str(),
                          std::string(syntax.help).c_str());
            text += row;
        }
    }
    text +=
        "\nThis session:\n"
        "  help                       this list\n"
        "  quit                       end the session (so does the end of input, Ctrl-D)\n"
        "\n"
        "The clock runs by itself: the bridge updates every 0.1 s and the keyboard takes\n"
        "0.25 s to come and go, and their reports appear as they happen. 'wait SECONDS' holds\n"
        "back the commands after it for that long. Times are seconds since the session began.\n"
        "\n"
        "Try:\n"
        "  init\n"
        "  enable-updates\n"
        "  show \"\" 0 0 {\"characterValidation\": 1}\n"
        "  type \"12a\"\n"
        "  return\n"
        "  hide\n";
    return text;
}
