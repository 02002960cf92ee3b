/*
 * Numbers the tests a custom rule's condition makes on the character, its position and the
 * accepted text.
 */
#pragma once

#include <cstdint>

// The test of a custom rule's condition. Any other value never holds.
enum NKBConditionOperator : int32_t {
    // Operators 0 to 6 compare the character with value1, and the two ranges with value1 and
    // value2.
    NKBConditionOperatorCharacterEqual = 0,
    NKBConditionOperatorCharacterLess = 1,
    NKBConditionOperatorCharacterLessOrEqual = 2,
    NKBConditionOperatorCharacterGreater = 3,
    NKBConditionOperatorCharacterGreaterOrEqual = 4,
    NKBConditionOperatorCharacterRangeInclusive = 5,
    NKBConditionOperatorCharacterRangeExclusive = 6,
    NKBConditionOperatorCharacterInString = 7,
    NKBConditionOperatorPositionEqual = 8,
    NKBConditionOperatorPositionLess = 9,
    NKBConditionOperatorPositionLessOrEqual = 10,
    NKBConditionOperatorPositionGreater = 11,
    NKBConditionOperatorPositionGreaterOrEqual = 12,
    NKBConditionOperatorPositionRangeInclusive = 13,
    NKBConditionOperatorPositionRangeExclusive = 14,
    // Operators 15 to 18 compare a count with value2. Less and GreaterOrEqual change their answer
    // at value2, and the other two at value2 + 1.
    NKBConditionOperatorOccurrencesLess = 15,
    NKBConditionOperatorOccurrencesLessOrEqual = 16,
    NKBConditionOperatorOccurrencesGreater = 17,
    NKBConditionOperatorOccurrencesGreaterOrEqual = 18,
    NKBConditionOperatorRepeatsPrevious = 19,
};
