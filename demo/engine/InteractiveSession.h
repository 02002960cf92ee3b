#pragma once

#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "demo/engine/LineEditor.h"
#include "demo/engine/LineReader.h"
#include "demo/scenario/ScenarioRunner.h"

namespace platform {
class Application;
}

// An interactive session: the scenario commands typed one line at a time, carried out as they
// arrive while the application's main queue keeps running, so that the bridge's update and the
// keyboard's animations go on between inputs and their transcript lines appear as they happen.
//
// Besides the scenario commands it knows `help`, and `quit` or `exit`. `wait SECONDS` holds back
// the commands after it for that long; the clock does not stop meanwhile. The session ends with
// `quit`, `exit` or at the end of input: it then stops the main queue.
//
// On a terminal the line is edited (arrows, history) after a prompt that stays below the
// transcript lines; otherwise lines are read as they come and only transcript lines (and errors)
// are written.
class InteractiveSession {
  public:
    // Reads commands from `inputFd` (a thread of its own does the reading) and writes the
    // transcript, prompt and help to `out` and the errors to `errors`. `terminal`: whether a
    // person types at a terminal (banner, prompt and line editing).
    InteractiveSession(platform::Application& application, int inputFd, std::ostream& out,
                       std::ostream& errors, bool terminal, scenario::ScenarioOptions options);
    InteractiveSession(const InteractiveSession&) = delete;
    InteractiveSession& operator=(const InteractiveSession&) = delete;
    // Stops reading. Main thread, while the application lives.
    ~InteractiveSession();

    // The help text: every command by group, what the arguments look like, an example.
    static std::string help();

  private:
    void receive(std::optional<std::string> line);
    void drain();
    void handle(const std::string& line);
    void end();
    // Writes whole lines, above the line being edited at a terminal.
    void write(std::ostream& stream, std::string_view text);

    platform::Application& application_;
    std::ostream& out_;
    std::ostream& errors_;
    const bool terminal_;
    scenario::ScenarioRunner runner_;
    // Lines received and not yet handled; none stands for the end of input.
    std::deque<std::optional<std::string>> pending_;
    bool waiting_ = false;
    bool ended_ = false;
    // Last, so that they stop before the rest goes: the editor at a terminal, the reader
    // otherwise.
    std::unique_ptr<LineEditor> editor_;
    std::unique_ptr<LineReader> reader_;
};
