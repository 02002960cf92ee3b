#pragma once

#include <cstdint>

// What a custom character rule does with a unit. Any other value keeps the unit.
enum NKBCharacterAction : int32_t {
    NKBCharacterActionAllow = 0,
    NKBCharacterActionBlock = 1,
    NKBCharacterActionToUpper = 2,
    NKBCharacterActionToLower = 3,
    NKBCharacterActionReplace = 4,
};
