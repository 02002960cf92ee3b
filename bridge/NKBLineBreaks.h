#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The line breaks a hidden input holds, alike on every platform. A multi-line input holds line
// feeds only: CR LF and a lone CR become LF, as a browser's <textarea> makes them. A single-line
// input holds none: each break (CR LF, CR or LF) becomes one space, as a browser pastes into an
// <input>.
class NKBLineBreaks {
  public:
    // The text as the input holds it.
    static std::u16string normalized(std::u16string_view text, bool multiline);

    // The same, for a text whose units outside [first, last) hold their breaks as the input
    // does already: only that part is searched. None when the text holds them so already.
    static std::optional<std::u16string> normalizedWithin(std::u16string_view text, size_t first,
                                                          size_t last, bool multiline);

    // The part of such a text that normalizing changes: its units [start, start + length) (a
    // CR LF across either end of [first, last) taken in whole) become `units`. None when the
    // text holds its breaks so already.
    struct Part {
        size_t start = 0;
        size_t length = 0;
        std::u16string units;
    };
    static std::optional<Part> normalizedPart(std::u16string_view text, size_t first, size_t last,
                                              bool multiline);

    // Where an offset into `text` lies once the text is normalized: a CR LF taken as one unit
    // moves the offsets after it back by one.
    static int32_t mappedOffset(std::u16string_view text, int32_t offset);
};
