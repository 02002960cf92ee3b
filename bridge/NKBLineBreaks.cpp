/*
 * Rewrites CR LF, CR and LF into the single break a hidden input holds, and moves offsets to
 * match. normalized walks the text unit by unit. normalizedPart limits the work to a range, widens
 * it to keep CR LF pairs whole, and gives nothing when that range needs no change.
 * normalizedWithin splices the part back into the full text. mappedOffset counts the CR LF pairs
 * that lie before an offset.
 */
#include "bridge/NKBLineBreaks.h"

#include <algorithm>

#include "util/Extensions.h"

namespace {

// True when the CR at `index` starts a CR LF.
bool startsCrLf(std::u16string_view text, size_t index) {
    return text[index] == u'\r' && index + 1 < text.size() && text[index + 1] == u'\n';
}

}  // namespace

std::u16string NKBLineBreaks::normalized(std::u16string_view text, bool multiline) {
    const char16_t lineBreak = multiline ? u'\n' : u' ';
    std::u16string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Skipping the CR leaves the LF as the one unit written, so a pair yields one break:
        // "a\r\nb" in multi-line mode gives "a\nb".
        if (startsCrLf(text, i)) {
            ++i;
        }
        const char16_t unit = text[i];
        result += unit == u'\r' || unit == u'\n' ? lineBreak : unit;
    }
    return result;
}

int32_t NKBLineBreaks::mappedOffset(std::u16string_view text, int32_t offset) {
    // Zero and negative offsets come back unchanged.
    if (offset <= 0) {
        return offset;
    }
    const size_t end = std::min(static_cast<size_t>(offset), text.size());
    int32_t removed = 0;
    // A pair counts only when its LF also lies before the offset: in "a\r\nb", offset 2 (between
    // CR and LF) stays 2, and offset 3 becomes 2.
    for (size_t i = 0; i + 1 < end; ++i) {
        if (startsCrLf(text, i)) {
            ++removed;
        }
    }
    return offset - removed;
}

std::optional<std::u16string> NKBLineBreaks::normalizedWithin(std::u16string_view text,
                                                              size_t first, size_t last,
                                                              bool multiline) {
    const auto part = normalizedPart(text, first, last, multiline);
    if (!part) {
        return std::nullopt;
    }
    std::u16string result;
    result.reserve(text.size());
    result.append(text.substr(0, part->start))
        .append(part->units)
        .append(text.substr(part->start + part->length));
    return result;
}

std::optional<NKBLineBreaks::Part> NKBLineBreaks::normalizedPart(std::u16string_view text,
                                                                 size_t first, size_t last,
                                                                 bool multiline) {
    last = std::min(last, text.size());
    first = std::min(first, last);
    // A CR LF across either end is taken in whole.
    if (first > 0 && first < text.size() && startsCrLf(text, first - 1)) {
        --first;
    }
    if (last > 0 && last < text.size() && startsCrLf(text, last - 1)) {
        ++last;
    }
    const std::u16string_view part = text.substr(first, last - first);
    const auto notHeld = [multiline](char16_t unit) {
        // A CR always needs changing; an LF needs it only in a single-line input.
        return (unit == u'\r') | (!multiline & (unit == u'\n'));
    };
    // No unit needs changing, so the range already holds its breaks as the input does.
    if (Extensions::findUnit(part, 0, notHeld) == part.size()) {
        return std::nullopt;
    }
    return Part{first, part.size(), normalized(part, multiline)};
}
