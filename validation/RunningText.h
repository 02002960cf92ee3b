#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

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
    // Occurrences of the few units a rule set counts (see RunningText).
    std::array<int32_t, 4> counts{};
    // With every unit counted: the highest count reached.
    int32_t highestCount = 0;
};

// How the occurrences of units are known while a text is rebuilt: not at all (nothing asks, or
// every answer would decide alike), for a few units in the state, or for every unit in a tally.
enum class Counting { None, Few, All };

// The accepted text of a rebuild as seen by the rules, answered from a RebuildState: the unit
// just before the end and the one before it, and the presence, count and last index of the units
// the built-in kinds ask about ("." "@" and the apostrophe). Counting::Few answers
// countOccurences from the state's counts of the given units (0 for any other unit);
// Counting::All from a tally of every unit (one counter per UTF-16 unit). Positions asked about
// are always the length of the text, as in a rebuild.
template <Counting counting>
class RunningText {
  public:
    // Holds its own copy of the state, so that the compiler can keep it in registers while the
    // tally and the output are written; state() gives it back.
    RunningText(const RebuildState& state, int32_t* tally, const char16_t* countedUnits,
                size_t countedCount)
        : state_(state), tally_(tally), countedUnits_(countedUnits), countedCount_(countedCount) {}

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

    bool contains(char16_t unit) const { return countOccurences(unit) > 0; }

    int32_t lastIndexOf(char16_t /*dot*/) const { return state_.lastDot; }

    int32_t countOccurences(char16_t unit) const {
        if constexpr (counting == Counting::All) {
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

  private:
    RebuildState state_;
    int32_t* tally_;
    const char16_t* countedUnits_;
    size_t countedCount_;
};
