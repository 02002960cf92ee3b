#pragma once

#include <functional>
#include <mutex>

#include "platform/Geometry.h"

namespace platform {

// The main screen: its size in points and its scale factors. Thread-safe.
class Screen {
  public:
    using BoundsListener = std::function<void(const Rect& bounds)>;

    // The screen's rectangle in points, at the origin: (0, 0, 390, 844) unless set.
    Rect bounds() const;
    void setSize(Size size);

    // Pixels per point: 3 unless set.
    double scale() const;
    // The scale of the physical display: 3 unless set.
    double nativeScale() const;
    // Sets both scale and nativeScale.
    void setScale(double scale);
    // Sets nativeScale alone.
    void setNativeScale(double nativeScale);

    // Called with the new bounds after each setSize, on the calling thread (the application
    // keeps its key window covering the screen this way). An empty listener removes it.
    void setBoundsListener(BoundsListener listener);

  private:
    mutable std::mutex mutex_;
    Size size_{390, 844};
    double scale_ = 3;
    double nativeScale_ = 3;
    BoundsListener boundsListener_;
};

}  // namespace platform
