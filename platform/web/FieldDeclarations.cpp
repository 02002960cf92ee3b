// The web platform's declared fields: each becomes a transparent, labelled <input> or <textarea>
// laid over the game's canvas (library_nkb_fields.js). The player's tap focuses it inside the
// tap's own event, which is what lets a phone browser raise its keyboard, and the next text input
// the bridge focuses takes it over (InputBinding.cpp).
#include "platform/FieldDeclarations.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/web/WebTraits.h"

extern "C" {
void nkb_dom_declare_begin();
void nkb_dom_declare_field(int32_t id, double x, double y, double width, double height,
                           const char16_t* label, int32_t labelLength, int multiline,
                           const char* inputMode, const char* autocapitalize, int autocorrect,
                           const char* enterKeyHint, int secure, const char* autocomplete);
void nkb_dom_declare_end();
void nkb_dom_field_value(int32_t id, const char16_t* text, int32_t length);
}

namespace platform::fieldDeclarations {

namespace {

struct Handlers {
    TapHandler tapped;
    FillHandler filled;
};

Handlers& handlers() {
    static Handlers handlers;
    return handlers;
}

}  // namespace

void declare(std::vector<DeclaredField> fields, TapHandler tapped, FillHandler filled) {
    handlers() = Handlers{std::move(tapped), std::move(filled)};
    nkb_dom_declare_begin();
    for (const DeclaredField& field : fields) {
        const FieldTraits& traits = field.traits;
        const web::WebTraits attributes(traits.keyboardType, traits.autocapitalization,
                                        traits.autocorrection, traits.returnKey, traits.secure,
                                        traits.contentType);
        nkb_dom_declare_field(
            field.id, field.frame.x, field.frame.y, field.frame.width, field.frame.height,
            field.label.data(), static_cast<int32_t>(field.label.size()), traits.multiline ? 1 : 0,
            attributes.inputMode, attributes.autocapitalize, attributes.autocorrect,
            attributes.enterKeyHint, attributes.secure, attributes.autocomplete);
    }
    nkb_dom_declare_end();
}

}  // namespace platform::fieldDeclarations

// The page's report of a tap on a declared field, made inside the tap's event.
extern "C" EMSCRIPTEN_KEEPALIVE void nkbWebFieldTapped(int32_t id) {
    // A copy: the engine may declare again from inside its callback.
    const auto handler = platform::fieldDeclarations::handlers().tapped;
    if (handler) {
        handler(id);
    }
}

namespace {

std::u16string textOf(const char16_t* text, int32_t length) {
    return text == nullptr || length <= 0 ? std::u16string()
                                          : std::u16string(text, static_cast<size_t>(length));
}

}  // namespace

// The page's report of a value a declared field that no input stands on took (a password
// manager's fill): the field gets the text it holds from then on.
extern "C" EMSCRIPTEN_KEEPALIVE void nkbWebFieldFilled(int32_t id, const char16_t* before,
                                                       int32_t beforeLength, const char16_t* value,
                                                       int32_t valueLength) {
    const auto handler = platform::fieldDeclarations::handlers().filled;
    const std::u16string filled = textOf(value, valueLength);
    const std::u16string result =
        handler ? handler(id, textOf(before, beforeLength), filled) : filled;
    nkb_dom_field_value(id, result.data(), static_cast<int32_t>(result.size()));
}
