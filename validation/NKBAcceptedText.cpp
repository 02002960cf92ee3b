/*
 * Wraps a caller's UTF-16 buffer and a length without copying. The length is clamped once in the
 * constructor, so every lookup can test against it. Single-unit lookups return nullopt outside the
 * text. Searches and unit counts go through NKBUtil's buffer scans. codePointBefore and
 * countOccurences join surrogate pairs, so a character above U+FFFF is seen as one.
 */
#include "validation/NKBAcceptedText.h"

#include <string_view>

#include "util/CodePoints.h"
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

// Example: units A, high, low at position 3. last is the low half and first the high half, so the
// joined code point is returned. At position 2, last is the high half and first is A, so the high
// half comes back alone.
std::optional<char32_t> NKBAcceptedText::codePointBefore(int32_t position) const {
    const std::optional<char16_t> last = unitBefore(position);
    if (!last) {
        return std::nullopt;
    }
    const std::optional<char16_t> first = unitBefore(position - 1);
    if (first && CodePoints::isHighSurrogate(*first) && CodePoints::isLowSurrogate(*last)) {
        return CodePoints::join(*first, *last);
    }
    return *last;
}

bool NKBAcceptedText::contains(char16_t unit) const {
    return NKBUtil::contains(unit, text_, length_);
}

int32_t NKBAcceptedText::lastIndexOf(char16_t unit) const {
    return NKBUtil::lastIndexOf(unit, text_, length_);
}

int32_t NKBAcceptedText::countOccurences(char32_t codePoint) const {
    // A code point up to U+FFFF is one unit and is counted directly. Above that, the text is
    // walked by code points, so each pair counts once.
    if (!CodePoints::isSupplementary(codePoint)) {
        return NKBUtil::countOccurences(static_cast<char16_t>(codePoint), text_, length_);
    }
    int32_t count = 0;
    CodePoints::forEach(std::u16string_view(text_, static_cast<size_t>(length_)),
                        [&](char32_t character) { count += character == codePoint ? 1 : 0; });
    return count;
}
