#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace scenario {

// Every command of the scenario language.
enum class CommandKind {
    // Engine: one call of the public C ABI each.
    Init,
    EnableUpdates,
    DisableUpdates,
    Show,
    Hide,
    Restore,
    Update,
    RequestUpdate,
    EnableHardwareUpdates,
    DisableHardwareUpdates,
    CompositionCallback,
    Declare,
    // User: act on the focused input.
    Type,
    Paste,
    Return,
    Delete,
    Select,
    Dismiss,
    Compose,
    Commit,
    // Device.
    HardwareKeyboard,
    ScreenScale,
    Idiom,
    KeyboardHeight,
    KeyboardDelay,
    Accessory,
    Wait,
    // Inspection.
    View,
    State,
    Echo,
};

// What an argument holds and how it is written.
enum class ArgumentKind {
    Int,  // a decimal 32-bit integer with an optional sign
    // Decimal numbers: digits with an optional sign and fraction, no exponent; each kind has a
    // range of its own.
    Scale,    // above 0
    Points,   // 0 or more
    Seconds,  // 0 or more
    Wait,     // seconds, 0 or more and at most maxWaitSeconds
    Text,     // a JSON string literal
    Config,   // the raw rest of the line
    OnOff,    // "on" or "off"
    Idiom,    // "phone" or "pad"
};

// The longest wait a scenario may ask for. Playing virtual time costs real time (the bridge's
// update runs every 0.1 s of it): this much, more than a day, plays in about 2 s on a loaded
// 2-core machine, 6 s with the address sanitizer, far from a minute.
inline constexpr double maxWaitSeconds = 100000;

// Who a command stands for.
enum class CommandGroup {
    Engine,      // the game calling the bridge
    User,        // the person at the keyboard
    Device,      // the phone and the passing of time
    Inspection,  // looking at the bridge
};

// The shape of one command: its name, its arguments in order, and a line of help.
struct CommandSyntax {
    CommandKind kind;
    CommandGroup group;
    std::string_view name;
    std::vector<ArgumentKind> arguments;
    // The arguments as the help and the error messages show them ("TEXT INT INT CONFIG").
    std::string_view argumentNames;
    std::string_view help;
};

// The syntax of every command, engine commands first, in the order the help lists them.
std::span<const CommandSyntax> commandSyntaxes();

// The syntax of one kind.
const CommandSyntax& syntaxOf(CommandKind kind);

// Every command with its arguments and its line of help, by group, for people: what the
// interactive help and the host's usage show.
std::string commandReference();

// One argument's value: Int and Idiom as int32_t (Idiom: the platform idiom), numbers as double,
// Text as UTF-16 (lone surrogates kept), Config as its raw bytes, OnOff as bool.
using ScenarioArgument = std::variant<int32_t, double, std::u16string, std::string, bool>;

// A parsed command. The accessors read the argument at `index`, which must be of that type as
// the command's syntax says.
struct ScenarioCommand {
    CommandKind kind = CommandKind::Echo;
    std::vector<ScenarioArgument> arguments;

    int32_t integer(size_t index) const { return std::get<int32_t>(arguments.at(index)); }
    double number(size_t index) const { return std::get<double>(arguments.at(index)); }
    const std::u16string& text(size_t index) const {
        return std::get<std::u16string>(arguments.at(index));
    }
    const std::string& config(size_t index) const {
        return std::get<std::string>(arguments.at(index));
    }
    bool flag(size_t index) const { return std::get<bool>(arguments.at(index)); }
};

}  // namespace scenario
