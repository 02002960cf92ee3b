/*
 * Runs the interactive command loop on the application's main queue. Lines come from a reader
 * thread, are posted to the main queue and queued in pending_; drain handles them in order until a
 * wait holds them back or the session ends, and end stops the main queue. Commands other than
 * help, quit and exit are parsed as scenario lines and given to the runner, whose transcript goes
 * through write, above the edited line at a terminal.
 */
#include "demo/engine/InteractiveSession.h"

#include <ostream>

#include "demo/scenario/ScenarioParser.h"
#include "platform/Application.h"

namespace {

constexpr std::string_view prompt = "nkb> ";

// Strips spaces, tabs and carriage returns from both ends, e.g. " quit\r" gives "quit"; a line of
// only those characters gives an empty view.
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
          application, [this](const std::string& line) { write(out_, line + "\n"); }, options) {
    // Each line goes to the main queue, where it is handled between the bridge's own tasks.
    auto deliver = [this](std::optional<std::string> line) {
        // This lambda runs on the reader's thread; posting moves the line to the main queue, so
        // receive and pending_ are used from there.
        application_.mainQueue().post([this, line = std::move(line)] { receive(line); });
    };
    if (terminal_) {
        out_ << "Native keyboard bridge, interactive. Type 'help' for the commands, 'quit' to "
                "end.\n"
             << std::flush;
        editor_ = std::make_unique<LineEditor>(inputFd, std::string(prompt), std::move(deliver));
    } else {
        reader_ = std::make_unique<LineReader>(inputFd, std::move(deliver));
    }
}

// Stops whichever reader was made, before the other members go, so no more lines are delivered
// into a session being destroyed.
InteractiveSession::~InteractiveSession() {
    reader_.reset();
    editor_.reset();
}

void InteractiveSession::receive(std::optional<std::string> line) {
    pending_.push_back(std::move(line));
    drain();
}

void InteractiveSession::drain() {
    // A pending wait or an ended session leaves the rest queued; the wait's delayed task calls
    // drain again.
    while (!ended_ && !waiting_ && !pending_.empty()) {
        const std::optional<std::string> line = std::move(pending_.front());
        pending_.pop_front();
        // An empty optional is the end of input and ends the session as quit does.
        if (!line) {
            end();
            return;
        }
        handle(*line);
    }
}

void InteractiveSession::handle(const std::string& line) {
    // Only the trimmed text is compared with quit, exit and help; the parser gets the line as it
    // arrived.
    const std::string_view command = trim(line);
    if (command == "quit" || command == "exit") {
        end();
        return;
    }
    if (command == "help") {
        write(out_, help());
        return;
    }
    const scenario::ScenarioLine parsed = scenario::ScenarioParser::parseLine(line);
    if (const auto* error = std::get_if<scenario::ScenarioParseError>(&parsed)) {
        std::string message = "error: " + error->message;
        if (error->message.starts_with("unknown command")) {
            message += " ('help' lists the commands)";
        }
        write(errors_, message + "\n");
        return;
    }
    const auto* parsedCommand = std::get_if<scenario::ScenarioCommand>(&parsed);
    // A parse result that is neither an error nor a command leaves nothing to run or print.
    if (parsedCommand == nullptr) {
        return;
    }
    // The line is announced before the command runs, so a wait shows in the transcript even though
    // the runner never executes it.
    runner_.announce(line);
    if (parsedCommand->kind == scenario::CommandKind::Wait) {
        // The real clock passes by itself; what waits is the next command.
        waiting_ = true;
        // Holds back later lines for number(0) seconds, multiplied by 1e9 (0.25 gives 250000000);
        // the delayed task clears waiting_ and resumes draining.
        application_.mainQueue().post(
            [this] {
                waiting_ = false;
                drain();
            },
            static_cast<int64_t>(parsedCommand->number(0) * 1e9));
        return;
    }
    runner_.execute(*parsedCommand);
}

void InteractiveSession::end() {
    ended_ = true;
    out_ << std::flush;
    // Lines still in pending_ are never handled once ended_ is set.
    application_.mainQueue().stop();
}

// Without an editor each text is flushed at once, so lines appear as they happen.
void InteractiveSession::write(std::ostream& stream, std::string_view text) {
    if (editor_) {
        editor_->write(stream, text);
    } else {
        stream << text << std::flush;
    }
}

std::string InteractiveSession::help() {
    return scenario::commandReference() +
           "\nThis session:\n"
           "  help                       this list\n"
           "  quit, exit                 end the session (so does the end of input, Ctrl-D)\n"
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
}
