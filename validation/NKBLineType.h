#pragma once

#include <cstdint>

// Whether a field is single-line and what its return key does. Only
// NKBLineTypeMultiLineNewline keeps line breaks in the text; any value other than 0 shows the
// multi-line view.
enum NKBLineType : int32_t {
    NKBLineTypeSingleLine = 0,
    NKBLineTypeMultiLineSubmit = 1,
    NKBLineTypeMultiLineNewline = 2,
};
