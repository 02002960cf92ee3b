#pragma once

#include <cstdint>

#include <nkb/nkb.h>

// Whether a field is single-line and what its return key does, as the engine writes it into a
// configuration's "lineType". Only NKBLineTypeMultiLineNewline keeps line breaks in the text; any
// value other than 0 shows the multi-line view.
enum NKBLineType : int32_t {
    NKBLineTypeSingleLine = NKB_LINE_TYPE_SINGLE_LINE,
    NKBLineTypeMultiLineSubmit = NKB_LINE_TYPE_MULTI_LINE_SUBMIT,
    NKBLineTypeMultiLineNewline = NKB_LINE_TYPE_MULTI_LINE_NEWLINE,
};
