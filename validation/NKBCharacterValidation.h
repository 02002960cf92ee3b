#pragma once

#include <cstdint>

// The built-in validation kinds of a text field. A field holds the kind as a plain int32_t, so a
// value outside this table is kept as it is; the text validator then refuses every unit.
enum NKBCharacterValidation : int32_t {
    NKBCharacterValidationNone = 0,
    NKBCharacterValidationInteger = 1,
    NKBCharacterValidationDecimal = 2,
    NKBCharacterValidationAlphanumeric = 3,
    NKBCharacterValidationName = 4,
    NKBCharacterValidationEmailAddress = 5,
    NKBCharacterValidationIPAddress = 6,
    NKBCharacterValidationSentence = 7,
    NKBCharacterValidationCustom = 8,
};
