#include "bridge/NKBLineBreaks.h"

#include <algorithm>

namespace {

// True when the CR at `index` starts a CR LF.
bool startsCrLf(const std::u16string& text, size_t index) {
    return text[index] == u'\r' && index + 1 < text.size() && text[index + 1] == u'\n';
}

}  // namespace

std::u16string NKBLineBreaks::normalized(const std::u16string& text, bool multiline) {
    const char16_t lineBreak = multiline ? u'\n' : u' ';
    std::u16string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (startsCrLf(text, i)) {
            ++i;
        }
        const char16_t unit = text[i];
        result += unit == u'\r' || unit == u'\n' ? lineBreak : unit;
    }
    return result;
}

int32_t NKBLineBreaks::mappedOffset(const std::u16string& text, int32_t offset) {
    if (offset <= 0) {
        return offset;
    }
    const size_t end = std::min(static_cast<size_t>(offset), text.size());
    int32_t removed = 0;
    for (size_t i = 0; i + 1 < end; ++i) {
        if (startsCrLf(text, i)) {
            ++removed;
        }
    }
    return offset - removed;
}
