#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class NKBCharacterValidator;

// A deliberately literal, slow rebuild of a text by the per-unit validation rules: every question
// about the accepted text is a fresh scan of it; the letters and marks of names and sentences are
// the Unicode categories L and M, their cases ICU's simple mappings, the custom rules' case changes
// the C library's toupper and tolower. The fast validator must give the same results.
namespace ValidationReference {

struct Settings {
    int32_t validation = 0;
    int32_t lineType = 0;
    const NKBCharacterValidator* validator = nullptr;
};

std::u16string validate(const Settings& settings, std::u16string_view text,
                        std::u16string_view textToAppend, int32_t caretPosition,
                        int32_t selectionStartPosition);

}  // namespace ValidationReference
