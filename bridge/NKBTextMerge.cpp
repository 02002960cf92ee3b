/*
 * Merges an engine's text push with the player's edits to a field, both made against a shared
 * base. changeBetween reduces each side to one replaced range of the base. merge chooses a case
 * from those two ranges; when the ranges are apart, it splices both replacements into the base and
 * maps the player's selection through the engine's change. mapped applies that same position
 * mapping to a single position. Positions are UTF-16 units, worked in 64 bits and clamped back to
 * int32.
 */
#include "bridge/NKBTextMerge.h"

#include <algorithm>
#include <limits>

#include "platform/Unicode.h"

namespace {

using platform::unicode::isHighSurrogate;
using platform::unicode::isLowSurrogate;

// One side's change of the base: base[start, end) replaced by the `inserted` units that start at
// `start` in that side's text (the common prefix is the same length in both).
struct Change {
    size_t start;
    size_t end;
    size_t inserted;

    int64_t growth() const {
        return static_cast<int64_t>(inserted) - static_cast<int64_t>(end - start);
    }
};

// The one range in which `changed` differs from `base`, its ends never inside a surrogate pair.
Change changeBetween(const std::u16string& base, const std::u16string& changed) {
    const size_t shorter = std::min(base.size(), changed.size());
    size_t prefix = 0;
    while (prefix < shorter && base[prefix] == changed[prefix]) {
        ++prefix;
    }
    // A prefix ending just after a high surrogate would split a pair whose low halves differ, so
    // stepping back one unit puts the whole pair inside the change.
    if (prefix > 0 && isHighSurrogate(base[prefix - 1])) {
        --prefix;
    }
    size_t suffix = 0;
    while (suffix < shorter - prefix &&
           base[base.size() - 1 - suffix] == changed[changed.size() - 1 - suffix]) {
        ++suffix;
    }
    // A suffix that begins with a low surrogate would leave its high half inside the change, so
    // that unit goes back to the range.
    if (suffix > 0 && suffix < base.size() && isLowSurrogate(base[base.size() - suffix])) {
        --suffix;
    }
    return {prefix, base.size() - suffix, changed.size() - suffix - prefix};
}

int32_t toInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

NKBTextMerge::Result NKBTextMerge::merge(const std::u16string& base,
                                         const NKBTextWithSelection& push,
                                         const NKBTextWithSelection& field) {
    if (field.text == base) {
        const Change engine = changeBetween(base, push.text);
        return {Outcome::Push, push,
                Range{static_cast<int64_t>(engine.start), static_cast<int64_t>(engine.end)}};
    }
    if (push.text == base) {
        return {Outcome::Field, field, std::nullopt};
    }
    const Change engine = changeBetween(base, push.text);
    const Change player = changeBetween(base, field.text);
    // Two insertions at one place pass this test (engine.end == player.start), so the engine's
    // text is spliced in first.
    const bool engineFirst = engine.end <= player.start;
    // The player's range is neither wholly after nor wholly before the engine's, so they share a
    // unit and the push overwrites the player's change.
    if (!engineFirst && player.end > engine.start) {
        return {Outcome::Push, push, std::nullopt};
    }

    const Change& first = engineFirst ? engine : player;
    const Change& second = engineFirst ? player : engine;
    const std::u16string& firstText = engineFirst ? push.text : field.text;
    const std::u16string& secondText = engineFirst ? field.text : push.text;
    // Each side's inserted units are read at the same start in its own text, since the common
    // prefix has equal length in both. Example: base "abcd", push "aXbcd" {1,1,1} and field
    // "abcdY" {4,4,1} give "aXbcdY".
    std::u16string text = base.substr(0, first.start);
    text.append(firstText, first.start, first.inserted);
    text.append(base, first.end, second.start - first.end);
    text.append(secondText, second.start, second.inserted);
    text.append(base, second.end);

    // The engine's range as it lies in the field, and where its replacement ends.
    const int64_t shift = engineFirst ? 0 : player.growth();
    const int64_t rangeStart = static_cast<int64_t>(engine.start) + shift;
    const int64_t rangeEnd = static_cast<int64_t>(engine.end) + shift;
    // A caret exactly at an engine insertion stays before the inserted text, because of the <=
    // test. In the example above, a caret at 5, after "Y", maps to 5 + 1 = 6.
    const auto map = [&](int32_t position) {
        if (position <= rangeStart) {
            return position;
        }
        if (position >= rangeEnd) {
            return toInt32(position + engine.growth());
        }
        return toInt32(rangeStart + static_cast<int64_t>(engine.inserted));
    };
    return {Outcome::Combined,
            {std::move(text), map(field.selectionStart), map(field.selectionEnd)},
            Range{rangeStart, rangeEnd}};
}

int32_t NKBTextMerge::mapped(const std::u16string& base, const std::u16string& changed,
                             int32_t position) {
    // Same mapping as merge's. For example, base "abcd" to "aXYd" is {1,3,2}, which sends 2 to 3
    // and 4 to 4.
    const Change change = changeBetween(base, changed);
    if (position <= static_cast<int64_t>(change.start)) {
        return position;
    }
    if (position >= static_cast<int64_t>(change.end)) {
        return toInt32(position + change.growth());
    }
    return toInt32(static_cast<int64_t>(change.start + change.inserted));
}
