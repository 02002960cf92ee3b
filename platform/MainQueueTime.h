#pragma once

#include <cstdint>
#include <limits>

// Time arithmetic of the main queue's implementations, in nanoseconds.
namespace platform {

inline constexpr int64_t endOfTime = std::numeric_limits<int64_t>::max();

// time + delay (delay >= 0), held at endOfTime instead of overflowing.
constexpr int64_t saturatingAdd(int64_t time, int64_t delay) {
    return time > endOfTime - delay ? endOfTime : time + delay;
}

}  // namespace platform
