#include "validation/NKBAcceptedText.h"

#include "util/NKBUtil.h"

NKBAcceptedText::NKBAcceptedText(const char16_t* text, int32_t textLength)
    : text_(text), length_(text == nullptr || textLength < 0 ? 0 : textLength) {}

std::optional<char16_t> NKBAcceptedText::unitAt(int32_t index) const {
    if (index < 0 || index >= length_) {
        return std::nullopt;
    }
    return text_[index];
}

std::optional<char16_t> NKBAcceptedText::unitBefore(int32_t position) const {
    return position <= 0 ? std::nullopt : unitAt(position - 1);
}

bool NKBAcceptedText::contains(char16_t unit) const {
    return NKBUtil::contains(unit, text_, length_);
}

int32_t NKBAcceptedText::lastIndexOf(char16_t unit) const {
    return NKBUtil::lastIndexOf(unit, text_, length_);
}

int32_t NKBAcceptedText::countOccurences(char16_t unit) const {
    return NKBUtil::countOccurences(unit, text_, length_);
}
