// The emoji test of NKBUtil.
#include "util/EmojiSet.h"
#include "util/NKBUtil.h"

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
    for (size_t index = 0; index < text.size(); ++index) {
        char32_t codePoint = text[index];
        const bool high = codePoint >= 0xD800 && codePoint <= 0xDBFF;
        if (high && index + 1 < text.size() && text[index + 1] >= 0xDC00 &&
            text[index + 1] <= 0xDFFF) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[index + 1] - 0xDC00);
            ++index;
        }
        if (set.contains(codePoint)) {
            return true;
        }
    }
    return false;
}
