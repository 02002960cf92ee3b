// The web platform's inputs: each text input is mirrored into a hidden element of the page
// (library_nkb_pool.js), and the browser's edits come back here as the user's actions
// (library_nkb_edits.js).
#include "platform/InputBinding.h"

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/Application.h"
#include "platform/TextInput.h"
#include "platform/TextView.h"
#include "platform/web/WebTraits.h"

extern "C" {
void nkb_dom_focus(void* input, int multiline);
void nkb_dom_blur(void* input);
void nkb_dom_write(void* input, int multiline, const char16_t* text, int32_t length, int32_t start,
                   int32_t end, int marked);
void nkb_dom_traits(void* input, int multiline, const char* inputMode, const char* autocapitalize,
                    int autocorrect, const char* enterKeyHint, int secure,
                    const char* autocomplete);
void nkb_dom_remove(void* input);
int nkb_dom_adopt(void* input, int multiline);
}

namespace platform {

namespace {

// The inputs alive now: the page may still name one that has gone.
std::set<const TextInput*>& liveInputs() {
    static std::set<const TextInput*> inputs;
    return inputs;
}

int multiline(const TextInput& input) {
    return dynamic_cast<const TextView*>(&input) != nullptr ? 1 : 0;
}

int32_t toInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void write(const TextInput& input) {
    const TextRange selection = input.selectedTextRange();
    nkb_dom_write(const_cast<TextInput*>(&input), multiline(input), input.text().data(),
                  toInt32(static_cast<int64_t>(input.text().size())),
                  toInt32(selection.start.offset), toInt32(selection.end.offset),
                  input.markedTextRange() ? 1 : 0);
}

// The input the page names, kept alive for the call; null when it has gone.
std::shared_ptr<TextInput> find(TextInput* input) {
    if (liveInputs().count(input) == 0) {
        return nullptr;
    }
    return std::static_pointer_cast<TextInput>(input->weak_from_this().lock());
}

// Runs a user's action on the input with the selection the page had, then writes the model's
// result back, also when the action changed nothing (a refused edit undoes the browser's).
template <typename Action>
void userAction(TextInput* pointer, int32_t start, int32_t end, Action&& action) {
    const auto input = find(pointer);
    if (!input) {
        return;
    }
    const TextRange selection = input->selectedTextRange();
    if (selection.start.offset != start || selection.end.offset != end) {
        input->select(start, end);
    }
    if (input->isFirstResponder()) {
        action(*input);
    }
    if (liveInputs().count(pointer) != 0) {
        write(*input);
    }
}

std::u16string textOf(const char16_t* text, int32_t length) {
    return text == nullptr || length <= 0 ? std::u16string()
                                          : std::u16string(text, static_cast<size_t>(length));
}

}  // namespace

namespace inputBinding {

void focused(TextInput& input) {
    liveInputs().insert(&input);
    // A declared field that the player's tap focused stands for this input from now on: it
    // already has the focus, so the keyboard the tap raised stays and no second focus is made.
    nkb_dom_adopt(&input, multiline(input));
    traitsReloaded(input);
    write(input);
    nkb_dom_focus(&input, multiline(input));
}

void resigned(TextInput& input) {
    nkb_dom_blur(&input);
}

void changed(TextInput& input) {
    liveInputs().insert(&input);
    write(input);
}

void traitsReloaded(TextInput& input) {
    liveInputs().insert(&input);
    if (input.isFirstResponder()) {
        // A show for the input that already has the focus reloads its traits: a declared field
        // tapped since then takes over here.
        if (nkb_dom_adopt(&input, multiline(input)) != 0) {
            write(input);
        }
    }
    const web::WebTraits traits(input.keyboardType(), input.autocapitalizationType(),
                                input.autocorrectionType(), input.returnKeyType(),
                                input.isSecureTextEntry(), input.textContentType());
    nkb_dom_traits(&input, multiline(input), traits.inputMode, traits.autocapitalize,
                   traits.autocorrect, traits.enterKeyHint, traits.secure, traits.autocomplete);
}

void destroyed(TextInput& input) {
    if (liveInputs().erase(&input) != 0) {
        nkb_dom_remove(&input);
    }
}

}  // namespace inputBinding

// --- The page's reports

extern "C" {

EMSCRIPTEN_KEEPALIVE void nkbWebInsertText(TextInput* input, int32_t start, int32_t end,
                                           const char16_t* text, int32_t length) {
    const std::u16string inserted = textOf(text, length);
    userAction(input, start, end, [&](TextInput& target) { target.insertText(inserted); });
}

EMSCRIPTEN_KEEPALIVE void nkbWebReplace(TextInput* input, int32_t start, int32_t end,
                                        const char16_t* text, int32_t length) {
    nkbWebInsertText(input, start, end, text, length);
}

EMSCRIPTEN_KEEPALIVE void nkbWebDeleteBackward(TextInput* input, int32_t start, int32_t end) {
    userAction(input, start, end, [](TextInput& target) { target.deleteBackward(); });
}

EMSCRIPTEN_KEEPALIVE void nkbWebReturn(TextInput* input, int32_t start, int32_t end) {
    userAction(input, start, end, [](TextInput& target) { target.pressReturn(); });
}

EMSCRIPTEN_KEEPALIVE void nkbWebSelect(TextInput* input, int32_t start, int32_t end) {
    userAction(input, start, end, [](TextInput&) {});
}

// The input method's composition: the marked text with the selection inside it.
EMSCRIPTEN_KEEPALIVE void nkbWebSetMarkedText(TextInput* input, const char16_t* text,
                                              int32_t length, int32_t selectionStart,
                                              int32_t selectionLength) {
    const auto target = find(input);
    if (!target || !target->isFirstResponder()) {
        return;
    }
    target->setMarkedText(textOf(text, length),
                          Range{static_cast<uint64_t>(std::max(selectionStart, 0)),
                                static_cast<uint64_t>(std::max(selectionLength, 0))});
    if (liveInputs().count(input) != 0) {
        write(*target);
    }
}

// The input method committed the marked text as it stands.
EMSCRIPTEN_KEEPALIVE void nkbWebUnmarkText(TextInput* input) {
    const auto target = find(input);
    if (!target) {
        return;
    }
    target->unmarkText();
    if (liveInputs().count(input) != 0) {
        write(*target);
    }
}

EMSCRIPTEN_KEEPALIVE void nkbWebUserBlur(TextInput* input) {
    if (const auto target = find(input)) {
        target->resignFirstResponder();
    }
}

EMSCRIPTEN_KEEPALIVE void nkbWebKeyboardGeometry(double x, double y, double width, double height) {
    Application::shared().keyboard().geometryChanged(Rect{x, y, width, height});
}

}  // extern "C"

}  // namespace platform
