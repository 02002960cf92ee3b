#include "UnicodeTableBuilder.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace platform::unicode {

namespace {

// A run of period two over a property's values: its first code point and its two values.
template <typename Value>
struct Run {
    char32_t first;
    Value even;
    Value odd;
};

// The fewest runs a greedy pass finds: each run goes on while the code points keep alternating
// between the values of its first two.
template <typename Value, typename Property>
std::vector<Run<Value>> runsOf(Property property) {
    std::vector<Run<Value>> runs;
    char32_t first = 0;
    while (first <= lastCodePoint) {
        const Value even = property(first);
        const Value odd = first < lastCodePoint ? property(first + 1) : even;
        char32_t end = first + 1;
        while (end <= lastCodePoint &&
               property(end) == (runs::atOddDistance(first, end) ? odd : even)) {
            ++end;
        }
        runs.push_back({first, even, odd});
        first = end;
    }
    return runs;
}

}  // namespace

std::vector<CodePointRange> UnicodeTableBuilder::whiteSpaceRanges() {
    std::vector<CodePointRange> ranges;
    for (char32_t codePoint = 0; codePoint <= lastCodePoint; ++codePoint) {
        if (!isWhiteSpace(codePoint)) {
            continue;
        }
        if (!ranges.empty() && ranges.back().last + 1 == codePoint) {
            ranges.back().last = codePoint;
        } else {
            ranges.push_back({codePoint, codePoint});
        }
    }
    return ranges;
}

std::vector<LetterCategoryRun> UnicodeTableBuilder::letterCategoryRuns() {
    std::vector<LetterCategoryRun> table;
    for (const auto& run : runsOf<LetterCategory>(letterCategory)) {
        table.push_back(letterCategoryRun(run.first, run.even, run.odd));
    }
    return table;
}

UnicodeTableBuilder::CaseTables UnicodeTableBuilder::caseTables() {
    const auto distances = [](char32_t codePoint) {
        const auto distance = [codePoint](char32_t mapped) {
            return static_cast<int32_t>(static_cast<int64_t>(mapped) - codePoint);
        };
        return CaseDistances{distance(toLowercase(codePoint)), distance(toTitlecase(codePoint))};
    };
    CaseTables tables;
    // The first distinct distances are none at all, the most common.
    tables.distances.push_back({});
    const auto indexOf = [&tables](const CaseDistances& value) {
        auto found = std::find(tables.distances.begin(), tables.distances.end(), value);
        if (found == tables.distances.end()) {
            tables.distances.push_back(value);
            found = std::prev(tables.distances.end());
        }
        const auto index = std::distance(tables.distances.begin(), found);
        if (index > 0xFF) {
            throw std::length_error("more distinct case distances than a run can index");
        }
        return static_cast<uint8_t>(index);
    };
    for (const auto& run : runsOf<CaseDistances>(distances)) {
        tables.runs.push_back({run.first, indexOf(run.even), indexOf(run.odd)});
    }
    return tables;
}

}  // namespace platform::unicode
