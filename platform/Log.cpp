/*
 * Appends messages under one mutex, echoes them to standard error if enabled, and calls the
 * listener after the lock is released.
 */
#include "platform/Log.h"

#include <cstdio>

namespace platform {

void Log::write(const std::string& message) {
    Listener listener;
    {
        const std::lock_guard lock(mutex_);
        lines_.push_back(message);
        if (echo_) {
            std::fprintf(stderr, "%s\n", message.c_str());
        }
        // The listener is copied under the lock and called after it is released, so a listener
        // that writes to the log or replaces itself does not deadlock.
        listener = listener_;
    }
    if (listener) {
        listener(message);
    }
}

std::vector<std::string> Log::lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
}

void Log::clear() {
    const std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::setListener(Listener listener) {
    const std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void Log::setEchoToStandardError(bool echo) {
    const std::lock_guard lock(mutex_);
    echo_ = echo;
}

}  // namespace platform
