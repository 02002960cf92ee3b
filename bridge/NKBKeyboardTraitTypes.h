#pragma once

#include <cstdint>

// The keyboard settings of a field as the engine writes them into the configuration JSON
// ("keyboardType", "autocapitalizationType", "autofillType", "returnKeyType"). The numbering is
// the bridge's own, not the platform's; values outside these tables are stored unchanged and the
// controller says what each does.

enum NKBKeyboardType : int32_t {
    NKBKeyboardTypeDefault = 0,
    NKBKeyboardTypeAsciiCapable = 1,
    NKBKeyboardTypeDecimalPad = 2,
    NKBKeyboardTypeUrl = 3,
    NKBKeyboardTypeNumberPad = 4,
    NKBKeyboardTypePhonePad = 5,
    NKBKeyboardTypeEmailAddress = 6,
};

enum NKBAutocapitalizationType : int32_t {
    NKBAutocapitalizationTypeNone = 0,
    NKBAutocapitalizationTypeCharacters = 1,
    NKBAutocapitalizationTypeWords = 2,
    NKBAutocapitalizationTypeSentences = 3,
};

// Picks the hidden view, and so the kind of content the platform's autofill offers.
enum NKBAutofillType : int32_t {
    NKBAutofillTypeNone = 0,
    NKBAutofillTypeUsername = 1,
    NKBAutofillTypePassword = 2,
    NKBAutofillTypeNewPassword = 3,
    NKBAutofillTypeOneTimeCode = 4,
};

enum NKBReturnKeyType : int32_t {
    NKBReturnKeyTypeDefault = 0,
    NKBReturnKeyTypeGo = 1,
    NKBReturnKeyTypeSend = 2,
    NKBReturnKeyTypeSearch = 3,
};
