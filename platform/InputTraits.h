#pragma once

#include <cstdint>

namespace platform {

// The input traits of a text input as the platform numbers them. The bridge translates a field's
// settings into these, the simulated phone stores them, and the web platform maps them onto an
// element's attributes. A value outside a table is stored as given: each reader says what it does
// with one.

// Which on-screen keyboard the input asks for.
enum KeyboardType : int64_t {
    KeyboardTypeDefault = 0,
    KeyboardTypeAsciiCapable = 1,
    KeyboardTypeNumbersAndPunctuation = 2,
    KeyboardTypeUrl = 3,
    KeyboardTypeNumberPad = 4,
    KeyboardTypePhonePad = 5,
    KeyboardTypeNamePhonePad = 6,
    KeyboardTypeEmailAddress = 7,
    KeyboardTypeDecimalPad = 8,
    KeyboardTypeTwitter = 9,
    KeyboardTypeWebSearch = 10,
    KeyboardTypeAsciiCapableNumberPad = 11,
};

// Which letters the keyboard capitalises on its own.
enum AutocapitalizationType : int64_t {
    AutocapitalizationTypeNone = 0,
    AutocapitalizationTypeWords = 1,
    AutocapitalizationTypeSentences = 2,
    AutocapitalizationTypeAllCharacters = 3,
};

// Whether the keyboard corrects and suggests words.
enum AutocorrectionType : int64_t {
    AutocorrectionTypeDefault = 0,
    AutocorrectionTypeNo = 1,
    AutocorrectionTypeYes = 2,
};

// The label of the return key.
enum ReturnKeyType : int64_t {
    ReturnKeyTypeDefault = 0,
    ReturnKeyTypeGo = 1,
    ReturnKeyTypeGoogle = 2,
    ReturnKeyTypeJoin = 3,
    ReturnKeyTypeNext = 4,
    ReturnKeyTypeRoute = 5,
    ReturnKeyTypeSearch = 6,
    ReturnKeyTypeSend = 7,
    ReturnKeyTypeYahoo = 8,
    ReturnKeyTypeDone = 9,
    ReturnKeyTypeEmergencyCall = 10,
    ReturnKeyTypeContinue = 11,
};

}  // namespace platform
