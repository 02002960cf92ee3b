#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "demo/scenario/ScenarioCommand.h"
#include "demo/scenario/Transcript.h"
#include "platform/sim/SimulatedUser.h"

namespace platform {
class Application;
class TextInput;
}  // namespace platform

namespace scenario {

// How a scenario run ended.
enum ScenarioStatus : int {
    ScenarioCompleted = 0,   // the file was read to the end
    ScenarioUnreadable = 1,  // the file could not be read
    ScenarioMalformed = 2,   // a line could not be parsed; the run stopped there
};

struct ScenarioOptions {
    // Write the text of secure fields as it is instead of masking it.
    bool revealSecure = false;
    // Write each command, marked "> ", before the lines it causes, and text as UTF-8 for people
    // (Transcript::Style::Readable).
    bool echoCommands = false;
};

// Plays scenario commands against the bridge's public C ABI and the platform stand-in, and
// writes what the bridge reports into a transcript: one line per callback, platform log line and
// inspection, each stamped with the main queue's time.
//
// The runner works on the given application, on the main thread. While it lives it is the
// active runner, which the bridge's callbacks report to, and it takes the application's log
// over (its lines go into the transcript instead of standard error). One runner at a time.
//
// Text the bridge reports while its current input has secure entry on, and the `view` text of
// such an input, is written as one '*' per UTF-16 unit unless revealSecure is set.
class ScenarioRunner {
  public:
    // Transcript times count from 0 on the virtual clock, and from now on the real clock.
    // Throws std::logic_error when another runner is active.
    ScenarioRunner(platform::Application& application, Transcript::Sink sink,
                   ScenarioOptions options = {});
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;
    // Gives the log back (echo to standard error on again) and stops being the active runner.
    ~ScenarioRunner();

    // Plays the scenario file at `path`; "-" plays standard input (named "<stdin>" in errors).
    // Unreadable: one line on `errors`, ScenarioUnreadable. Otherwise as play().
    ScenarioStatus playFile(const std::string& path, std::ostream& errors);

    // Plays the scenario read from `input` line by line, each line as soon as it is read. A
    // line that does not parse writes "NAME:LINE: message" on `errors` and ends the run with
    // ScenarioMalformed; the commands before it have been played.
    ScenarioStatus play(std::istream& input, std::string_view name, std::ostream& errors);

    // With echoCommands: writes the command line as written, "> " and the line without the
    // blanks around it. Otherwise nothing.
    void announce(std::string_view line);

    // Carries out one command at the application's current time. `wait` runs the main queue
    // on the virtual clock; on the real clock it does nothing, since the queue runs by itself.
    // User commands with no focused input do nothing.
    void execute(const ScenarioCommand& command);

    const Transcript& transcript() const { return transcript_; }

  private:
    // The nine callbacks given to NKBInitialize. C callbacks carry no context, so each one looks
    // up the active runner; with none (a bridge that outlived its runner) it does nothing.
    static void onTextEditUpdate(char* text, int32_t start, int32_t end);
    static void onKeyboardShow();
    static void onKeyboardHide();
    static void onKeyboardDone();
    static void onKeyboardNext();
    static void onKeyboardCancel();
    static void onKeyboardDelete(int32_t key);
    static void onKeyboardHeightChanged(uint64_t height);
    static void onHardwareKeyboardChanged(int32_t connected);
    // The composition callback, which init registers as well.
    static void onComposition(int32_t start, int32_t end);
    // The field-tapped callback, which init registers as well.
    static void onFieldTapped(int32_t fieldId);
    // The field callbacks (C ABI version 4), which init registers as well: they take the reports
    // made in a field over from the nine and end each line with " field=N" when the field's show
    // named it, so that a transcript without field ids reads as before.
    static void setFieldCallbacks(bool composition);
    static void onFieldTextEditUpdate(int32_t fieldId, char* text, int32_t start, int32_t end);
    static void onFieldComposition(int32_t fieldId, int32_t start, int32_t end);
    static void onFieldKeyboardDone(int32_t fieldId);
    static void onFieldKeyboardCancel(int32_t fieldId);
    static void onFieldKeyboardDelete(int32_t fieldId, int32_t key);
    static std::string inField(std::string body, int32_t fieldId);
    static void report(std::string_view body);

    // The bridge's current input, or null before init.
    static platform::TextInput* currentInput();

    // The text quoted for the transcript, masked when the input is secure.
    std::string quoteFieldText(std::u16string_view text, const platform::TextInput* input) const;

    void setAccessoryHeight(double points);
    void writeView() const;
    void writeState() const;

    // The runner the callbacks report to: the one that lives, if any. Main thread only.
    static ScenarioRunner* active_;

    platform::Application& application_;
    platform::sim::SimulatedUser user_;
    ScenarioOptions options_;
    Transcript transcript_;
};

}  // namespace scenario
