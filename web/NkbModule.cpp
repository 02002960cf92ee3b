// The bridge as a WebAssembly module: the C ABI of include/nkb/nkb.h on the web platform.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <nkb/nkb_inspect.h>
#include <nkb/nkb_web.h>

#include "platform/TextInput.h"
#include "util/EmojiSet.h"

namespace {

char* copyToMalloc(const std::string& text) {
    char* const buffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (buffer != nullptr) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    }
    return buffer;
}

// The text as a JSON string literal, every unit outside printable ASCII as a \u escape (a lone
// surrogate too, which JavaScript's JSON.parse keeps as it is).
std::string jsonString(std::u16string_view text) {
    std::string json = "\"";
    for (const char16_t unit : text) {
        if (unit == u'"' || unit == u'\\') {
            json += '\\';
            json += static_cast<char>(unit);
        } else if (unit >= 0x20 && unit <= 0x7E) {
            json += static_cast<char>(unit);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
            json += escape;
        }
    }
    return json + "\"";
}

}  // namespace

int main() {
    // The module's runtime stays alive after main: from here on the page calls the C ABI.
    NKBWebStart();
    return 0;
}

// The emoji set as the bridge sees it (EmojiSet::rangesText) in a malloc'd string that the caller
// frees with NKBFree. For tools that compare builds.
extern "C" EMSCRIPTEN_KEEPALIVE char* nkbWebEmojiRanges() {
    return copyToMalloc(EmojiSet::shared().rangesText());
}

// The platform's state of the hidden input that serves the engine's field, as a JSON object in a
// malloc'd string that the caller frees with NKBFree ("null" before NKBInitialize): name, text,
// start, end, focus, the five traits as platform values, and whether it has shortcut groups.
// For tools and tests, like nkb_inspect.h.
extern "C" EMSCRIPTEN_KEEPALIVE char* nkbWebInspectCurrentView() {
    const auto* const input = static_cast<const platform::TextInput*>(NKBInspectCurrentView());
    if (input == nullptr) {
        return copyToMalloc("null");
    }
    auto& shortcuts = const_cast<platform::TextInput*>(input)->inputAssistantItem();
    const bool hasShortcuts =
        !shortcuts.leadingBarButtonGroups().empty() || !shortcuts.trailingBarButtonGroups().empty();
    const platform::TextRange selection = input->selectedTextRange();
    const auto number = [](int64_t value) { return std::to_string(value); };
    return copyToMalloc(std::string("{\"name\":\"") + NKBInspectCurrentViewName() + "\",\"text\":" +
                        jsonString(input->text()) + ",\"start\":" + number(selection.start.offset) +
                        ",\"end\":" + number(selection.end.offset) +
                        ",\"focus\":" + number(input->isFirstResponder() ? 1 : 0) +
                        ",\"keyboardType\":" + number(input->keyboardType()) +
                        ",\"autocorrection\":" + number(input->autocorrectionType()) +
                        ",\"autocapitalization\":" + number(input->autocapitalizationType()) +
                        ",\"returnKeyType\":" + number(input->returnKeyType()) +
                        ",\"secure\":" + number(input->isSecureTextEntry() ? 1 : 0) +
                        ",\"shortcuts\":" + number(hasShortcuts ? 1 : 0) + "}");
}
