#pragma once

#include <string>
#include <string_view>

// The piece written `times` times in a row: for building huge or deeply nested test texts.
inline std::string repeated(std::string_view piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}
