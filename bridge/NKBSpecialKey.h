#pragma once

#include <cstdint>

#include <nkb/nkb.h>

// The codes passed to the engine's special-key callback.
enum NKBSpecialKey : int32_t {
    // The delete (backspace) key was pressed in the shown input, also when nothing was deleted.
    NKBSpecialKeyDelete = NKB_SPECIAL_KEY_DELETE,
};
