#pragma once

#include <cstdint>
#include <string>

// Text and selection (UTF-16 units) as one side holds them.
struct NKBTextWithSelection {
    std::u16string text;
    int32_t selectionStart = 0;
    int32_t selectionEnd = 0;
};

// Merges an engine's push with the player's edits made since the text the push was made against
// (its base). Pure: no platform, no engine.
//   - The field still holds the base: the push applies as made.
//   - The push equals its base (an echo): the field stays as the player left it.
//   - Both sides changed: each side's change is taken as one replaced range of the base (the
//     common prefix and suffix against the base, never splitting a surrogate pair). Ranges that
//     do not share a unit are combined (an insertion at the edge of the other side's range, or
//     two insertions at one place, count as apart; at one place the engine's text comes first),
//     the player's selection following the engine's change. Ranges that overlap: the push wins.
class NKBTextMerge {
  public:
    enum class Outcome {
        Push,      // the push as made, its selection included
        Field,     // the field unchanged
        Combined,  // both changes, with the player's selection mapped through the engine's
    };

    struct Result {
        Outcome outcome;
        NKBTextWithSelection value;
    };

    static Result merge(const std::u16string& base, const NKBTextWithSelection& push,
                        const NKBTextWithSelection& field);
};
