#pragma once

#include <string>

#include "platform/InputTraits.h"

namespace platform::web {

// An input's traits as the attributes of a page's <input> or <textarea>: the keyboard type as
// inputmode, the capitalisation as autocapitalize, the return key as enterkeyhint, the content
// type as an autocomplete hint ("off" for none), and whether it corrects words and hides its text.
// The strings are literals that live as long as the program.
struct WebTraits {
    WebTraits(KeyboardType keyboardType, AutocapitalizationType autocapitalization,
              AutocorrectionType autocorrection, ReturnKeyType returnKey, bool secureEntry,
              const std::string& contentType);

    const char* inputMode;
    const char* autocapitalize;
    int autocorrect;
    const char* enterKeyHint;
    int secure;
    const char* autocomplete;
};

}  // namespace platform::web
