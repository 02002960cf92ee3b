/*
 * Builds one bit per Unicode code point, packed into 64-bit words, from the platform's emoji
 * ranges, then clears the never-emoji characters. shared hands out a single instance built lazily
 * through a function-local static. contains is one bit test, and rangesText turns runs of set bits
 * into hexadecimal ranges. size_ is updated with each bit change, so it always equals the number
 * of set bits.
 */
#include "util/EmojiSet.h"

#include <cstdio>
#include <string_view>

#include "platform/Unicode.h"

namespace {

// One past U+10FFFF; it is a multiple of 64, so bits_ needs exactly 17408 words with no partial
// word.
constexpr char32_t codePointCount = 0x110000;
constexpr std::u32string_view neverEmoji = U" 0123456789#*";

}  // namespace

const EmojiSet& EmojiSet::shared() {
    static const EmojiSet set;
    return set;
}

EmojiSet::EmojiSet() : bits_(codePointCount / 64, 0) {
    const auto add = [this](char32_t codePoint) {
        uint64_t& word = bits_[codePoint / 64];
        const uint64_t bit = uint64_t{1} << (codePoint % 64);
        // Counts a code point only when its bit was still clear, so a code point that lies in two
        // overlapping ranges is counted once.
        size_ += (word & bit) == 0 ? 1 : 0;
        word |= bit;
    };
    for (const platform::unicode::CodePointRange& range : platform::unicode::emojiRanges()) {
        for (char32_t codePoint = range.first;
             codePoint <= range.last && codePoint < codePointCount; ++codePoint) {
            add(codePoint);
        }
    }
    // Runs after every range is added so these exclusions win; size_ drops only for bits that were
    // actually set.
    for (const char32_t codePoint : neverEmoji) {
        uint64_t& word = bits_[codePoint / 64];
        const uint64_t bit = uint64_t{1} << (codePoint % 64);
        size_ -= (word & bit) != 0 ? 1 : 0;
        word &= ~bit;
    }
}

bool EmojiSet::contains(char32_t codePoint) const {
    // The bound is tested first so that bits_ is never indexed past its end.
    return codePoint < codePointCount && (bits_[codePoint / 64] >> (codePoint % 64) & 1U) != 0;
}

std::string EmojiSet::rangesText() const {
    std::string text;
    for (char32_t codePoint = 0; codePoint < codePointCount; ++codePoint) {
        if (!contains(codePoint)) {
            continue;
        }
        char32_t last = codePoint;
        // Extends the run while the next bit is set; setting codePoint to last below lets the
        // loop's increment skip the whole run, so 41 through 43 set gives "41-43".
        while (last + 1 < codePointCount && contains(last + 1)) {
            ++last;
        }
        // The longest entry, " 10FFFF-10FFFF", takes 14 characters plus the NUL.
        char range[24];
        std::snprintf(range, sizeof range, "%s%X-%X", text.empty() ? "" : " ",
                      static_cast<unsigned>(codePoint), static_cast<unsigned>(last));
        text += range;
        codePoint = last;
    }
    return text;
}
