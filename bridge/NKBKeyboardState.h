#pragma once

#include <cstdint>

#include <nkb/nkb_inspect.h>

// Where the controller stands with the on-screen keyboard. The values are the ones
// NKBInspectKeyboardState reports.
enum NKBKeyboardState : int32_t {
    // No keyboard for the engine.
    NKBKeyboardStateHidden = NKB_STATE_HIDDEN,
    // The current view was asked to take the focus; waiting for the keyboard to appear.
    NKBKeyboardStatePendingShow = NKB_STATE_PENDING_SHOW,
    // The keyboard is up and the engine has been told.
    NKBKeyboardStateVisible = NKB_STATE_VISIBLE,
    // The current view was asked to drop the focus; waiting for the keyboard to disappear.
    NKBKeyboardStatePendingHide = NKB_STATE_PENDING_HIDE,
    // A show switched to another view; waiting for the old view's keyboard to go before the new
    // view takes the focus.
    NKBKeyboardStatePendingReshow = NKB_STATE_PENDING_RESHOW,
};
