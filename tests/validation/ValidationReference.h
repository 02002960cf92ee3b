#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class NKBCharacterValidator;

// A deliberately literal, slow rebuild of a text by the per-unit validation rules: every question
// about the accepted text is a fresh scan of it, letters and cases come from the Unicode
// categories and the C library's toupper and tolower as the rules define them. The fast
// validator must give the same results.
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
