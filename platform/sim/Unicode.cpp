// Unicode services of the simulated phone: ICU.
#include "platform/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>

#include <limits>

#include "platform/UnicodeConversions.h"

namespace platform::unicode {

namespace {

constexpr UChar32 replacementCharacter = 0xFFFD;

// Runs an ICU conversion twice: once to measure, once into a buffer of the measured size.
// `convert(destination, capacity, length, status)` is called with a null destination first.
template <typename Output, typename Convert>
std::optional<Output> convertMeasured(size_t inputLength, Convert&& convert) {
    // ICU takes int32_t lengths, so a longer input is refused rather than truncated; the callers'
    // narrowing casts are only used after this check.
    if (inputLength > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        return std::nullopt;
    }
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The null, zero-capacity call only measures: ICU reports the needed length with
    // U_BUFFER_OVERFLOW_ERROR, or reports success for an empty input.
    convert(nullptr, 0, &length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return std::nullopt;
    }
    // The buffer is exactly the measured size; the string types keep their own terminator past
    // size(), so none is needed from ICU.
    Output output(static_cast<size_t>(length), typename Output::value_type{});
    status = U_ZERO_ERROR;
    convert(output.data(), length, &length, &status);
    // A full buffer without room for a terminator is not an error here.
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return output;
}

std::optional<std::string> conversionToUtf8(std::u16string_view text, bool replacing) {
    const auto units = static_cast<int32_t>(text.size());
    return convertMeasured<std::string>(
        text.size(), [&](char* destination, int32_t capacity, int32_t* length, UErrorCode* status) {
            if (replacing) {
                // With substitution, each lone surrogate becomes U+FFFD, which takes three bytes,
                // so u"a\xD800" gives 4 bytes; the strict call fails instead, giving nullopt.
                u_strToUTF8WithSub(destination, capacity, length, text.data(), units,
                                   replacementCharacter, nullptr, status);
            } else {
                u_strToUTF8(destination, capacity, length, text.data(), units, status);
            }
        });
}

std::optional<std::u16string> conversionToUtf16(std::string_view text, bool replacing) {
    const auto bytes = static_cast<int32_t>(text.size());
    return convertMeasured<std::u16string>(text.size(), [&](char16_t* destination, int32_t capacity,
                                                            int32_t* length, UErrorCode* status) {
        if (replacing) {
            // Each ill-formed UTF-8 sequence becomes U+FFFD here; the strict call fails on it,
            // giving nullopt.
            u_strFromUTF8WithSub(destination, capacity, length, text.data(), bytes,
                                 replacementCharacter, nullptr, status);
        } else {
            u_strFromUTF8(destination, capacity, length, text.data(), bytes, status);
        }
    });
}

}  // namespace

std::vector<CodePointRange> emojiRanges() {
    USet* const set = uset_openEmpty();
    // The result is the union of the two properties; a property ICU cannot supply is skipped,
    // leaving the list shorter.
    for (const UProperty property : {UCHAR_EMOJI, UCHAR_EMOJI_COMPONENT}) {
        UErrorCode status = U_ZERO_ERROR;
        const USet* const propertySet = u_getBinaryPropertySet(property, &status);
        if (U_SUCCESS(status) && propertySet != nullptr) {
            uset_addAll(set, propertySet);
        }
    }
    std::vector<CodePointRange> ranges;
    // A USet keeps sorted, disjoint ranges, so overlaps between the two properties come out
    // merged; each range includes both of its ends.
    const int32_t items = uset_getItemCount(set);
    for (int32_t item = 0; item < items; ++item) {
        UChar32 start = 0;
        UChar32 end = 0;
        UErrorCode status = U_ZERO_ERROR;
        // Property sets hold ranges only (no strings): a string item answers a length above 0.
        if (uset_getItem(set, item, &start, &end, nullptr, 0, &status) == 0 && U_SUCCESS(status)) {
            ranges.push_back({static_cast<char32_t>(start), static_cast<char32_t>(end)});
        }
    }
    uset_close(set);
    return ranges;
}

bool isWhiteSpace(char32_t codePoint) {
    // Tests the Unicode White_Space property, so U+00A0 no-break space counts as well as ' '.
    return u_isUWhiteSpace(static_cast<UChar32>(codePoint)) != 0;
}

LetterCategory letterCategory(char32_t codePoint) {
    // The masks are checked in this order, so reaching the L mask means a modifier or other letter
    // (Lm, Lo). Examples: 'a' is Lowercase, 'A' Uppercase, U+01C5 Titlecase, U+0301 combining
    // acute Mark, and '1' None.
    const uint32_t mask = U_MASK(u_charType(static_cast<UChar32>(codePoint)));
    if ((mask & U_GC_LL_MASK) != 0) {
        return LetterCategory::Lowercase;
    }
    if ((mask & U_GC_LU_MASK) != 0) {
        return LetterCategory::Uppercase;
    }
    if ((mask & U_GC_LT_MASK) != 0) {
        return LetterCategory::Titlecase;
    }
    if ((mask & U_GC_L_MASK) != 0) {
        return LetterCategory::Uncased;
    }
    return (mask & U_GC_M_MASK) != 0 ? LetterCategory::Mark : LetterCategory::None;
}

char32_t toLowercase(char32_t codePoint) {
    // Uses the simple one-to-one mapping: 'A' gives 'a', and a code point without a lowercase form
    // comes back unchanged.
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(codePoint)));
}

char32_t toTitlecase(char32_t codePoint) {
    // Titlecase differs from uppercase for digraphs: U+01C6 gives U+01C5, not U+01C4.
    return static_cast<char32_t>(u_totitle(static_cast<UChar32>(codePoint)));
}

std::optional<std::string> conversions::toUtf8(std::u16string_view text, bool replacing) {
    return conversionToUtf8(text, replacing);
}

size_t conversions::toUtf8Into(std::u16string_view text, char* destination) {
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // A UTF-16 unit needs at most 3 bytes (a pair, two units, needs 4), plus 1 for ICU's
    // terminator: u"é" gets capacity 4 and returns 2.
    u_strToUTF8WithSub(destination, static_cast<int32_t>(3 * text.size() + 1), &length, text.data(),
                       static_cast<int32_t>(text.size()), replacementCharacter, nullptr, &status);
    // A failure answers 0, the same as an empty text.
    return U_SUCCESS(status) ? static_cast<size_t>(length) : 0;
}

std::optional<std::u16string> conversions::toUtf16(std::string_view utf8, bool replacing) {
    return conversionToUtf16(utf8, replacing);
}

}  // namespace platform::unicode
