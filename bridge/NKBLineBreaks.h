#pragma once

#include <cstdint>
#include <string>

// The line breaks a hidden input holds, alike on every platform. A multi-line input holds line
// feeds only: CR LF and a lone CR become LF, as a browser's <textarea> makes them. A single-line
// input holds none: each break (CR LF, CR or LF) becomes one space, as a browser pastes into an
// <input>.
class NKBLineBreaks {
  public:
    // The text as the input holds it.
    static std::u16string normalized(const std::u16string& text, bool multiline);

    // Where an offset into `text` lies once the text is normalized: a CR LF taken as one unit
    // moves the offsets after it back by one.
    static int32_t mappedOffset(const std::u16string& text, int32_t offset);
};
