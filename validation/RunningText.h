#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "util/CodePoints.h"
#include "validation/KindRules.h"

// What the rules may ask about the accepted text at one point of a rebuild, kept in step as units
// are accepted, so that a rebuild can stop at any point and later go on from there.
struct RebuildState {
    int32_t length = 0;
    int32_t dotCount = 0;
    int32_t lastDot = -1;
    char16_t previous = 0;        // meaningful when length >= 1
    char16_t beforePrevious = 0;  // meaningful when length >= 2
    bool hasAt = false;
    bool hasApostrophe = false;
    // Custom rules: a high surrogate read last, whose low half may come with the next units.
    char16_t pendingHigh = 0;
    // Occurrences of the few characters a rule set counts (see RunningText).
    std::array<int32_t, 4> counts{};
    // With every unit counted: the highest count reached.
    int32_t highestCount = 0;
};

// How the occurrences of units are known while a text is rebuilt: not at all (nothing asks, or
// every answer would decide alike), for a few units in the state, or for every unit in a tally.
enum class Counting { None, Few, All };

// The accepted text of a rebuild as seen by the rules, answered from a RebuildState: the unit
// just before the end and the one before it, and the presence, count and last index of the units
// the built-in kinds ask about ("." "@" and the apostrophe). For custom rules, characters are code
// points: Counting::Few answers countOccurences from the state's counts of the given characters
// (0 for any other); Counting::All from a tally of every character (one counter per UTF-16 unit,
// and a map for the characters above U+FFFF). Positions asked about are always the length of the
// text, as in a rebuild.
template <Counting counting>
class RunningText {
  public:
    // Holds its own copy of the state, so that the compiler can keep it in registers while the
    // tally and the output are written; state() gives it back.
    RunningText(const RebuildState& state, int32_t* tally,
                std::unordered_map<char32_t, int32_t>* supplementaryTally,
                const char32_t* countedUnits, size_t countedCount)
        : state_(state),
          tally_(tally),
          supplementaryTally_(supplementaryTally),
          countedUnits_(countedUnits),
          countedCount_(countedCount) {}

    const RebuildState& state() const { return state_; }

    int32_t length() const { return state_.length; }

    std::optional<char16_t> unitBefore(int32_t position) const {
        if (position == state_.length && position >= 1) {
            return state_.previous;
        }
        if (position == state_.length - 1 && position >= 1) {
            return state_.beforePrevious;
        }
        return std::nullopt;
    }

    // The character just before a position: the unit there, or the code point of the surrogate
    // pair that ends there.
    std::optional<char32_t> codePointBefore(int32_t position) const {
        if (position != state_.length || position < 1) {
            return std::nullopt;
        }
        if (CodePoints::isLowSurrogate(state_.previous) && position >= 2 &&
            CodePoints::isHighSurrogate(state_.beforePrevious)) {
            return CodePoints::join(state_.beforePrevious, state_.previous);
        }
        return state_.previous;
    }

    bool contains(char16_t unit) const { return countOccurences(unit) > 0; }

    int32_t lastIndexOf(char16_t /*dot*/) const { return state_.lastDot; }

    int32_t countOccurences(char32_t unit) const {
        if constexpr (counting == Counting::All) {
            if (CodePoints::isSupplementary(unit)) [[unlikely]] {
                const auto found = supplementaryTally_->find(unit);
                return found == supplementaryTally_->end() ? 0 : found->second;
            }
            return tally_[unit];
        } else if constexpr (counting == Counting::Few) {
            for (size_t i = 0; i < countedCount_; ++i) {
                if (countedUnits_[i] == unit) {
                    return state_.counts[i];
                }
            }
            return 0;
        } else {
            switch (unit) {
                case u'.':
                    return state_.dotCount;
                case u'@':
                    return state_.hasAt ? 1 : 0;
                case KindRules::apostrophe:
                    return state_.hasApostrophe ? 1 : 0;
                default:
                    return 0;
            }
        }
    }

    void append(char16_t unit) {
        state_.beforePrevious = state_.previous;
        state_.previous = unit;
        if (unit == u'.') {
            ++state_.dotCount;
            state_.lastDot = state_.length;
        } else if (unit == u'@') {
            state_.hasAt = true;
        } else if (unit == KindRules::apostrophe) {
            state_.hasApostrophe = true;
        }
        if constexpr (counting == Counting::All) {
            state_.highestCount = std::max(state_.highestCount, ++tally_[unit]);
        } else if constexpr (counting == Counting::Few) {
            for (size_t i = 0; i < countedCount_; ++i) {
                state_.counts[i] += countedUnits_[i] == unit ? 1 : 0;
            }
        }
        ++state_.length;
    }

    // Appends a character above U+FFFF as its surrogate pair, counted once as its code point.
    void appendSupplementary(char32_t codePoint) {
        state_.beforePrevious = CodePoints::highOf(codePoint);
        state_.previous = CodePoints::lowOf(codePoint);
        if constexpr (counting == Counting::All) {
            state_.highestCount =
                std::max(state_.highestCount, ++(*supplementaryTally_)[codePoint]);
        } else if constexpr (counting == Counting::Few) {
            for (size_t i = 0; i < countedCount_; ++i) {
                state_.counts[i] += countedUnits_[i] == codePoint ? 1 : 0;
            }
        }
        state_.length += 2;
    }

  private:
    RebuildState state_;
    int32_t* tally_;
    std::unordered_map<char32_t, int32_t>* supplementaryTally_;
    const char32_t* countedUnits_;
    size_t countedCount_;
};
