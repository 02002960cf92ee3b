/*
 * Tests two rectangles for a shared area, first rejecting either one if any field is NaN, then
 * comparing their edges with the sign of width and height ironed out.
 */
#include "platform/Geometry.h"

#include <cmath>

namespace platform {

namespace {

bool hasNaN(const Rect& rect) {
    return std::isnan(rect.x) || std::isnan(rect.y) || std::isnan(rect.width) ||
           std::isnan(rect.height);
}

}  // namespace

bool intersects(const Rect& a, const Rect& b) {
    if (hasNaN(a) || hasNaN(b)) {
        return false;
    }
    // Strict < keeps touching edges apart: for (0,0,10,10) and (10,0,5,5) the larger minX is 10
    // and the smaller maxX is 10, so the test fails.
    return std::max(a.minX(), b.minX()) < std::min(a.maxX(), b.maxX()) &&
           std::max(a.minY(), b.minY()) < std::min(a.maxY(), b.maxY());
}

}  // namespace platform
