#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Operations on platform text (UTF-16, one element per code unit) and its hand-over to and from
// the engine (NUL-terminated UTF-8). The searches here are the only ones: NKBUtil's searches over
// a buffer are these over the buffer's units.
namespace Extensions {

// The unit at the index, which must lie inside the text.
char16_t charAt(std::u16string_view text, int32_t index);

// Index of the first or last unit equal to the given one, -1 when there is none.
int32_t indexOf(std::u16string_view text, char16_t unit);
int32_t lastIndexOf(std::u16string_view text, char16_t unit);

// Number of units equal to the given one.
int32_t countOccurences(std::u16string_view text, char16_t unit);

// True when both texts hold the same units in the same order. Compares memory in bulk, not unit
// by unit.
bool isEqualToString(std::u16string_view text, std::u16string_view other);

// The index of the first unit from `from` on for which `matches` holds, or the text's length when
// none does. Blocks of units are tested without stopping inside them, so that the compiler tests
// many units at once; `matches` must be cheap and free of side effects.
template <typename Predicate>
size_t findUnit(std::u16string_view text, size_t from, Predicate matches) {
    constexpr size_t block = 64;
    const char16_t* const units = text.data();
    size_t index = from;
    for (; index + block <= text.size(); index += block) {
        unsigned found = 0;
        for (size_t i = 0; i < block; ++i) {
            found |= static_cast<unsigned>(matches(units[index + i]));
        }
        if (found != 0) {
            break;
        }
    }
    for (; index < text.size(); ++index) {
        if (matches(units[index])) {
            return index;
        }
    }
    return text.size();
}

// The number of units at the start of both texts that are equal; found in bulk.
size_t commonPrefixLength(std::u16string_view text, std::u16string_view other);
// The number of units at the end of both texts that are equal; found in bulk.
size_t commonSuffixLength(std::u16string_view text, std::u16string_view other);

// A fresh malloc'd NUL-terminated UTF-8 copy of the text, owned by the caller (free it with
// free). The copy ends at the first U+0000, as a C string does; a lone surrogate becomes U+FFFD.
// Returns null only when memory cannot be had, which includes a text of more than 715,827,882
// units (a UTF-8 form that could outgrow 2 GiB).
char* toUnityString(std::u16string_view text);

// Frees a buffer that toUnityString made; null is allowed.
void freeUnityString(void* buffer);

// The buffers toUnityString has made and freeUnityString has not yet freed, in a build that
// counts them (NKB_COUNT_TEXT_BUFFERS, set in builds with tests, so that a test can tell that
// the engine's side gave every text back); -1 in a build that does not. Thread-safe.
int64_t unityStringsOutstanding();

// The text of a NUL-terminated UTF-8 string from the engine: empty for a null pointer, absent for
// bytes that are not valid UTF-8 (overlong forms, encoded surrogates, truncated or stray
// sequences, code points past U+10FFFF) and for a string longer than 2^31 - 1 bytes.
std::optional<std::u16string> fromUnityString(const char* utf8);

// The same text decoded leniently: each maximal ill-formed subsequence becomes U+FFFD, so there is
// always a text (empty for a null pointer and for a string longer than 2^31 - 1 bytes).
std::u16string fromUnityStringReplacing(const char* utf8);

}  // namespace Extensions
