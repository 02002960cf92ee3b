#pragma once

#include <cstdint>

// The code by which the controller's tick tells queued events apart.
enum NKBEventType : int32_t {
    NKBEventTypeTextEditUpdate = 0,
    NKBEventTypeKeyboardShow = 1,
    NKBEventTypeKeyboardHide = 2,
};
