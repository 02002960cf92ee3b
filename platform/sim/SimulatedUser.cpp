/*
 * Plays a person's actions on the application. Each edit goes to the first responder as looked up
 * at that moment, and type looks it up again for every key. Keyboard attachment goes to the
 * hardware keyboard, and waiting goes to the main queue.
 */
#include "platform/sim/SimulatedUser.h"

#include <vector>

#include "platform/Application.h"
#include "platform/TextInput.h"
#include "platform/Unicode.h"

namespace platform::sim {

namespace {

// The code points of the text, each as its own string: a surrogate pair together, a lone
// surrogate alone.
std::vector<std::u16string> codePoints(const std::u16string& text) {
    std::vector<std::u16string> keys;
    // Each step advances by the units of one code point: u"a\xD83D\xDE00" gives the keys "a" and
    // the two-unit pair.
    for (size_t index = 0; index < text.size();) {
        const size_t units = unicode::codePointAt(text, index).units;
        keys.push_back(text.substr(index, units));
        index += units;
    }
    return keys;
}

}  // namespace

void SimulatedUser::type(const std::u16string& text) {
    for (const std::u16string& key : codePoints(text)) {
        const auto input = application_.firstResponder();
        if (!input) {
            // Once nothing has the focus, the rest of the text is dropped.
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
        // The selection sits at offset text.size() with length 0 inside the marked text: for "ab",
        // the caret lands after the b.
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
    MainQueue& queue = application_.mainQueue();
    if (queue.clockKind() == MainQueue::ClockKind::Virtual) {
        // On the steady clock the seconds are ignored.
        queue.runFor(seconds);
    }
}

}  // namespace platform::sim
