/*
 * Plays scenario lines against the keyboard bridge's C functions and writes each reaction into the
 * Transcript. play reads a stream line by line and hands each line to ScenarioParser; it echoes
 * each command through announce and carries it out in execute. A command calls an NKB function,
 * drives the SimulatedUser, changes the simulated device, or writes an inspection line. The bridge
 * calls back into static functions that reach the transcript through active_, which the
 * constructor sets and the destructor clears, and the constructor also sends the application's log
 * into the transcript. Field callbacks add a field id to the same report lines, and text of secure
 * inputs is masked unless revealSecure is set.
 */
#include "demo/scenario/ScenarioRunner.h"

#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>
#include <stdexcept>

#include <nkb/nkb.h>
#include <nkb/nkb_inspect.h>

#include "demo/scenario/ScenarioParser.h"
#include "demo/scenario/Utf8Codec.h"
#include "platform/Application.h"
#include "platform/TextInput.h"

namespace scenario {

// The engine's callbacks are plain C functions without a context argument, so the only way
// from a callback to the transcript is this one process-wide pointer, set while a runner lives.
ScenarioRunner* ScenarioRunner::active_ = nullptr;

namespace {

// Maps the bridge's inspected keyboard state to the word used in "state" lines; a value outside
// the five known states reads "None".
std::string_view stateName(int32_t state) {
    switch (state) {
        case NKB_STATE_HIDDEN:
            return "Hidden";
        case NKB_STATE_PENDING_SHOW:
            return "PendingShow";
        case NKB_STATE_VISIBLE:
            return "Visible";
        case NKB_STATE_PENDING_HIDE:
            return "PendingHide";
        case NKB_STATE_PENDING_RESHOW:
            return "PendingReshow";
        default:
            return "None";
    }
}

}  // namespace

// echoCommands also switches the transcript to its readable style.
ScenarioRunner::ScenarioRunner(platform::Application& application, Transcript::Sink sink,
                               ScenarioOptions options)
    : application_(application),
      user_(application),
      options_(options),
      transcript_(std::move(sink), application.mainQueue(),
                  application.mainQueue().clockKind() == platform::MainQueue::ClockKind::Virtual
                      ? 0
                      : application.mainQueue().now(),
                  options.echoCommands ? Transcript::Style::Readable : Transcript::Style::Exact) {
    // The check runs after the members are built. If it throws, the destructor body does not run,
    // so the runner already active keeps its place in active_.
    if (active_ != nullptr) {
        throw std::logic_error("a scenario runner is active already");
    }
    active_ = this;
    platform::Log& log = application_.log();
    // While the runner lives, log lines go only to the transcript, each quoted as text after
    // "log".
    log.setEchoToStandardError(false);
    log.setListener([this](const std::string& message) {
        transcript_.write("log " + transcript_.quoteText(Utf8Codec::decodeLenient(message)));
    });
}

// The listener captures this runner, so it is cleared before the runner stops being active.
ScenarioRunner::~ScenarioRunner() {
    platform::Log& log = application_.log();
    log.setListener({});
    log.setEchoToStandardError(true);
    active_ = nullptr;
}

ScenarioStatus ScenarioRunner::playFile(const std::string& path, std::ostream& errors) {
    if (path == "-") {
        return play(std::cin, "<stdin>", errors);
    }
    // Binary mode keeps CR bytes as they are; parseLine and announce drop a trailing CR
    // themselves.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        errors << path << ": cannot read the scenario file\n";
        return ScenarioUnreadable;
    }
    return play(file, path, errors);
}

ScenarioStatus ScenarioRunner::play(std::istream& input, std::string_view name,
                                    std::ostream& errors) {
    std::string line;
    // Line numbers count every line read, blank and comment lines included, so errors point at the
    // file's own lines. Each command runs before the next line is read.
    for (size_t number = 1; std::getline(input, line); ++number) {
        const ScenarioLine parsed = ScenarioParser::parseLine(line);
        if (const auto* error = std::get_if<ScenarioParseError>(&parsed)) {
            errors << name << ":" << number << ": " << error->message << "\n";
            return ScenarioMalformed;
        }
        if (const auto* command = std::get_if<ScenarioCommand>(&parsed)) {
            // Blank and comment lines are neither announced nor executed.
            announce(line);
            execute(*command);
        }
    }
    // getline stops both at the end of the file and on a read failure; only bad() marks a failure,
    // so a file that simply ends counts as completed.
    if (input.bad()) {
        errors << name << ": cannot read the scenario file\n";
        return ScenarioUnreadable;
    }
    return ScenarioCompleted;
}

void ScenarioRunner::announce(std::string_view line) {
    if (!options_.echoCommands) {
        return;
    }
    // Trims blanks and CR on both sides. A line with no non-blank stays as it is, but play only
    // announces command lines, and parseLine returns a command only for a line with a non-blank.
    constexpr std::string_view blanks = " \t\r";
    const size_t first = line.find_first_not_of(blanks);
    if (first != std::string_view::npos) {
        line = line.substr(first, line.find_last_not_of(blanks) - first + 1);
    }
    transcript_.write("> " + std::string(line));
}

// The accessors text(), integer(), number(), flag() and config() read arguments by position, in
// the order parseLine stored them from the command's syntax.
void ScenarioRunner::execute(const ScenarioCommand& command) {
    switch (command.kind) {
        case CommandKind::Init:
            // Registers the nine basic callbacks, then the composition and field-tapped callbacks,
            // then the field callbacks with composition on, so that after init every report path
            // leads to this runner.
            NKBInitialize(&onTextEditUpdate, &onKeyboardShow, &onKeyboardHide, &onKeyboardDone,
                          &onKeyboardNext, &onKeyboardCancel, &onKeyboardDelete,
                          &onKeyboardHeightChanged, &onHardwareKeyboardChanged);
            NKBSetCompositionCallback(&onComposition);
            NKBSetFieldTappedCallback(&onFieldTapped);
            setFieldCallbacks(true);
            break;
        case CommandKind::EnableUpdates:
            NKBEnableUpdates();
            break;
        case CommandKind::DisableUpdates:
            NKBDisableUpdates();
            break;
        case CommandKind::Show: {
            // The bridge takes UTF-8 C strings, so the UTF-16 argument is encoded first; the local
            // string keeps the bytes alive through the call.
            const std::string text = Utf8Codec::encode(command.text(0));
            NKBShowKeyboard(text.c_str(), command.integer(1), command.integer(2),
                            command.config(3).c_str());
            break;
        }
        case CommandKind::Hide:
            NKBHideKeyboard();
            break;
        case CommandKind::Restore:
            NKBRestoreKeyboard();
            break;
        case CommandKind::Update: {
            const std::string text = Utf8Codec::encode(command.text(0));
            NKBUpdateTextEdit(text.c_str(), command.integer(1), command.integer(2));
            break;
        }
        case CommandKind::RequestUpdate:
            NKBRequestTextEditUpdate();
            break;
        case CommandKind::EnableHardwareUpdates:
            NKBEnableHardwareKeyboardUpdates();
            break;
        case CommandKind::DisableHardwareUpdates:
            NKBDisableHardwareKeyboardUpdates();
            break;
        case CommandKind::CompositionCallback:
            // "off" removes both the plain and the field composition callback; "on" restores both.
            NKBSetCompositionCallback(command.flag(0) ? &onComposition : nullptr);
            setFieldCallbacks(command.flag(0));
            break;
        case CommandKind::Declare:
            NKBDeclareFields(command.config(0).c_str());
            break;
        case CommandKind::Type:
            user_.type(command.text(0));
            break;
        case CommandKind::Paste:
            user_.paste(command.text(0));
            break;
        case CommandKind::Return:
            user_.pressReturn();
            break;
        case CommandKind::Delete:
            user_.pressDelete();
            break;
        case CommandKind::Select:
            user_.select(command.integer(0), command.integer(1));
            break;
        case CommandKind::Dismiss:
            user_.dismiss();
            break;
        case CommandKind::Compose:
            user_.compose(command.text(0));
            break;
        case CommandKind::Commit:
            user_.commit();
            break;
        case CommandKind::HardwareKeyboard:
            user_.setHardwareKeyboardAttached(command.flag(0));
            break;
        case CommandKind::ScreenScale:
            application_.screen().setScale(command.number(0));
            break;
        case CommandKind::Idiom:
            application_.device().setUserInterfaceIdiom(command.integer(0));
            break;
        case CommandKind::KeyboardHeight:
            application_.keyboard().setHeight(command.number(0));
            break;
        case CommandKind::KeyboardDelay:
            application_.keyboard().setAnimationDelay(command.number(0));
            break;
        case CommandKind::Accessory:
            setAccessoryHeight(command.number(0));
            break;
        case CommandKind::Wait:
            user_.wait(command.number(0));
            break;
        case CommandKind::View:
            writeView();
            break;
        case CommandKind::State:
            writeState();
            break;
        case CommandKind::Echo:
            transcript_.write("echo " + transcript_.quoteText(command.text(0)));
            break;
    }
}

// Gives each TextInput among the key window's direct subviews an accessory view as wide as the
// screen and `points` tall; 0 removes it. Other views are skipped by the dynamic_cast.
void ScenarioRunner::setAccessoryHeight(double points) {
    const double width = application_.screen().bounds().width;
    for (const auto& view : application_.keyWindow().subviews()) {
        if (auto* input = dynamic_cast<platform::TextInput*>(view.get())) {
            input->setInputAccessoryView(
                points > 0 ? std::make_shared<platform::View>(platform::Rect{0, 0, width, points})
                           : nullptr);
        }
    }
}

// Writes one "view" line: the bridge's current view name, its text (masked when secure), the
// selection's start and end offsets, then the input's traits as numbers, with 1 or 0 for flags.
// With no current input it writes "view none".
void ScenarioRunner::writeView() const {
    platform::TextInput* input = currentInput();
    if (input == nullptr) {
        transcript_.write("view none");
        return;
    }
    const platform::InputAssistantItem& shortcuts = input->inputAssistantItem();
    // shortcuts=1 when either side of the assistant item holds a bar button group.
    const bool hasShortcuts =
        !shortcuts.leadingBarButtonGroups().empty() || !shortcuts.trailingBarButtonGroups().empty();
    const platform::TextRange selection = input->selectedTextRange();
    transcript_.write("view " + std::string(NKBInspectCurrentViewName()) + " " +
                      quoteFieldText(input->text(), input) + " " +
                      std::to_string(selection.start.offset) + " " +
                      std::to_string(selection.end.offset) +
                      " focus=" + std::to_string(input->isFirstResponder() ? 1 : 0) +
                      " keyboardType=" + std::to_string(input->keyboardType()) +
                      " autocorrection=" + std::to_string(input->autocorrectionType()) +
                      " autocapitalization=" + std::to_string(input->autocapitalizationType()) +
                      " returnKeyType=" + std::to_string(input->returnKeyType()) +
                      " secure=" + std::to_string(input->isSecureTextEntry() ? 1 : 0) +
                      " shortcuts=" + std::to_string(hasShortcuts ? 1 : 0));
}

void ScenarioRunner::writeState() const {
    transcript_.write("state " + std::string(stateName(NKBInspectKeyboardState())) +
                      " visible=" + std::to_string(NKBInspectKeyboardVisible()) +
                      " height=" + std::to_string(NKBInspectKeyboardHeight()));
}

// The static_cast takes the bridge's current view to be a TextInput; a null view stays null.
platform::TextInput* ScenarioRunner::currentInput() {
    return static_cast<platform::TextInput*>(NKBInspectCurrentView());
}

std::string ScenarioRunner::quoteFieldText(std::u16string_view text,
                                           const platform::TextInput* input) const {
    // Masking keeps only the length: "abc" in a secure input is written as "***".
    if (!options_.revealSecure && input != nullptr && input->isSecureTextEntry()) {
        return Transcript::quote(std::u16string(text.size(), u'*'));
    }
    return transcript_.quoteText(text);
}

// With no active runner the report is dropped.
void ScenarioRunner::report(std::string_view body) {
    if (active_ != nullptr) {
        active_->transcript_.write(body);
    }
}

// Only the field composition callback follows `composition`; the other four are set every time.
void ScenarioRunner::setFieldCallbacks(bool composition) {
    NKBSetFieldCallbacks(&onFieldTextEditUpdate, composition ? &onFieldComposition : nullptr,
                         &onFieldKeyboardDone, &onFieldKeyboardCancel, &onFieldKeyboardDelete);
}

// Reports through the field version with no field, so the line gets no field suffix.
void ScenarioRunner::onTextEditUpdate(char* text, int32_t start, int32_t end) {
    onFieldTextEditUpdate(NKB_NO_FIELD, text, start, end);
}

void ScenarioRunner::onFieldTextEditUpdate(int32_t fieldId, char* text, int32_t start,
                                           int32_t end) {
    if (active_ != nullptr) {
        // A null buffer is reported as empty text, and the current input is looked up at report
        // time to decide on masking.
        const std::u16string decoded = Utf8Codec::decodeLenient(text != nullptr ? text : "");
        report(inField("onTextEditUpdate " + active_->quoteFieldText(decoded, currentInput()) +
                           " " + std::to_string(start) + " " + std::to_string(end),
                       fieldId));
    }
    // The buffer is the engine's, that is ours, from the moment of the call.
    NKBFree(text);
}

std::string ScenarioRunner::inField(std::string body, int32_t fieldId) {
    // NKB_NO_FIELD leaves the line unchanged, as in "onKeyboardDone"; field 3 gives
    // "onKeyboardDone field=3".
    if (fieldId != NKB_NO_FIELD) {
        body += " field=" + std::to_string(fieldId);
    }
    return body;
}

void ScenarioRunner::onFieldComposition(int32_t fieldId, int32_t start, int32_t end) {
    report(inField("onComposition " + std::to_string(start) + " " + std::to_string(end), fieldId));
}

void ScenarioRunner::onFieldKeyboardDone(int32_t fieldId) {
    report(inField("onKeyboardDone", fieldId));
}

void ScenarioRunner::onFieldKeyboardCancel(int32_t fieldId) {
    report(inField("onKeyboardCancel", fieldId));
}

void ScenarioRunner::onFieldKeyboardDelete(int32_t fieldId, int32_t key) {
    report(inField("onKeyboardDelete " + std::to_string(key), fieldId));
}

void ScenarioRunner::onKeyboardShow() {
    report("onKeyboardShow");
}
void ScenarioRunner::onKeyboardHide() {
    report("onKeyboardHide");
}
void ScenarioRunner::onKeyboardDone() {
    report("onKeyboardDone");
}
void ScenarioRunner::onKeyboardNext() {
    report("onKeyboardNext");
}
void ScenarioRunner::onKeyboardCancel() {
    report("onKeyboardCancel");
}

void ScenarioRunner::onKeyboardDelete(int32_t key) {
    report("onKeyboardDelete " + std::to_string(key));
}

void ScenarioRunner::onKeyboardHeightChanged(uint64_t height) {
    report("onKeyboardHeightChanged " + std::to_string(height));
}

void ScenarioRunner::onHardwareKeyboardChanged(int32_t connected) {
    report("onHardwareKeyboardChanged " + std::to_string(connected));
}

void ScenarioRunner::onComposition(int32_t start, int32_t end) {
    report("onComposition " + std::to_string(start) + " " + std::to_string(end));
}

void ScenarioRunner::onFieldTapped(int32_t fieldId) {
    report("onFieldTapped " + std::to_string(fieldId));
}

}  // namespace scenario
