#pragma once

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
};

// The accepted text of a rebuild as seen by the rules, answered from a RebuildState: the unit
// just before the end and the one before it, and the presence, count and last index of the units
// the built-in kinds ask about ("." "@" and the apostrophe). With Counting, a tally of every unit
// (one counter per UTF-16 unit) answers countOccurences for any unit. Positions asked about are
// always the length of the text, as in a rebuild.
template <bool Counting>
class RunningText {
  public:
    RunningText(RebuildState& state, int32_t* tally) : state_(state), tally_(tally) {}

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
        if constexpr (Counting) {
            return tally_[unit];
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
        if constexpr (Counting) {
            ++tally_[unit];
        }
        ++state_.length;
    }

  private:
    RebuildState& state_;
    int32_t* tally_;
};
