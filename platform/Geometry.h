#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

// A point in points.
struct Point {
    double x = 0;
    double y = 0;
};

// A size in points.
struct Size {
    double width = 0;
    double height = 0;
};

// A rectangle in points. A negative width or height extends the rectangle to the left or
// upwards from its origin; the min/max accessors give its edges either way.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return std::min(x, x + width); }
    double maxX() const { return std::max(x, x + width); }
    double minY() const { return std::min(y, y + height); }
    double maxY() const { return std::max(y, y + height); }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// True only when the two rectangles share an area: rectangles that merely touch along an edge
// or at a corner do not intersect, nor does a rectangle without area. A NaN edge never
// intersects.
bool intersects(const Rect& a, const Rect& b);

// A run of UTF-16 units: the first unit and the number of units.
struct Range {
    uint64_t location = 0;
    uint64_t length = 0;

    friend bool operator==(const Range&, const Range&) = default;
};

}  // namespace platform
