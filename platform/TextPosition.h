#pragma once

#include <cstdint>

namespace platform {

// A position in a text input's text, as an offset in UTF-16 units from the beginning.
struct TextPosition {
    int64_t offset = 0;

    friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// A run of text between two positions, start <= end when made by a text input.
struct TextRange {
    TextPosition start;
    TextPosition end;

    friend bool operator==(const TextRange&, const TextRange&) = default;
};

}  // namespace platform
