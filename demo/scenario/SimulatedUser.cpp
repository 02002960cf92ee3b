/*
 * Plays a user's actions against whatever text input holds the application's focus at that moment.
 * Each action asks the application for its first responder as it acts, and does nothing when no
 * input is focused. type() asks again before every code point, so each key reaches the input that
 * is focused after the key before it. If the focus is gone partway through, the rest of the text
 * is dropped. wait() advances the main queue only when it runs on the virtual clock; on any other
 * clock it returns at once.
 */
#include "demo/scenario/SimulatedUser.h"

#include <vector>

#include "demo/scenario/Utf8Codec.h"
#include "platform/Application.h"
#include "platform/TextInput.h"

namespace scenario {

namespace {

// The code points of the text, each as its own string: a surrogate pair together, a lone
// surrogate alone.
std::vector<std::u16string> codePoints(const std::u16string& text) {
    // Example: u"a\xD83D\xDE00\xDC00" gives "a", then the pair as one key, then the lone low
    // surrogate.
    std::vector<std::u16string> keys;
    for (size_t index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index];
        // A high surrogate in the last position has no next unit, so it becomes a key on its own.
        const bool pair = Utf8Codec::isHighSurrogate(unit) && index + 1 < text.size() &&
                          Utf8Codec::isLowSurrogate(text[index + 1]);
        keys.push_back(text.substr(index, pair ? 2 : 1));
        // Skips the low half already taken with the pair.
        index += pair ? 1 : 0;
    }
    return keys;
}

}  // namespace

void SimulatedUser::type(const std::u16string& text) {
    for (const std::u16string& key : codePoints(text)) {
        // Looked up for each key rather than once, so the keys follow the focus as it moves.
        const auto input = application_.firstResponder();
        if (!input) {
            // Keys not yet sent are dropped, not held back.
            return;
        }
        input->insertText(key);
    }
}

void SimulatedUser::paste(const std::u16string& text) {
    if (const auto input = application_.firstResponder()) {
        input->insertText(text);
    }
}

void SimulatedUser::pressReturn() {
    if (const auto input = application_.firstResponder()) {
        input->pressReturn();
    }
}

void SimulatedUser::pressDelete() {
    if (const auto input = application_.firstResponder()) {
        input->deleteBackward();
    }
}

void SimulatedUser::select(int32_t start, int32_t end) {
    if (const auto input = application_.firstResponder()) {
        input->select(start, end);
    }
}

void SimulatedUser::dismiss() {
    if (const auto input = application_.firstResponder()) {
        input->resignFirstResponder();
    }
}

void SimulatedUser::compose(const std::u16string& text) {
    if (const auto input = application_.firstResponder()) {
        // text.size() counts UTF-16 units, so a pair such as an emoji counts as 2.
        input->setMarkedText(text, {text.size(), 0});
    }
}

void SimulatedUser::commit() {
    if (const auto input = application_.firstResponder()) {
        input->unmarkText();
    }
}

void SimulatedUser::setHardwareKeyboardAttached(bool attached) {
    if (attached) {
        application_.hardwareKeyboard().attach();
    } else {
        application_.hardwareKeyboard().detach();
    }
}

void SimulatedUser::wait(double seconds) {
    platform::MainQueue& queue = application_.mainQueue();
    // On a real clock no time is run, and the call returns without waiting.
    if (queue.clockKind() == platform::MainQueue::ClockKind::Virtual) {
        queue.runFor(seconds);
    }
}

}  // namespace scenario
