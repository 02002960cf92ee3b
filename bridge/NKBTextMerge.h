#pragma once

#include <cstdint>
#include <optional>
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

    // Units [start, end) of a text.
    struct Range {
        int64_t start = 0;
        int64_t end = 0;
    };

    struct Result {
        Outcome outcome;
        NKBTextWithSelection value;
        // Where the value is the field with only the engine's change made (the push as made on
        // the base the field still holds, or both changes combined): the field's units that the
        // engine's change replaces. None when the push overwrote the player's change or nothing
        // changed.
        std::optional<Range> engineRange;
    };

    static Result merge(const std::u16string& base, const NKBTextWithSelection& push,
                        const NKBTextWithSelection& field);

    // Where a position in `base` lies in `changed`, taking their difference as one replaced
    // range: before it the position stays, after it it moves with the text, inside it it goes to
    // the end of the replacement.
    static int32_t mapped(const std::u16string& base, const std::u16string& changed,
                          int32_t position);
};
