/*
 * Converts screen rectangles into the window's coordinates by subtracting the frame's origin.
 */
#include "platform/Window.h"

namespace platform {

Rect Window::convertRectFromScreen(Rect screenRect) const {
    const Rect origin = frame();
    return {screenRect.x - origin.x, screenRect.y - origin.y, screenRect.width, screenRect.height};
}

}  // namespace platform
