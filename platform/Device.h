#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// Interface idioms of a device.
enum Idiom : int64_t { IdiomPhone = 0, IdiomPad = 1 };

// The current device. Thread-safe.
class Device {
  public:
    // The idiom: IdiomPhone unless set. Other values are kept as given.
    int64_t userInterfaceIdiom() const { return idiom_.load(); }
    void setUserInterfaceIdiom(int64_t idiom) { idiom_.store(idiom); }

    // Whether the device answers the idiom query at all: true unless set to false, which models
    // a device too old to know it (callers then take the phone idiom).
    bool respondsToUserInterfaceIdiom() const { return respondsToIdiom_.load(); }
    void setRespondsToUserInterfaceIdiom(bool responds) { respondsToIdiom_.store(responds); }

  private:
    std::atomic<int64_t> idiom_{IdiomPhone};
    std::atomic<bool> respondsToIdiom_{true};
};

}  // namespace platform
