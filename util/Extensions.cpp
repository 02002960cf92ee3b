/*
 * Searches and comparisons over UTF-16 views, plus the hand-over of text to and from the engine.
 * Searches map std::u16string_view results to int32 indices, with -1 when nothing is found.
 * Equality and common prefix or suffix lengths compare raw memory, two bytes per unit, so units
 * are matched bit for bit. Engine strings are encoded by UnityStringEncoder and decoded by Utf,
 * and this file adds only the null-pointer case.
 */
#include "util/Extensions.h"

#include <algorithm>
#include <cstring>

#include "util/UnityStringEncoder.h"
#include "util/Utf.h"

namespace {

int32_t toIndex(std::u16string_view::size_type position) {
    // npos, the view's "not found", becomes -1.
    return position == std::u16string_view::npos ? -1 : static_cast<int32_t>(position);
}

}  // namespace

namespace Extensions {

// Searches and comparisons

char16_t charAt(std::u16string_view text, int32_t index) {
    // Unchecked, so the caller must pass an index inside the text.
    return text[static_cast<size_t>(index)];
}

int32_t indexOf(std::u16string_view text, char16_t unit) {
    return toIndex(text.find(unit));
}

int32_t lastIndexOf(std::u16string_view text, char16_t unit) {
    return toIndex(text.rfind(unit));
}

int32_t countOccurences(std::u16string_view text, char16_t unit) {
    return static_cast<int32_t>(std::count(text.begin(), text.end(), unit));
}

bool isEqualToString(std::u16string_view text, std::u16string_view other) {
    // Byte count is units × 2. An empty view skips memcmp, whose pointers must not be null even
    // for a length of zero.
    return text.size() == other.size() &&
           (text.empty() || std::memcmp(text.data(), other.data(), text.size() * 2) == 0);
}

size_t commonPrefixLength(std::u16string_view text, std::u16string_view other) {
    const size_t length = std::min(text.size(), other.size());
    size_t prefix = 0;
    // Large blocks, then small ones, then unit by unit inside the first small block that differs.
    for (const size_t block : {size_t{1024}, size_t{32}, size_t{1}}) {
        // Each pass resumes where the last stopped. For two 2000-unit texts first differing at
        // unit 1500, the 1024-unit pass stops at 1024, the 32-unit pass stops at 1472, and the
        // single-unit pass stops at 1500.
        while (prefix + block <= length &&
               std::memcmp(text.data() + prefix, other.data() + prefix, block * 2) == 0) {
            prefix += block;
        }
    }
    return prefix;
}

size_t commonSuffixLength(std::u16string_view text, std::u16string_view other) {
    const size_t length = std::min(text.size(), other.size());
    const char16_t* const textEnd = text.data() + text.size();
    const char16_t* const otherEnd = other.data() + other.size();
    size_t suffix = 0;
    for (const size_t block : {size_t{1024}, size_t{32}, size_t{1}}) {
        while (suffix + block <= length &&
               std::memcmp(textEnd - suffix - block, otherEnd - suffix - block, block * 2) == 0) {
            suffix += block;
        }
    }
    return suffix;
}

// Hand-over to and from the engine

char* toUnityString(std::u16string_view text) {
    // The buffer passes to the caller, who releases it through freeUnityString.
    return UnityStringEncoder().toUnityString(text);
}

void freeUnityString(void* buffer) {
    UnityStringEncoder::release(buffer);
}

int64_t unityStringsOutstanding() {
    return UnityStringEncoder::copiesOutstanding();
}

std::optional<std::u16string> fromUnityString(const char* utf8) {
    // A null pointer reads as empty text, not as a decoding failure.
    if (utf8 == nullptr) {
        return std::u16string();
    }
    return Utf::toUtf16(utf8);
}

std::u16string fromUnityStringReplacing(const char* utf8) {
    if (utf8 == nullptr) {
        return std::u16string();
    }
    return Utf::toUtf16Replacing(utf8);
}

}  // namespace Extensions
