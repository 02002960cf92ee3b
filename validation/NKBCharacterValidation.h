#pragma once

#include <cstdint>

#include <nkb/nkb.h>

// The built-in validation kinds of a text field, as the engine writes them into a configuration's
// "characterValidation". A field holds the kind as a plain int32_t, so a value outside this table
// is kept as it is; the text validator then refuses every unit.
enum NKBCharacterValidation : int32_t {
    NKBCharacterValidationNone = NKB_VALIDATION_NONE,
    NKBCharacterValidationInteger = NKB_VALIDATION_INTEGER,
    NKBCharacterValidationDecimal = NKB_VALIDATION_DECIMAL,
    NKBCharacterValidationAlphanumeric = NKB_VALIDATION_ALPHANUMERIC,
    NKBCharacterValidationName = NKB_VALIDATION_NAME,
    NKBCharacterValidationEmailAddress = NKB_VALIDATION_EMAIL_ADDRESS,
    NKBCharacterValidationIPAddress = NKB_VALIDATION_IP_ADDRESS,
    NKBCharacterValidationSentence = NKB_VALIDATION_SENTENCE,
    NKBCharacterValidationCustom = NKB_VALIDATION_CUSTOM,
};
