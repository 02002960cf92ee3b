#pragma once

#include "platform/View.h"

namespace platform {

// A window: the root of a view tree, placed on the screen at its frame's origin.
class Window : public View {
  public:
    using View::View;

    // The rectangle, given in screen coordinates, in the window's own coordinates (the
    // window's origin is subtracted; sizes are kept).
    Rect convertRectFromScreen(Rect screenRect) const;
};

}  // namespace platform
