/*
 * Holds the screen's size and scale factors under one mutex, and reports each size change to a
 * listener that is called after the lock is released.
 */
#include "platform/Screen.h"

#include <utility>

namespace platform {

Rect Screen::bounds() const {
    const std::lock_guard lock(mutex_);
    // Only the size is stored, so the bounds always sit at the origin.
    return {0, 0, size_.width, size_.height};
}

void Screen::setSize(Size size) {
    BoundsListener listener;
    {
        const std::lock_guard lock(mutex_);
        size_ = size;
        // The listener is copied under the lock and called without it, with the size passed in, so
        // it may read the screen or set a new listener.
        listener = boundsListener_;
    }
    if (listener) {
        listener({0, 0, size.width, size.height});
    }
}

double Screen::scale() const {
    const std::lock_guard lock(mutex_);
    return scale_;
}

double Screen::nativeScale() const {
    const std::lock_guard lock(mutex_);
    return nativeScale_;
}

void Screen::setScale(double scale) {
    const std::lock_guard lock(mutex_);
    scale_ = scale;
    // Setting the scale also resets the native scale to match it; to make them differ, set the
    // native scale afterwards.
    nativeScale_ = scale;
}

void Screen::setNativeScale(double nativeScale) {
    const std::lock_guard lock(mutex_);
    nativeScale_ = nativeScale;
}

void Screen::setBoundsListener(BoundsListener listener) {
    const std::lock_guard lock(mutex_);
    boundsListener_ = std::move(listener);
}

}  // namespace platform
