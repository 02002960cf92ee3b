// The web platform's declared fields: each becomes a transparent, labelled <input> or <textarea>
// laid over the game's canvas (library_nkb_fields.js). The player's tap focuses it inside the
// tap's own event, which is what lets a phone browser raise its keyboard, and the next text input
// the bridge focuses takes it over (InputBinding.cpp).
#include "platform/FieldDeclarations.h"

#include <emscripten.h>

#include <cstdint>
#include <utility>

#include "platform/web/WebTraits.h"

extern "C" {
void nkb_dom_declare_begin();
void nkb_dom_declare_field(int32_t id, double x, double y, double width, double height,
                           const char16_t* label, int32_t labelLength, int multiline,
                           const char* inputMode, const char* autocapitalize, int autocorrect,
                           const char* enterKeyHint, int secure, const char* autocomplete);
void nkb_dom_declare_end();
}

namespace platform::fieldDeclarations {

namespace {

TapHandler& tapHandler() {
    static TapHandler handler;
    return handler;
}

}  // namespace

void declare(std::vector<DeclaredField> fields, TapHandler tapped) {
    tapHandler() = std::move(tapped);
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
    const auto handler = platform::fieldDeclarations::tapHandler();
    if (handler) {
        handler(id);
    }
}
