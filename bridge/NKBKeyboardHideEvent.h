#pragma once

#include <cstdint>

#include "bridge/NKBEventType.h"
#include "bridge/NKBIUnityEvent.h"

// The engine asks for the keyboard to go away.
class NKBKeyboardHideEvent final : public NKBIUnityEvent {
  public:
    // Always NKBEventTypeKeyboardHide.
    int32_t getType() const override { return NKBEventTypeKeyboardHide; }
};
