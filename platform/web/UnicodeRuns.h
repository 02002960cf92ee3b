#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/Unicode.h"

namespace platform::unicode {

// Character properties kept as runs of code points. A run starts at its code point and lasts until
// the next run starts; within it the property alternates with period two: code points at an even
// distance from the start take one value, those at an odd distance the other. One run so covers a
// stretch of one value as well as one of alternating capitals and small letters, as many scripts
// have. The runs cover every code point up to U+10FFFF, the stretches without the property
// included; a value past U+10FFFF has none.

constexpr char32_t lastCodePoint = 0x10FFFF;

// A run of letter categories in one word: its first code point in the high 24 bits, the category
// at even distances in the next nibble and the one at odd distances in the lowest.
using LetterCategoryRun = uint32_t;

constexpr LetterCategoryRun letterCategoryRun(char32_t first, LetterCategory even,
                                              LetterCategory odd) {
    return (uint32_t{first} << 8) | (static_cast<uint32_t>(even) << 4) | static_cast<uint32_t>(odd);
}

// How a code point maps to its lower- and titlecase: by the distance to add to it.
struct CaseDistances {
    int32_t lower = 0;
    int32_t title = 0;
    friend bool operator==(const CaseDistances&, const CaseDistances&) = default;
};

// A run of case mappings: its first code point and, at even and at odd distances from it, the
// index of the code point's distances in the table of distinct distances.
struct CaseRun {
    char32_t first = 0;
    uint8_t even = 0;
    uint8_t odd = 0;
};

namespace runs {

// Whether the code point lies at an odd distance from the run's first code point.
constexpr bool atOddDistance(char32_t first, char32_t codePoint) {
    return ((codePoint - first) & 1U) != 0;
}

constexpr LetterCategory letterCategoryIn(std::span<const LetterCategoryRun> table,
                                          char32_t codePoint) {
    if (codePoint > lastCodePoint) {
        return LetterCategory::None;
    }
    // The last run that starts at or before the code point.
    const auto after =
        std::upper_bound(table.begin(), table.end(),
                         letterCategoryRun(codePoint, LetterCategory{0xF}, LetterCategory{0xF}));
    if (after == table.begin()) {
        return LetterCategory::None;
    }
    const LetterCategoryRun run = *(after - 1);
    const uint32_t category = atOddDistance(run >> 8, codePoint) ? run & 0xFU : (run >> 4) & 0xFU;
    return static_cast<LetterCategory>(category);
}

constexpr CaseDistances caseDistancesIn(std::span<const CaseRun> table,
                                        std::span<const CaseDistances> distances,
                                        char32_t codePoint) {
    if (codePoint > lastCodePoint) {
        return {};
    }
    const auto after =
        std::upper_bound(table.begin(), table.end(), codePoint,
                         [](char32_t value, const CaseRun& run) { return value < run.first; });
    if (after == table.begin()) {
        return {};
    }
    const CaseRun& run = *(after - 1);
    const uint8_t index = atOddDistance(run.first, codePoint) ? run.odd : run.even;
    return index < distances.size() ? distances[index] : CaseDistances{};
}

// The code point at a distance from another.
constexpr char32_t moved(char32_t codePoint, int32_t distance) {
    return static_cast<char32_t>(static_cast<int64_t>(codePoint) + distance);
}

}  // namespace runs

}  // namespace platform::unicode
