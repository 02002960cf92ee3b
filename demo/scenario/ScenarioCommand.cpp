#include "demo/scenario/ScenarioCommand.h"

#include <stdexcept>

namespace scenario {

namespace {

using enum ArgumentKind;

const std::vector<CommandSyntax>& table() {
    static const std::vector<CommandSyntax> syntaxes = {
        {CommandKind::Init,
         "init",
         {},
         "",
         "create the bridge with callbacks that write the transcript"},
        {CommandKind::EnableUpdates,
         "enable-updates",
         {},
         "",
         "start the bridge's update every 0.1 s"},
        {CommandKind::DisableUpdates, "disable-updates", {}, "", "let the update stop once idle"},
        {CommandKind::Show,
         "show",
         {Text, Int, Int, Config},
         "TEXT INT INT CONFIG",
         "show the keyboard: text, selection start and end, configuration JSON"},
        {CommandKind::Hide, "hide", {}, "", "hide the keyboard"},
        {CommandKind::Restore, "restore", {}, "", "bring the keyboard back 0.1 s later"},
        {CommandKind::Update,
         "update",
         {Text, Int, Int},
         "TEXT INT INT",
         "push the engine's text and selection"},
        {CommandKind::RequestUpdate,
         "request-update",
         {},
         "",
         "let the input hold the focus for 3.5 s, from 0.1 s on"},
        {CommandKind::EnableHardwareUpdates,
         "enable-hw-updates",
         {},
         "",
         "poll for a hardware keyboard every 3 s"},
        {CommandKind::DisableHardwareUpdates,
         "disable-hw-updates",
         {},
         "",
         "stop polling after one last check"},
        {CommandKind::Type,
         "type",
         {Text},
         "TEXT",
         "the user types the text, one key per character"},
        {CommandKind::Paste, "paste", {Text}, "TEXT", "the user pastes the text"},
        {CommandKind::Return, "return", {}, "", "the user presses the return key"},
        {CommandKind::Delete, "delete", {}, "", "the user presses the delete key"},
        {CommandKind::Select,
         "select",
         {Int, Int},
         "INT INT",
         "the user selects from start to end"},
        {CommandKind::Dismiss, "dismiss", {}, "", "the user dismisses the keyboard"},
        {CommandKind::HardwareKeyboard,
         "hw-keyboard",
         {OnOff},
         "on|off",
         "attach or detach a hardware keyboard"},
        {CommandKind::ScreenScale,
         "screen-scale",
         {Number},
         "SCALE",
         "screen scale and native scale (default 3)"},
        {CommandKind::Idiom, "idiom", {ArgumentKind::Idiom}, "phone|pad", "device idiom"},
        {CommandKind::KeyboardHeight,
         "keyboard-height",
         {Number},
         "POINTS",
         "height of the on-screen keyboard (default 291)"},
        {CommandKind::KeyboardDelay,
         "keyboard-delay",
         {Number},
         "SECONDS",
         "the keyboard's animation time (default 0.25)"},
        {CommandKind::Accessory,
         "accessory",
         {Number},
         "POINTS",
         "accessory view height of every hidden input (0 removes it)"},
        {CommandKind::Wait, "wait", {Number}, "SECONDS", "let time pass"},
        {CommandKind::View, "view", {}, "", "print the bridge's current input"},
        {CommandKind::State, "state", {}, "", "print the bridge's keyboard state"},
        {CommandKind::Echo, "echo", {Text}, "TEXT", "print the text"},
    };
    return syntaxes;
}

}  // namespace

std::span<const CommandSyntax> commandSyntaxes() {
    return table();
}

const CommandSyntax& syntaxOf(CommandKind kind) {
    for (const CommandSyntax& syntax : table()) {
        if (syntax.kind == kind) {
            return syntax;
        }
    }
    throw std::logic_error("command kind without syntax");
}

}  // namespace scenario
