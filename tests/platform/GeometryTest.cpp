/*
 * Checks rectangle intersection on edge cases, and how a window converts screen rectangles into
 * its own coordinates.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/ApplicationScope.h"
#include "platform/Geometry.h"

namespace platform {
namespace {

TEST(GeometryTest, RectanglesIntersectOnlyWhenTheyShareAnArea) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Rectangles that only touch share no area and do not intersect. A negative width, as in x 400
    // with width -20, spans 380 to 400 and so overlaps the window's 0 to 390. NaN in any field
    // gives false.
    const Rect window{0, 0, 390, 844};
    const struct {
        const char* name;
        Rect other;
        bool intersects;
    } cases[] = {
        {"overlapping", {0, 553, 390, 291}, true},
        {"contained", {10, 10, 1, 1}, true},
        {"containing", {-10, -10, 1000, 1000}, true},
        {"touching the bottom edge", {0, 844, 390, 291}, false},
        {"touching the left edge", {-250, 0, 250, 50}, false},
        {"touching at a corner", {390, 844, 10, 10}, false},
        {"wholly outside", {-500, -250, 250, 50}, false},
        {"one point of overlap", {0, 843, 390, 291}, true},
        {"without area inside", {10, 10, 0, 0}, false},
        {"negative size reaching in", {400, 100, -20, 10}, true},
        {"NaN origin", {nan, 0, 390, 844}, false},
        {"NaN size", {0, 0, nan, 844}, false},
    };
    // Each case is checked in both argument orders, so intersects must be symmetric.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(intersects(window, c.other), c.intersects);
        EXPECT_EQ(intersects(c.other, window), c.intersects);
    }
}

TEST(GeometryTest, KeyboardFrameJustBelowTheScreenDoesNotIntersectTheKeyWindow) {
    ApplicationScope scope;
    Application& application = scope.application();
    Window& window = application.keyWindow();
    const SystemKeyboard& keyboard = application.keyboard();

    // The hidden frame starts at y 844, the window's bottom edge, so it only touches the window.
    EXPECT_FALSE(intersects(window.convertRectFromScreen(keyboard.hiddenFrame()), window.frame()));
    EXPECT_TRUE(intersects(window.convertRectFromScreen(keyboard.shownFrame()), window.frame()));
}

TEST(GeometryTest, WindowConvertsFromScreenBySubtractingItsOrigin) {
    Window window(Rect{20, 30, 100, 100});
    // 25 - 20 = 5 and 35 - 30 = 5; the size is kept as it is.
    EXPECT_EQ(window.convertRectFromScreen({25, 35, 7, 9}), (Rect{5, 5, 7, 9}));
}

}  // namespace
}  // namespace platform
