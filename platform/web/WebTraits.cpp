// The web's attributes for the platform's input traits.
#include "platform/web/WebTraits.h"

namespace platform::web {

namespace {

// The platform's keyboard type as the web's inputmode.
const char* inputMode(KeyboardType keyboardType) {
    // Both number pads map to "numeric" and both phone pads to "tel"; any keyboard type not listed
    // here falls back to "text".
    switch (keyboardType) {
        case KeyboardTypeUrl:
            return "url";
        case KeyboardTypeNumberPad:
        case KeyboardTypeAsciiCapableNumberPad:
            return "numeric";
        case KeyboardTypePhonePad:
        case KeyboardTypeNamePhonePad:
            return "tel";
        case KeyboardTypeEmailAddress:
            return "email";
        case KeyboardTypeDecimalPad:
            return "decimal";
        case KeyboardTypeWebSearch:
            return "search";
        default:
            return "text";
    }
}

// The platform's capitalisation as the web's autocapitalize: none becomes "off", and any type not
// listed here gives "sentences".
const char* autocapitalize(AutocapitalizationType type) {
    switch (type) {
        case AutocapitalizationTypeNone:
            return "off";
        case AutocapitalizationTypeWords:
            return "words";
        case AutocapitalizationTypeAllCharacters:
            return "characters";
        default:
            return "sentences";
    }
}

// The platform's return key as the web's enterkeyhint.
const char* enterKeyHint(ReturnKeyType returnKeyType) {
    // Return keys with no web hint of their own share the nearest one: three become "go", three
    // "search", Next and Continue "next"; any key not listed gives "enter".
    switch (returnKeyType) {
        case ReturnKeyTypeGo:
        case ReturnKeyTypeJoin:
        case ReturnKeyTypeRoute:
            return "go";
        case ReturnKeyTypeGoogle:
        case ReturnKeyTypeSearch:
        case ReturnKeyTypeYahoo:
            return "search";
        case ReturnKeyTypeNext:
        case ReturnKeyTypeContinue:
            return "next";
        case ReturnKeyTypeSend:
            return "send";
        case ReturnKeyTypeDone:
            return "done";
        default:
            return "enter";
    }
}

const char* autocomplete(const std::string& contentType) {
    // A content type that is already an autocomplete token is answered with the literal, never
    // with contentType's own characters, so the pointer outlives the string; "password" becomes
    // "current-password", and any other type, empty included, "off".
    for (const char* known : {"username", "new-password", "one-time-code"}) {
        if (contentType == known) {
            return known;
        }
    }
    return contentType == "password" ? "current-password" : "off";
}

}  // namespace

// Any autocorrection value other than AutocorrectionTypeNo turns correcting on; secureEntry
// becomes 1 or 0.
WebTraits::WebTraits(KeyboardType keyboardType, AutocapitalizationType autocapitalization,
                     AutocorrectionType autocorrection, ReturnKeyType returnKey, bool secureEntry,
                     const std::string& contentType)
    : inputMode(web::inputMode(keyboardType)),
      autocapitalize(web::autocapitalize(autocapitalization)),
      autocorrect(autocorrection != AutocorrectionTypeNo ? 1 : 0),
      enterKeyHint(web::enterKeyHint(returnKey)),
      secure(secureEntry ? 1 : 0),
      autocomplete(web::autocomplete(contentType)) {}

}  // namespace platform::web
