// Plays random sessions between the engine and a user through the whole bridge: the engine's
// requests through the public C ABI, the user's typing and composing (an input method's marked
// text) and the device's changes on the platform stand-in, with the scenario runner, on a fresh
// application with the virtual clock for every input. Nothing may crash, hang, leak or trip a
// sanitizer. After every edit the user makes in the engine's field, while no engine request is
// being applied, the engine must have last received the text and selection the field holds. The
// engine also pushes while the user types (echoes of what it received, rewrites, clears), and
// the clock runs in steps shorter than the update's period so that after every update (no
// request queued or being applied, no edit held back) the engine's last knowledge (the last text
// it received, or its own later push or show) must equal the field, also after a second
// initialize. No edit of the user's leaves a text longer than the field's character limit
// outside a composition, and no field or text reported holds half a surrogate pair unless the
// user or the engine entered one. The engine also composes words as a phone keyboard does, a
// letter at a time, echoing each report while the letters are marked: the marked letters must
// stay the word composed so far, with the text around them as it was.
//
// The engine's picture of the keyboard: after every update at which the keyboard has settled
// (neither coming nor going) and the bridge waits for none (Hidden or Visible, nothing queued,
// updates on), the engine last heard shown exactly when the keyboard is up, and the last height
// it heard is the keyboard's, through hardware keyboards attached and detached at any moment.
// Two moments are the rule's own exceptions: a focus hold's keyboard, which the engine is not
// told of, and an on-screen keyboard the player put away within 0.5 s of a show (taken for the
// keyboard's own coming and going), which the engine believes up until its next request.
//
// The input is read front to back, one command after another, so that a seed can be written by
// hand. Missing bytes read as 0.
//   command  one byte: a letter of commandLetters below; any other byte picks a command other
//            than the two inits by its value (so that the zeros a fuzzer likes do not start the
//            session over and over).
//   TEXT     a length byte (cut to the command's bound), then one byte per piece of text:
//            0x00-0x7E that character, 0x7F followed by any UTF-16 unit in two bytes (big-endian),
//            0x80-0xFF one of textFragments (accents, emoji, lone surrogates...).
//   BYTES    a length byte, then that many bytes, passed to the C ABI as they are.
//   INT      one byte: 0x00-0x7F that value, 0x80 INT32_MIN, 0x81 INT32_MAX, 0x82-0x8F -1 to -14,
//            0x90-0x9F the next four bytes (big-endian), 0xA0-0xFF 128 to 223.
//   CONFIG   one byte: 0 empty, 1 a two-byte length (big-endian) and then that many bytes as
//            they are, 2 a generated JSON object (see readConfiguration), 3 a null pointer.
//   BYTE     one byte, scaled by the command (see readArguments).
//
// With NKB_FUZZ_TRACE set in the environment, each session is written to standard error as a
// scenario, its transcript interleaved as comments, so that a finding can be replayed as a
// scenario test (what the scenario language cannot say, such as bytes that are not UTF-8, is
// written as a comment too).
//
// Run it with -entropic=0: libFuzzer's entropic schedule otherwise spends most of its time on
// bookkeeping for the many features one session reaches. For example:
//   build-fuzz/fuzz/nkb_session_fuzzer -entropic=0 -max_total_time=300 CORPUS fuzz/corpus/session
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nkb/nkb.h>
#include <nkb/nkb_inspect.h>

#include "bridge/NKBNativeKeyboard.h"
#include "demo/scenario/ScenarioCommand.h"
#include "demo/scenario/ScenarioRunner.h"
#include "demo/scenario/Transcript.h"
#include "demo/scenario/Utf8Codec.h"
#include "platform/Application.h"
#include "platform/ApplicationScope.h"
#include "platform/HardwareKeyboard.h"
#include "platform/SystemKeyboard.h"
#include "platform/Unicode.h"
#include "tests/bridge/NKBNativeKeyboardTestPeer.h"
#include "util/Extensions.h"

namespace {

using scenario::CommandKind;
using scenario::ScenarioCommand;

// Bounds that keep one input to a few milliseconds.
constexpr size_t maxCommands = 48;
constexpr double maxVirtualSeconds = 30;
// After the last command the clock runs on this long (within the budget), so that requests,
// keyboard animations and focus holds still under way play out.
constexpr double settleSeconds = 5;
constexpr size_t maxTypedUnits = 24;
constexpr size_t maxTextUnits = 48;
constexpr size_t maxLiteralBytes = 2048;

// Reads the input front to back; past its end every byte is 0.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool empty() const { return position_ >= bytes_.size(); }

    uint8_t byte() { return empty() ? uint8_t{0} : static_cast<uint8_t>(bytes_[position_++]); }

    uint16_t twoBytes() {
        const auto high = byte();
        return static_cast<uint16_t>(high << 8 | byte());
    }

    // Up to `count` bytes, fewer at the end of the input.
    std::string bytes(size_t count) {
        const std::string_view taken = bytes_.substr(std::min(position_, bytes_.size()), count);
        position_ += taken.size();
        return std::string(taken);
    }

  private:
    std::string_view bytes_;
    size_t position_ = 0;
};

// Pieces of text that bytes 0x80 and above stand for: what validation, emoji detection and the
// UTF-8 hand-over treat specially.
const std::array<std::u16string_view, 16> textFragments = {
    u"\u00e9",
    u"\u0301",
    u"\u00df",
    u"\u0130",
    u"\U0001F600",
    u"\u2764",
    u"\ufe0f",
    u"1\ufe0f\u20e3",
    u"\U0001F1EB\U0001F1F7",
    u"\xd83d",
    u"\xde00",
    u"\uffff",
    u"\u200d",
    u"\u00a0",
    u"\u4e2d",
    u"\U0001F44D\U0001F3FD",
};

std::u16string readText(ByteReader& in, size_t maxPieces) {
    const size_t pieces = in.byte() % (maxPieces + 1);
    std::u16string text;
    for (size_t i = 0; i < pieces; ++i) {
        const uint8_t piece = in.byte();
        if (piece < 0x7F) {
            text += static_cast<char16_t>(piece);
        } else if (piece == 0x7F) {
            text += static_cast<char16_t>(in.twoBytes());
        } else {
            text += textFragments[(piece - 0x80u) % textFragments.size()];
        }
    }
    return text;
}

int32_t readInt(ByteReader& in) {
    const uint8_t value = in.byte();
    if (value < 0x80) {
        return value;
    }
    if (value == 0x80) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value == 0x81) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < 0x90) {
        return 0x81 - value;
    }
    if (value < 0xA0) {
        const uint32_t high = in.twoBytes();
        return static_cast<int32_t>(high << 16 | in.twoBytes());
    }
    return value - 0xA0 + 128;
}

// A JSON value of any type, small integers (the enumerations' values) most often.
nlohmann::json readValue(ByteReader& in) {
    static constexpr std::array<double, 3> hugeNumbers = {1e300, -1e300, 4294967296.5};
    const uint8_t value = in.byte();
    const int variant = value % 16;
    const int detail = value / 16;
    switch (variant) {
        case 8:
            return readInt(in);
        case 9:
            switch (detail % 5) {
                case 0:
                    return int64_t{2147483648};
                case 1:
                    return std::numeric_limits<int64_t>::min();
                case 2:
                    return std::numeric_limits<uint64_t>::max();
                default:
                    return hugeNumbers[static_cast<size_t>(detail) % hugeNumbers.size()];
            }
        case 10:
            return detail * 0.75 - 1.5;
        case 11:
            return detail % 2 == 1;
        case 12:
            return scenario::Utf8Codec::encode(readText(in, 8));
        case 13:
            return nullptr;
        case 14:
            return nlohmann::json::array({detail});
        case 15:
            return nlohmann::json::object();
        default:
            return detail - 1;
    }
}

// Custom rules: up to four rules of up to three conditions each, with operators and actions
// also outside their tables.
nlohmann::json readRules(ByteReader& in) {
    nlohmann::json rules = nlohmann::json::array();
    const int ruleCount = in.byte() % 5;
    for (int r = 0; r < ruleCount; ++r) {
        nlohmann::json conditions = nlohmann::json::array();
        const int conditionCount = in.byte() % 4;
        for (int c = 0; c < conditionCount; ++c) {
            nlohmann::json condition = {{"conditionOperator", in.byte() % 22 - 1},
                                        {"conditionIntValue1", readInt(in)},
                                        {"conditionIntValue2", readInt(in)}};
            if (in.byte() % 2 == 1) {
                condition["conditionStringValue"] = scenario::Utf8Codec::encode(readText(in, 8));
            }
            conditions.push_back(std::move(condition));
        }
        rules.push_back({{"conditions", std::move(conditions)},
                         {"action", in.byte() % 7 - 1},
                         {"actionIntValue", readInt(in)}});
    }
    return {{"rules", std::move(rules)},
            {"otherCharacterAction", in.byte() % 7 - 1},
            {"otherCharacterActionIntValue", readInt(in)}};
}

// JSON text; ill-formed UTF-8 in strings is written as U+FFFD.
std::string dump(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A configuration object with up to nine keys, each of any type; the custom rules as a JSON text
// in a string (cut short at times), or as something else.
std::string readGeneratedConfiguration(ByteReader& in) {
    static constexpr std::array<const char*, 14> keys = {"keyboardType",
                                                         "characterValidation",
                                                         "lineType",
                                                         "autocapitalizationType",
                                                         "autofillType",
                                                         "returnKeyType",
                                                         "autocorrection",
                                                         "secure",
                                                         "richTextEditing",
                                                         "emojisAllowed",
                                                         "hasNext",
                                                         "characterLimit",
                                                         "characterValidator",
                                                         "fieldId"};
    nlohmann::json configuration = nlohmann::json::object();
    const int keyCount = in.byte() % 10;
    for (int k = 0; k < keyCount; ++k) {
        const char* key = keys[in.byte() % keys.size()];
        if (std::string_view(key) != "characterValidator") {
            configuration[key] = readValue(in);
            continue;
        }
        switch (in.byte() % 4) {
            case 0:
                configuration[key] = dump(readRules(in));
                break;
            case 1: {
                const std::string rules = dump(readRules(in));
                configuration[key] = rules.substr(0, in.byte() % (rules.size() + 1));
                break;
            }
            case 2:
                configuration[key] = readValue(in);
                break;
            default:
                configuration[key] = scenario::Utf8Codec::encode(readText(in, maxTextUnits));
                break;
        }
    }
    return dump(configuration);
}

// The configuration argument of a show; none stands for a null pointer.
std::optional<std::string> readConfiguration(ByteReader& in) {
    switch (in.byte() % 4) {
        case 0:
            return std::string();
        case 1:
            return in.bytes(std::min<size_t>(in.twoBytes(), maxLiteralBytes));
        case 2:
            return readGeneratedConfiguration(in);
        default:
            return std::nullopt;
    }
}

// One letter per command, so that seeds read as a line of commands. The two inits come first.
struct CommandLetter {
    char letter;
    enum class Action {
        Scenario,      // a scenario command, played by the runner
        RawShow,       // a show with BYTES for its text, straight through the C ABI
        RawUpdate,     // an update with BYTES for its text, straight through the C ABI
        ConfigShow,    // a show whose configuration may be a null pointer, through the C ABI
        ReactiveInit,  // NKBInitialize with the callbacks of ReactiveEngine
        EchoPush,      // an update with the text and selection the engine last received
        RewritePush,   // an update of what the engine last knew, one range replaced
        ClearPush,     // an update of an empty text
        EchoedWord,    // a word composed a letter at a time, each report echoed while marked
    } action;
    CommandKind kind;
};

using Action = CommandLetter::Action;

constexpr std::array<CommandLetter, 37> commandLetters = {{
    {'i', Action::Scenario, CommandKind::Init},
    {'I', Action::ReactiveInit, CommandKind::Init},
    {'e', Action::Scenario, CommandKind::EnableUpdates},
    {'E', Action::Scenario, CommandKind::DisableUpdates},
    {'s', Action::ConfigShow, CommandKind::Show},
    {'S', Action::RawShow, CommandKind::Show},
    {'h', Action::Scenario, CommandKind::Hide},
    {'r', Action::Scenario, CommandKind::Restore},
    {'u', Action::Scenario, CommandKind::Update},
    {'U', Action::RawUpdate, CommandKind::Update},
    {'P', Action::EchoPush, CommandKind::Update},
    {'R', Action::RewritePush, CommandKind::Update},
    {'Z', Action::ClearPush, CommandKind::Update},
    {'W', Action::EchoedWord, CommandKind::Compose},
    {'q', Action::Scenario, CommandKind::RequestUpdate},
    {'k', Action::Scenario, CommandKind::EnableHardwareUpdates},
    {'K', Action::Scenario, CommandKind::DisableHardwareUpdates},
    {'t', Action::Scenario, CommandKind::Type},
    {'T', Action::Scenario, CommandKind::Type},
    {'p', Action::Scenario, CommandKind::Paste},
    {'n', Action::Scenario, CommandKind::Return},
    {'d', Action::Scenario, CommandKind::Delete},
    {'D', Action::Scenario, CommandKind::Delete},
    {'l', Action::Scenario, CommandKind::Select},
    {'x', Action::Scenario, CommandKind::Dismiss},
    {'m', Action::Scenario, CommandKind::Compose},
    {'M', Action::Scenario, CommandKind::Commit},
    {'C', Action::Scenario, CommandKind::CompositionCallback},
    {'H', Action::Scenario, CommandKind::HardwareKeyboard},
    {'c', Action::Scenario, CommandKind::ScreenScale},
    {'o', Action::Scenario, CommandKind::Idiom},
    {'g', Action::Scenario, CommandKind::KeyboardHeight},
    {'y', Action::Scenario, CommandKind::KeyboardDelay},
    {'a', Action::Scenario, CommandKind::Accessory},
    {'w', Action::Scenario, CommandKind::Wait},
    {'v', Action::Scenario, CommandKind::View},
    {'z', Action::Scenario, CommandKind::State},
}};

const CommandLetter& commandOf(uint8_t value) {
    for (const CommandLetter& command : commandLetters) {
        if (static_cast<uint8_t>(command.letter) == value) {
            return command;
        }
    }
    constexpr size_t inits = 2;
    return commandLetters[inits + value % (commandLetters.size() - inits)];
}

// The user's actions that may change the field's text: the edits, and the input method's
// composing and committing (dismissing the keyboard commits marked text too). Selecting commits
// it as well, but then moves the selection, which is never reported on its own.
bool isUserEdit(CommandKind kind) {
    return kind == CommandKind::Type || kind == CommandKind::Paste || kind == CommandKind::Return ||
           kind == CommandKind::Delete || kind == CommandKind::Compose ||
           kind == CommandKind::Commit || kind == CommandKind::Dismiss;
}

// The text as the engine receives it: a C string ends at its first NUL, and a lone surrogate
// cannot be written in UTF-8, so it arrives as U+FFFD.
std::u16string asReceived(std::u16string_view text) {
    text = text.substr(0, text.find(u'\0'));
    std::u16string received;
    for (size_t i = 0; i < text.size();) {
        const size_t units = platform::unicode::codePointAt(text, i).units;
        const char16_t unit = text[i];
        const bool lone = units == 1 && (platform::unicode::isHighSurrogate(unit) ||
                                         platform::unicode::isLowSurrogate(unit));
        received += lone ? std::u16string(1, u'\ufffd') : std::u16string(text.substr(i, units));
        i += units;
    }
    return received;
}

// True when the text holds a surrogate that is not half of a pair.
bool hasLoneSurrogate(std::u16string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t units = platform::unicode::codePointAt(text, i).units;
        if (units == 1 && (platform::unicode::isHighSurrogate(text[i]) ||
                           platform::unicode::isLowSurrogate(text[i]))) {
            return true;
        }
        i += units;
    }
    return false;
}

// The command as a scenario line.
std::string describe(const ScenarioCommand& command) {
    std::string line(scenario::syntaxOf(command.kind).name);
    if (command.kind == CommandKind::Idiom) {
        const int32_t idiom = command.integer(0);
        return idiom == 0   ? line + " phone"
               : idiom == 1 ? line + " pad"
                            : "# idiom " + std::to_string(idiom);
    }
    for (const scenario::ScenarioArgument& argument : command.arguments) {
        line += ' ';
        if (const auto* integer = std::get_if<int32_t>(&argument)) {
            line += std::to_string(*integer);
        } else if (const auto* number = std::get_if<double>(&argument)) {
            line += std::to_string(*number);
        } else if (const auto* text = std::get_if<std::u16string>(&argument)) {
            line += scenario::Transcript::quote(*text);
        } else if (const auto* config = std::get_if<std::string>(&argument)) {
            line += *config;
        } else {
            line += std::get<bool>(argument) ? "on" : "off";
        }
    }
    return line;
}

// The bytes as a C string literal, for trace comments.
std::string escaped(std::string_view bytes) {
    std::string literal = "\"";
    for (const char c : bytes) {
        const auto value = static_cast<unsigned char>(c);
        if (value >= 0x20 && value < 0x7F && c != '"' && c != '\\') {
            literal += c;
        } else {
            static constexpr char digits[] = "0123456789abcdef";
            literal += "\\x";
            literal += digits[value >> 4];
            literal += digits[value & 0xF];
        }
    }
    return literal + "\"";
}

// An engine that answers the bridge from inside its callbacks, as game code does: it pushes every
// text it receives straight back with NKBUpdateTextEdit, hides the keyboard on done and brings
// it back on cancel. It follows compositions too. Its callbacks write the same transcript lines as
// the runner's.
class ReactiveEngine {
  public:
    // Creates the bridge with these callbacks; they write into `transcript` until detach().
    static void initialize(const scenario::Transcript& transcript) {
        transcript_ = &transcript;
        NKBInitialize(&onTextEditUpdate, &onKeyboardShow, &onKeyboardHide, &onKeyboardDone,
                      &onKeyboardNext, &onKeyboardCancel, &onKeyboardDelete,
                      &onKeyboardHeightChanged, &onHardwareKeyboardChanged);
        NKBSetCompositionCallback(&onComposition);
    }

    // A bridge left over from this session reports nothing more.
    static void detach() { transcript_ = nullptr; }

  private:
    static void write(const std::string& body) {
        if (transcript_ != nullptr) {
            transcript_->write(body);
        }
    }

    static void onTextEditUpdate(char* text, int32_t start, int32_t end) {
        if (transcript_ != nullptr) {
            const std::string_view received = text != nullptr ? text : "";
            write("onTextEditUpdate " +
                  scenario::Transcript::quote(scenario::Utf8Codec::decodeLenient(received)) + " " +
                  std::to_string(start) + " " + std::to_string(end));
            NKBUpdateTextEdit(text, start, end);
        }
        NKBFree(text);
    }
    static void onKeyboardShow() { write("onKeyboardShow"); }
    static void onKeyboardHide() { write("onKeyboardHide"); }
    static void onKeyboardDone() {
        write("onKeyboardDone");
        NKBHideKeyboard();
    }
    static void onKeyboardNext() { write("onKeyboardNext"); }
    static void onKeyboardCancel() {
        write("onKeyboardCancel");
        NKBRestoreKeyboard();
    }
    static void onKeyboardDelete(int32_t key) { write("onKeyboardDelete " + std::to_string(key)); }
    static void onKeyboardHeightChanged(uint64_t height) {
        write("onKeyboardHeightChanged " + std::to_string(height));
    }
    static void onHardwareKeyboardChanged(int32_t connected) {
        write("onHardwareKeyboardChanged " + std::to_string(connected));
    }
    static void onComposition(int32_t start, int32_t end) {
        write("onComposition " + std::to_string(start) + " " + std::to_string(end));
    }

    // C callbacks carry no context: the transcript of the session that created the bridge.
    static inline const scenario::Transcript* transcript_ = nullptr;
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "SessionFuzzer: %s\n", what.c_str());
    std::abort();
}

// One session: a fresh application on the virtual clock, a runner that writes the transcript
// (secure text revealed, so that it can be compared), and the checks.
class Session {
  public:
    Session()
        : runner_(scope_.application(),
                  [this](const std::string& line) { noteTranscriptLine(line); },
                  {.revealSecure = true}) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { ReactiveEngine::detach(); }

    void play(ByteReader& in) {
        run({CommandKind::Init, {}});
        for (size_t count = 0; count < maxCommands && !in.empty(); ++count) {
            playOne(in);
        }
        wait(std::min(settleSeconds, secondsLeft_));
    }

  private:
    void playOne(ByteReader& in) {
        const CommandLetter& command = commandOf(in.byte());
        switch (command.action) {
            case Action::RawShow: {
                const std::string text = in.bytes(in.byte());
                const int32_t start = readInt(in);
                const int32_t end = readInt(in);
                const auto configuration = readConfiguration(in);
                trace([&] {
                    return "# NKBShowKeyboard(" + escaped(text) + ", " + std::to_string(start) +
                           ", " + std::to_string(end) + ", " +
                           (configuration ? escaped(*configuration) : "NULL") + ")";
                });
                noteShow(Extensions::fromUnityStringReplacing(text.c_str()));
                NKBShowKeyboard(text.c_str(), start, end,
                                configuration ? configuration->c_str() : nullptr);
                return;
            }
            case Action::RawUpdate: {
                const std::string text = in.bytes(in.byte());
                const int32_t start = readInt(in);
                const int32_t end = readInt(in);
                trace([&] {
                    return "# NKBUpdateTextEdit(" + escaped(text) + ", " + std::to_string(start) +
                           ", " + std::to_string(end) + ")";
                });
                noteEngineText(Extensions::fromUnityString(text.c_str()));
                NKBUpdateTextEdit(text.c_str(), start, end);
                return;
            }
            case Action::EchoPush:
                run({CommandKind::Update,
                     {lastReceived_.text, lastReceived_.selectionStart,
                      lastReceived_.selectionEnd}});
                return;
            case Action::RewritePush: {
                // What the engine knows, one range of it replaced (a case change, a word the game
                // puts in, a cut).
                std::u16string text = engineKnows_.value_or(std::u16string());
                const size_t start = std::min<size_t>(in.byte(), text.size());
                const size_t length = std::min<size_t>(in.byte() % 8, text.size() - start);
                std::u16string replacement = readText(in, maxTypedUnits);
                text.replace(start, length, replacement);
                const auto caret = static_cast<int32_t>(start + replacement.size());
                run({CommandKind::Update, {std::move(text), caret, caret}});
                return;
            }
            case Action::ClearPush:
                run({CommandKind::Update, {std::u16string(), 0, 0}});
                return;
            case Action::EchoedWord:
                playEchoedWord(in);
                return;
            case Action::ConfigShow: {
                std::u16string text = readText(in, maxTextUnits);
                const int32_t start = readInt(in);
                const int32_t end = readInt(in);
                auto configuration = readConfiguration(in);
                if (!configuration) {
                    const std::string bytes = scenario::Utf8Codec::encode(text);
                    trace([&] {
                        return "# NKBShowKeyboard(" + escaped(bytes) + ", " +
                               std::to_string(start) + ", " + std::to_string(end) + ", NULL)";
                    });
                    noteShow(Extensions::fromUnityStringReplacing(bytes.c_str()));
                    NKBShowKeyboard(bytes.c_str(), start, end, nullptr);
                    return;
                }
                run({CommandKind::Show, {std::move(text), start, end, std::move(*configuration)}});
                return;
            }
            case Action::ReactiveInit:
                trace([&] {
                    return std::string(
                        "# init, with an engine that pushes back each text, hides on done and "
                        "restores on cancel");
                });
                ReactiveEngine::initialize(runner_.transcript());
                forgetEngineKnowledge();
                return;
            case Action::Scenario:
                run(readArguments(command.kind, in));
                return;
        }
    }

    // A word composed a letter (a code point) at a time, as a phone keyboard composes, with the
    // engine echoing what it last received a few milliseconds after each letter and the update
    // applying the echoes in between; committed at the end or left marked. While the letters stay
    // marked in the engine's field they must be the word so far, the text around them as it was
    // before the word began.
    void playEchoedWord(ByteReader& in) {
        const std::u16string word = readText(in, maxTypedUnits);
        const double pause = 0.005 + in.byte() % 16 * 0.005;
        const bool commit = in.byte() % 4 != 0;
        const auto controller = NKBNativeKeyboard::getInstance();
        const auto watched = watchedField();
        // The word is checked only where nothing but the echoes can change the field meanwhile.
        const bool checked = controller && watched && !watched->markedTextRange() &&
                             NKBNativeKeyboardTestPeer::queuedRequests(*controller) == 0 &&
                             NKBNativeKeyboardTestPeer::showsProcessed(*controller) == showsMade_;
        const std::u16string before = watched ? watched->text() : std::u16string();
        const auto selection =
            watched ? watched->selectedTextRange() : platform::TextRange{{0}, {0}};
        const uint64_t shows =
            controller ? NKBNativeKeyboardTestPeer::showsProcessed(*controller) : 0;
        const size_t keyboardEnds = keyboardEnds_;
        bool composing = checked;
        const auto checkMarked = [&](size_t letters) {
            if (!composing) {
                return;
            }
            const auto now = NKBNativeKeyboard::getInstance();
            const auto focused = scope_.application().firstResponder();
            if (now != controller || focused != watched ||
                NKBNativeKeyboardTestPeer::showsProcessed(*controller) != shows ||
                keyboardEnds_ != keyboardEnds) {
                // The field was left or its keyboard went, which commits the letters.
                composing = false;
                return;
            }
            const auto marked = watched->markedTextRange();
            const auto start = selection.start.offset;
            const std::u16string expected =
                before.substr(0, static_cast<size_t>(start)) + word.substr(0, letters) +
                before.substr(static_cast<size_t>(selection.end.offset));
            if (!marked || marked->start.offset != start ||
                marked->end.offset != start + static_cast<int64_t>(letters) ||
                watched->text() != expected) {
                fail("composing " + scenario::Transcript::quote(word.substr(0, letters)) +
                     " with an echoing engine, the field holds " +
                     scenario::Transcript::quote(watched->text()) + " where " +
                     scenario::Transcript::quote(expected) + " was meant");
            }
        };
        for (size_t letters = 0; letters < word.size();) {
            letters += platform::unicode::codePointAt(word, letters).units;
            run({CommandKind::Compose, {word.substr(0, letters)}});
            if (composing && !watched->markedTextRange()) {
                composing = false;  // refused: a full field, an emoji, the done key
            }
            checkMarked(letters);
            wait(pause);
            checkMarked(letters);
            run({CommandKind::Update,
                 {lastReceived_.text, lastReceived_.selectionStart, lastReceived_.selectionEnd}});
            wait(pause);
            checkMarked(letters);
        }
        if (commit) {
            run({CommandKind::Commit, {}});
        }
    }

    ScenarioCommand readArguments(CommandKind kind, ByteReader& in) {
        switch (kind) {
            case CommandKind::Update: {
                std::u16string text = readText(in, maxTextUnits);
                const int32_t start = readInt(in);
                return {kind, {std::move(text), start, readInt(in)}};
            }
            case CommandKind::Type:
            case CommandKind::Compose:
                return {kind, {readText(in, maxTypedUnits)}};
            case CommandKind::Paste:
                return {kind, {readText(in, maxTextUnits)}};
            case CommandKind::Select: {
                const int32_t start = readInt(in);
                return {kind, {start, readInt(in)}};
            }
            case CommandKind::HardwareKeyboard:
            case CommandKind::CompositionCallback:
                return {kind, {in.byte() % 2 == 1}};
            case CommandKind::ScreenScale:
                return {kind, {1 + in.byte() % 8 * 0.5}};
            case CommandKind::Idiom:
                return {kind, {static_cast<int32_t>(in.byte() % 3)}};
            case CommandKind::KeyboardHeight:
                return {kind, {in.byte() * 4.0}};
            case CommandKind::KeyboardDelay:
                return {kind, {in.byte() % 21 * 0.05}};
            case CommandKind::Accessory:
                return {kind, {in.byte() % 11 * 10.0}};
            case CommandKind::Wait: {
                // Mostly whole ticks; some odd lengths fall between ticks and animations.
                const uint8_t length = in.byte();
                return {kind, {length < 0xE0 ? length % 32 * 0.05 : (length - 0xDF) * 0.007}};
            }
            default:
                return {kind, {}};
        }
    }

    void run(const ScenarioCommand& command) {
        if (command.kind == CommandKind::Wait) {
            wait(command.number(0));
            return;
        }
        trace([&] { return describe(command); });
        noteEngineCommand(command);
        if (!isUserEdit(command.kind)) {
            runner_.execute(command);
            if (command.kind == CommandKind::Init) {
                // What the bridge being replaced reported as it let its field go was of that
                // field.
                forgetEngineKnowledge();
            }
            checkEngineKnowsField();
            noteKeyboard();
            return;
        }
        const bool entersText = command.kind == CommandKind::Type ||
                                command.kind == CommandKind::Paste ||
                                command.kind == CommandKind::Compose;
        if (entersText) {
            noteEnteredText(command.text(0));
        }
        const auto watched = watchedField();
        const std::u16string textBefore = watched ? watched->text() : std::u16string();
        const size_t reportsBefore = textReports_;
        runner_.execute(command);
        if (watched) {
            checkReported(*watched, textBefore, reportsBefore);
            checkLimit(*watched, textBefore);
        }
        checkEngineKnowsField();
        noteKeyboard();
    }

    // Waits within what is left of the session's virtual time, in steps shorter than the
    // update's period, checking the engine's knowledge after each.
    void wait(double seconds) {
        seconds = std::min(seconds, secondsLeft_);
        secondsLeft_ -= seconds;
        trace([&] { return describe({CommandKind::Wait, {seconds}}); });
        constexpr double step = 0.05;
        for (double left = seconds; left > 0; left -= step) {
            runner_.execute({CommandKind::Wait, {std::min(step, left)}});
            checkEngineKnowsField();
            noteKeyboard();
            checkEnginePicture();
        }
        if (seconds <= 0) {
            runner_.execute({CommandKind::Wait, {0.0}});
            checkEngineKnowsField();
            noteKeyboard();
            checkEnginePicture();
        }
    }

    double now() { return scope_.application().mainQueue().uptime(); }

    // When the on-screen keyboard last changed its state, and the longest animation seen.
    void noteKeyboard() {
        const platform::SystemKeyboard& keyboard = scope_.application().keyboard();
        longestAnimation_ = std::max(longestAnimation_, keyboard.animationDelay());
        if (keyboard.state() != keyboardState_) {
            keyboardState_ = keyboard.state();
            keyboardStateSince_ = now();
        }
    }

    // See the top of the file.
    void checkEnginePicture() {
        using State = platform::SystemKeyboard::State;
        const auto controller = NKBNativeKeyboard::getInstance();
        const int32_t state = NKBInspectKeyboardState();
        // Time for the notifications of the keyboard's last change and for the update after them.
        constexpr double updateMargin = 0.15;
        const bool keyboardSettled =
            (keyboardState_ == State::Shown || keyboardState_ == State::Hidden) &&
            now() - keyboardStateSince_ >= longestAnimation_ + updateMargin;
        if (!controller || controllerReplaced_ || !keyboardSettled ||
            (state != NKB_STATE_HIDDEN && state != NKB_STATE_VISIBLE) ||
            !NKBNativeKeyboardTestPeer::updatesEnabled(*controller) ||
            NKBNativeKeyboardTestPeer::queuedRequests(*controller) != 0 ||
            now() < focusHeldUntil_) {
            return;
        }
        const bool keyboardUp = keyboardState_ == State::Shown;
        const bool hardwareKeyboard = scope_.application().hardwareKeyboard().isAttached();
        if (state == NKB_STATE_VISIBLE && !keyboardUp && !hardwareKeyboard) {
            // Put away by the player within the grace period after a show.
            return;
        }
        const uint64_t height = NKBInspectKeyboardHeight();
        if (engineBelievesShown_ != keyboardUp || engineHeight_ != height) {
            fail(std::string("after the update the engine believes the keyboard ") +
                 (engineBelievesShown_ ? "shown" : "hidden") + " at " +
                 std::to_string(engineHeight_) + " points, but it is " +
                 (keyboardUp ? "up" : "down") + " at " + std::to_string(height));
        }
    }

    // The engine's own word on the field: a push or a show (none when its bytes were dropped).
    // Nothing reaches a bridge that does not exist.
    void noteEngineText(const std::optional<std::u16string>& text) {
        if (text && NKBNativeKeyboard::getInstance()) {
            engineKnows_ = asReceived(*text);
        }
    }

    // A lone surrogate entered may then be in the field and its reports.
    void noteEnteredText(std::u16string_view text) {
        if (hasLoneSurrogate(text)) {
            loneSurrogateExpected_ = true;
        }
    }

    // A show starts a new field: until the controller has processed it, what the engine hears is
    // of the field being left.
    void noteShow(const std::optional<std::u16string>& text) {
        if (NKBNativeKeyboard::getInstance()) {
            noteEngineText(text);
            ++showsMade_;
        }
    }

    void noteEngineCommand(const ScenarioCommand& command) {
        switch (command.kind) {
            case CommandKind::RequestUpdate:
                // The hold's focus comes 0.1 s on and goes 3.5 s later; then its keyboard goes.
                focusHeldUntil_ = now() + 0.1 + 3.5 + 1.0 + 0.15;
                break;
            case CommandKind::Update:
                noteEngineText(Extensions::fromUnityString(
                    scenario::Utf8Codec::encode(command.text(0)).c_str()));
                break;
            case CommandKind::Show:
                noteShow(Extensions::fromUnityStringReplacing(
                    scenario::Utf8Codec::encode(command.text(0)).c_str()));
                break;
            default:
                break;
        }
    }

    // A new bridge knows nothing of what the engine was told before.
    void forgetEngineKnowledge() {
        controllerReplaced_ = ++initializations_ > 1;
        engineBelievesShown_ = false;
        engineHeight_ = 0;
        engineKnows_.reset();
        lastReceived_ = {};
        showsMade_ = 0;
    }

    // After an update, with nothing queued, nothing being applied and no edit held back, the
    // engine's last knowledge is the field's text. Not while the focus is on a view other than
    // the controller's current one (a controller made again leaves its predecessor's views).
    void checkEngineKnowsField() {
        const auto controller = NKBNativeKeyboard::getInstance();
        if (!controller || !engineKnows_ ||
            NKBNativeKeyboardTestPeer::queuedRequests(*controller) != 0 ||
            NKBNativeKeyboardTestPeer::requestBeingApplied(*controller) ||
            NKBNativeKeyboardTestPeer::field(*controller).holdsEdit()) {
            return;
        }
        const platform::TextInput& field = NKBNativeKeyboardTestPeer::currentView(*controller);
        const auto focused = scope_.application().firstResponder();
        if (focused && focused.get() != &field) {
            return;
        }
        if (asReceived(field.text()) != *engineKnows_) {
            fail("after the update the engine knows " + scenario::Transcript::quote(*engineKnows_) +
                 " but the field holds " + scenario::Transcript::quote(field.text()));
        }
        if (hasLoneSurrogate(field.text()) && !loneSurrogateExpected_) {
            fail("the field holds half a surrogate pair: " +
                 scenario::Transcript::quote(field.text()));
        }
    }

    // A user's edit leaves no more than the character limit outside a composition, unless the
    // text was longer already (the engine's own text keeps its length) and did not grow.
    void checkLimit(const platform::TextInput& field, const std::u16string& textBefore) const {
        const auto controller = NKBNativeKeyboard::getInstance();
        if (!controller || field.markedTextRange()) {
            return;
        }
        const uint64_t limit = NKBNativeKeyboardTestPeer::field(*controller).characterLimit();
        const size_t length = field.text().size();
        if (limit != 0 && length > limit && length > textBefore.size()) {
            fail("an edit left " + scenario::Transcript::quote(field.text()) +
                 " in a field limited to " + std::to_string(limit));
        }
    }

    // The engine's field when the user's next edit must reach the engine: the controller's
    // current view has the focus and no engine request is being applied (edits made while one
    // is are not reported, by design).
    std::shared_ptr<platform::TextInput> watchedField() {
        const auto controller = NKBNativeKeyboard::getInstance();
        auto focused = scope_.application().firstResponder();
        if (!controller || !focused ||
            NKBNativeKeyboardTestPeer::requestBeingApplied(*controller) ||
            focused.get() != &NKBNativeKeyboardTestPeer::currentView(*controller)) {
            return nullptr;
        }
        return focused;
    }

    void checkReported(const platform::TextInput& field, const std::u16string& textBefore,
                       size_t reportsBefore) const {
        const auto selection = field.selectedTextRange();
        if (textReports_ == reportsBefore) {
            if (field.text() != textBefore) {
                fail("the field changed from " + scenario::Transcript::quote(textBefore) + " to " +
                     scenario::Transcript::quote(field.text()) + " and the engine was not told");
            }
            return;
        }
        const std::string expected =
            "onTextEditUpdate " + scenario::Transcript::quote(asReceived(field.text())) + " " +
            std::to_string(selection.start.offset) + " " + std::to_string(selection.end.offset);
        if (lastTextReport_ != expected) {
            fail("the engine last received [" + lastTextReport_ + "] but the field holds [" +
                 expected + "]");
        }
    }

    // Keeps the last text report, without its time stamp and its field, and the engine's picture
    // of the keyboard.
    void noteTranscriptLine(const std::string& line) {
        trace([&] { return "# " + line; });
        std::string_view body = std::string_view(line).substr(line.find(' ') + 1);
        if (const size_t field = body.rfind(" field=");
            field != std::string_view::npos &&
            body.find_first_not_of("0123456789", field + 7) == std::string_view::npos) {
            body = body.substr(0, field);
        }
        if (body == "onKeyboardShow") {
            engineBelievesShown_ = true;
        } else if (body == "onKeyboardHide" || body == "onKeyboardCancel") {
            engineBelievesShown_ = false;
            ++keyboardEnds_;
        } else if (body.starts_with("onKeyboardHeightChanged ")) {
            // In points, as the bridge holds it when it reports.
            engineHeight_ = NKBInspectKeyboardHeight();
        }
        if (body.starts_with("onTextEditUpdate ")) {
            ++textReports_;
            lastTextReport_ = body;
            noteReport(body);
        }
    }

    // The report's text and selection become what the engine knows.
    void noteReport(std::string_view body) {
        constexpr std::string_view prefix = "onTextEditUpdate ";
        const size_t endSpace = body.rfind(' ');
        const size_t startSpace = body.rfind(' ', endSpace - 1);
        const std::string quoted(body.substr(prefix.size(), startSpace - prefix.size()));
        const auto parsed = nlohmann::json::parse(quoted, nullptr, false);
        if (!parsed.is_string()) {
            fail("a report's text does not read back: " + quoted);
        }
        std::u16string text = scenario::Utf8Codec::decodeLenient(parsed.get<std::string>());
        // Reported from a field holding half a pair, the report holds U+FFFD in its place.
        if (const auto controller = NKBNativeKeyboard::getInstance();
            controller && !loneSurrogateExpected_ &&
            hasLoneSurrogate(NKBNativeKeyboardTestPeer::currentView(*controller).text())) {
            fail("a report was made from a field holding half a surrogate pair: " + quoted);
        }
        lastReceived_ = {text, std::stoi(std::string(body.substr(startSpace + 1))),
                         std::stoi(std::string(body.substr(endSpace + 1)))};
        const auto controller = NKBNativeKeyboard::getInstance();
        if (controller && NKBNativeKeyboardTestPeer::showsProcessed(*controller) < showsMade_) {
            // Of the field a show is leaving.
            return;
        }
        const auto focused = scope_.application().firstResponder();
        if (controller && focused &&
            focused.get() != &NKBNativeKeyboardTestPeer::currentView(*controller)) {
            // Of a view a controller made before this one still holds the focus of.
            return;
        }
        engineKnows_ = std::move(text);
    }

    // Writes the line that `line` makes, only when tracing.
    template <typename Line>
    void trace(const Line& line) const {
        if (tracing_) {
            std::fprintf(stderr, "%s\n", line().c_str());
        }
    }

    const bool tracing_ = std::getenv("NKB_FUZZ_TRACE") != nullptr;
    platform::ApplicationScope scope_{platform::MainQueue::ClockKind::Virtual};
    size_t textReports_ = 0;
    // Hides and cancels reported: the keyboard's going commits marked letters.
    size_t keyboardEnds_ = 0;
    std::string lastTextReport_;
    // What the engine last received, and what it knows of the field (that, or its own later push
    // or show); none after an init until it has pushed or been told.
    struct Received {
        std::u16string text;
        int32_t selectionStart = 0;
        int32_t selectionEnd = 0;
    };
    Received lastReceived_;
    std::optional<std::u16string> engineKnows_;
    // Shows the engine has made on the current controller (each is processed in turn).
    uint64_t showsMade_ = 0;
    // The user or the engine entered a lone surrogate: the field and its reports may then hold
    // one.
    bool loneSurrogateExpected_ = false;
    double secondsLeft_ = maxVirtualSeconds;
    // What the engine last heard of the keyboard (onKeyboardShow against hide and cancel, and
    // the height in points the bridge held when it reported), and the keyboard itself.
    bool engineBelievesShown_ = false;
    uint64_t engineHeight_ = 0;
    // The picture is checked on the session's first bridge: one made again starts from a keyboard
    // it did not see come or go.
    int initializations_ = 0;
    bool controllerReplaced_ = false;
    platform::SystemKeyboard::State keyboardState_ = platform::SystemKeyboard::State::Hidden;
    double keyboardStateSince_ = 0;
    double longestAnimation_ = 0;
    double focusHeldUntil_ = 0;
    scenario::ScenarioRunner runner_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader in(std::string_view(reinterpret_cast<const char*>(data), size));
    Session session;
    session.play(in);
    return 0;
}
