// Unicode services of the web platform: the conversions are the browser's own (TextEncoder,
// TextDecoder), the character properties come from tables made from the host's ICU at build time.
#include "platform/Unicode.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "UnicodeTables.h"
#include "platform/UnicodeConversions.h"

// The browser's conversions (library_nkb_platform.js). Each answers a malloc'd buffer and writes
// its length in units through `length`; null when a strict conversion meets ill-formed input.
extern "C" {
void* nkb_utf8_from_utf16(const char16_t* text, int length, int replacing, int* outLength);
void* nkb_utf16_from_utf8(const char* text, int length, int replacing, int* outLength);
int nkb_utf8_into(const char16_t* text, int length, char* destination);
}

namespace platform::unicode {

namespace {

template <typename Output>
std::optional<Output> take(void* buffer, int length) {
    if (buffer == nullptr) {
        return std::nullopt;
    }
    const auto* const first = static_cast<const typename Output::value_type*>(buffer);
    Output output(first, first + length);
    std::free(buffer);
    return output;
}

std::optional<std::string> conversionToUtf8(std::u16string_view text, bool replacing) {
    int length = 0;
    return take<std::string>(
        nkb_utf8_from_utf16(text.data(), static_cast<int>(text.size()), replacing ? 1 : 0, &length),
        length);
}

std::optional<std::u16string> conversionToUtf16(std::string_view text, bool replacing) {
    int length = 0;
    return take<std::u16string>(
        nkb_utf16_from_utf8(text.data(), static_cast<int>(text.size()), replacing ? 1 : 0, &length),
        length);
}

}  // namespace

std::vector<CodePointRange> emojiRanges() {
    return {std::begin(emojiTable), std::end(emojiTable)};
}

bool isWhiteSpace(char32_t codePoint) {
    const auto* const end = std::end(whiteSpaceTable);
    const auto* const range = std::lower_bound(
        std::begin(whiteSpaceTable), end, codePoint,
        [](const CodePointRange& candidate, char32_t value) { return candidate.last < value; });
    return range != end && range->first <= codePoint;
}

LetterCategory letterCategory(char32_t codePoint) {
    return runs::letterCategoryIn(letterCategoryTable, codePoint);
}

namespace {

CaseDistances caseDistances(char32_t codePoint) {
    return runs::caseDistancesIn(caseRunTable, caseDistanceTable, codePoint);
}

}  // namespace

char32_t toLowercase(char32_t codePoint) {
    return runs::moved(codePoint, caseDistances(codePoint).lower);
}

char32_t toTitlecase(char32_t codePoint) {
    return runs::moved(codePoint, caseDistances(codePoint).title);
}

std::optional<std::string> conversions::toUtf8(std::u16string_view text, bool replacing) {
    return conversionToUtf8(text, replacing);
}

size_t conversions::toUtf8Into(std::u16string_view text, char* destination) {
    // The browser's encoder writes straight into the destination: no copy on the way.
    return static_cast<size_t>(
        nkb_utf8_into(text.data(), static_cast<int>(text.size()), destination));
}

std::optional<std::u16string> conversions::toUtf16(std::string_view utf8, bool replacing) {
    return conversionToUtf16(utf8, replacing);
}

}  // namespace platform::unicode
