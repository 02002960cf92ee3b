#pragma once

#include <cstdint>

// An engine request waiting in the controller's queue. Events are shared as
// std::shared_ptr<NKBIUnityEvent>; two events are the same event only when they are the same
// object. An event is fully built before it is queued and only read after that.
class NKBIUnityEvent {
  public:
    virtual ~NKBIUnityEvent() = default;

    // The event's NKBEventType code. Each kind of event answers its own fixed code, whatever its
    // fields hold.
    virtual int32_t getType() const = 0;

  protected:
    NKBIUnityEvent() = default;
    NKBIUnityEvent(const NKBIUnityEvent&) = default;
    NKBIUnityEvent& operator=(const NKBIUnityEvent&) = default;
};
