/*
 * Keeps the table of every scenario command's syntax and derives the lookups and the help text
 * from it. The table is one static vector built on first use; commandSyntaxes exposes it as a
 * span, syntaxOf searches it by kind, and commandReference prints it grouped, so a row added to
 * the table shows up in all three.
 */
#include "demo/scenario/ScenarioCommand.h"

#include <algorithm>
#include <stdexcept>

namespace scenario {

namespace {

using enum ArgumentKind;
using enum CommandGroup;

// Built once, on the first call, and kept for the process's life, so the spans and references
// handed out stay valid. Each row gives kind, group, name, argument kinds in order, argument names
// as shown, and the help line.
const std::vector<CommandSyntax>& table() {
    // One command per row reads as a table.
    // clang-format off
    static const std::vector<CommandSyntax> syntaxes = {
        {CommandKind::Init, Engine, "init", {}, "",
         "create the bridge; its callbacks print the transcript"},
        {CommandKind::EnableUpdates, Engine, "enable-updates", {}, "",
         "start the bridge's update (every 0.1 s)"},
        {CommandKind::DisableUpdates, Engine, "disable-updates", {}, "",
         "let the update stop once it is idle"},
        {CommandKind::Show, Engine, "show", {Text, Int, Int, Config}, "TEXT INT INT CONFIG",
         "show the keyboard: text, selection start, end, JSON"},
        {CommandKind::Hide, Engine, "hide", {}, "", "hide the keyboard"},
        {CommandKind::Restore, Engine, "restore", {}, "",
         "bring the keyboard back, 0.1 s later"},
        {CommandKind::Update, Engine, "update", {Text, Int, Int}, "TEXT INT INT",
         "push the field's text and selection"},
        {CommandKind::RequestUpdate, Engine, "request-update", {}, "",
         "let the input hold the focus for 3.5 s"},
        {CommandKind::EnableHardwareUpdates, Engine, "enable-hw-updates", {}, "",
         "check for a hardware keyboard every 3 s"},
        {CommandKind::DisableHardwareUpdates, Engine, "disable-hw-updates", {}, "",
         "stop checking after one last check"},
        {CommandKind::CompositionCallback, Engine, "composition-callback", {OnOff}, "on|off",
         "set (init does) or remove the composition callback"},
        {CommandKind::Declare, Engine, "declare", {Config}, "JSON",
         "declare the fields: [{\"id\", \"x\", \"y\", \"width\", \"height\", \"label\", "
         "\"configuration\"}]"},
        {CommandKind::Type, User, "type", {Text}, "TEXT",
         "type the text, one key per character"},
        {CommandKind::Paste, User, "paste", {Text}, "TEXT", "paste the text"},
        {CommandKind::Return, User, "return", {}, "", "press the return key"},
        {CommandKind::Delete, User, "delete", {}, "", "press the delete key"},
        {CommandKind::Select, User, "select", {Int, Int}, "INT INT",
         "select from start to end (UTF-16 units)"},
        {CommandKind::Dismiss, User, "dismiss", {}, "", "dismiss the on-screen keyboard"},
        {CommandKind::Compose, User, "compose", {Text}, "TEXT",
         "the input method marks the text, caret at its end (\"\" removes it)"},
        {CommandKind::Commit, User, "commit", {}, "", "the input method commits the marked text"},
        {CommandKind::HardwareKeyboard, Device, "hw-keyboard", {OnOff}, "on|off",
         "attach or detach a hardware keyboard"},
        {CommandKind::ScreenScale, Device, "screen-scale", {Scale}, "SCALE",
         "screen scale and native scale (3)"},
        {CommandKind::Idiom, Device, "idiom", {ArgumentKind::Idiom}, "phone|pad",
         "device idiom (phone)"},
        {CommandKind::KeyboardHeight, Device, "keyboard-height", {Points}, "POINTS",
         "height of the on-screen keyboard (291)"},
        {CommandKind::KeyboardDelay, Device, "keyboard-delay", {Seconds}, "SECONDS",
         "time the keyboard takes to come or go (0.25)"},
        {CommandKind::Accessory, Device, "accessory", {Points}, "POINTS",
         "accessory view height of the inputs (0: none)"},
        {CommandKind::Wait, Device, "wait", {ArgumentKind::Wait}, "SECONDS", "let time pass"},
        {CommandKind::View, Inspection, "view", {}, "",
         "print the current input: text, selection, traits"},
        {CommandKind::State, Inspection, "state", {}, "",
         "print the keyboard state and height"},
        {CommandKind::Echo, Inspection, "echo", {Text}, "TEXT", "print the text"},
    };
    // clang-format on
    return syntaxes;
}

}  // namespace

// The span views the static vector itself; no copy of the rows is made.
std::span<const CommandSyntax> commandSyntaxes() {
    return table();
}

std::string commandReference() {
    // Sets the order of the sections; within one, rows keep the table's order, and a group left
    // out here would leave its commands out of the reference.
    const struct {
        CommandGroup group;
        const char* title;
    } groups[] = {
        {Engine, "The game, calling the bridge"},
        {User, "The user, on the field that has the keyboard"},
        {Device, "The phone"},
        {Inspection, "Looking at the bridge"},
    };
    // The wait limit is printed as a whole number: maxWaitSeconds of 100000 gives "100000".
    std::string text =
        "Commands, one per line. TEXT is a JSON string literal (\"abc\", \"a\\nb\", \"\\u00e9\"),\n"
        "INT a whole number, CONFIG the rest of the line: the field's configuration as JSON,\n"
        "e.g. {\"characterValidation\": 1, \"characterLimit\": 4}. Numbers are plain digits (no\n"
        "exponent); SECONDS, POINTS are 0 or more, SCALE above 0, a wait at most " +
        std::to_string(static_cast<int>(maxWaitSeconds)) + " seconds.\n";
    // Each group starts with a blank line and its title followed by a colon, and the whole table
    // is scanned once per group.
    for (const auto& group : groups) {
        text += std::string("\n") + group.title + ":\n";
        for (const CommandSyntax& syntax : table()) {
            if (syntax.group != group.group) {
                continue;
            }
            // The name, then the argument names if the command takes any, e.g. "  show TEXT INT
            // INT CONFIG".
            std::string usage = "  " + std::string(syntax.name);
            if (!syntax.argumentNames.empty()) {
                usage += " " + std::string(syntax.argumentNames);
            }
            // Pads the usage to 29 characters so the help texts line up, keeping at least one
            // space: "  init" (6) grows to 29, while "  composition-callback on|off" is already 29
            // and becomes 30.
            usage.resize(std::max<size_t>(usage.size() + 1, 29), ' ');
            text += usage + std::string(syntax.help) + "\n";
        }
    }
    return text;
}

// A linear search in table order; the first row of the kind is returned.
const CommandSyntax& syntaxOf(CommandKind kind) {
    for (const CommandSyntax& syntax : table()) {
        if (syntax.kind == kind) {
            return syntax;
        }
    }
    // Reached only by a kind that has no row in the table.
    throw std::logic_error("command kind without syntax");
}

}  // namespace scenario
