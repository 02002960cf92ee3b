// The emoji test of NKBUtil.
#include "util/EmojiSet.h"
#include "util/NKBUtil.h"

namespace {

// Calls visit(codePoint, index, units) for each code point of the text in order: a surrogate pair
// as the code point it encodes (two units), a lone surrogate as itself (one unit). Stops and
// answers true as soon as visit answers true.
template <typename Visit>
bool anyCodePoint(std::u16string_view text, Visit&& visit) {
    for (size_t index = 0; index < text.size();) {
        char32_t codePoint = text[index];
        size_t units = 1;
        const bool high = codePoint >= 0xD800 && codePoint <= 0xDBFF;
        if (high && index + 1 < text.size() && text[index + 1] >= 0xDC00 &&
            text[index + 1] <= 0xDFFF) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[index + 1] - 0xDC00);
            units = 2;
        }
        if (visit(codePoint, index, units)) {
            return true;
        }
        index += units;
    }
    return false;
}

}  // namespace

const EmojiSet& NKBUtil::emojiCharacterSet() {
    return EmojiSet::shared();
}

bool NKBUtil::isEmoji(char32_t codePoint) {
    return EmojiSet::shared().contains(codePoint);
}

bool NKBUtil::containsEmoji(std::u16string_view text) {
    // A lone line feed is the return key, never an emoji, whatever the set holds.
    if (text == u"\n") {
        return false;
    }
    const EmojiSet& set = EmojiSet::shared();
    return anyCodePoint(
        text, [&set](char32_t codePoint, size_t, size_t) { return set.contains(codePoint); });
}

std::u16string NKBUtil::removingEmoji(std::u16string_view text) {
    const EmojiSet& set = EmojiSet::shared();
    std::u16string kept;
    kept.reserve(text.size());
    anyCodePoint(text, [&](char32_t codePoint, size_t index, size_t units) {
        if (text == u"\n" || !set.contains(codePoint)) {
            kept.append(text.substr(index, units));
        }
        return false;
    });
    return kept;
}
