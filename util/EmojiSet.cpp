#include "util/EmojiSet.h"

#include <unicode/uchar.h>
#include <unicode/uset.h>

#include <string_view>

namespace {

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
        size_ += (word & bit) == 0 ? 1 : 0;
        word |= bit;
    };
    for (const UProperty property : {UCHAR_EMOJI, UCHAR_EMOJI_COMPONENT}) {
        UErrorCode status = U_ZERO_ERROR;
        const USet* const set = u_getBinaryPropertySet(property, &status);
        if (U_FAILURE(status) || set == nullptr) {
            continue;
        }
        const int32_t items = uset_getItemCount(set);
        for (int32_t item = 0; item < items; ++item) {
            UChar32 start = 0;
            UChar32 end = 0;
            status = U_ZERO_ERROR;
            // Property sets hold ranges only (no strings): a string item answers a length above 0.
            if (uset_getItem(set, item, &start, &end, nullptr, 0, &status) != 0 ||
                U_FAILURE(status)) {
                continue;
            }
            for (UChar32 codePoint = start; codePoint <= end; ++codePoint) {
                add(static_cast<char32_t>(codePoint));
            }
        }
    }
    for (const char32_t codePoint : neverEmoji) {
        uint64_t& word = bits_[codePoint / 64];
        const uint64_t bit = uint64_t{1} << (codePoint % 64);
        size_ -= (word & bit) != 0 ? 1 : 0;
        word &= ~bit;
    }
}

bool EmojiSet::contains(char32_t codePoint) const {
    return codePoint < codePointCount && (bits_[codePoint / 64] >> (codePoint % 64) & 1U) != 0;
}
