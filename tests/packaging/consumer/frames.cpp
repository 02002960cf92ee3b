// C++ that includes the platform's headers, with no C++ standard set by this project: the
// package's targets must ask for the one their headers need.
#include "platform/Geometry.h"

extern "C" int consumer_frames_equal(void) {
    const platform::Rect frame{0, 553, 390, 291};
    return frame == platform::Rect{0, 553, 390, 291} ? 1 : 0;
}
