#include "platform/Geometry.h"

namespace platform {

bool intersects(const Rect& a, const Rect& b) {
    // Written as "less than" so that a NaN anywhere yields false.
    const bool overlapX = std::max(a.minX(), b.minX()) < std::min(a.maxX(), b.maxX());
    const bool overlapY = std::max(a.minY(), b.minY()) < std::min(a.maxY(), b.maxY());
    return overlapX && overlapY;
}

}  // namespace platform
