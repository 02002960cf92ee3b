// Pixel and point conversion and deferred main-thread work of NKBUtil.
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/Application.h"
#include "util/NKBUtil.h"

namespace {

struct Metrics {
    double scale = 0;
    double density = 0;
};

// The screen's scale and its density in dots per inch, read afresh.
Metrics screenMetrics() {
    platform::Application& application = platform::Application::shared();
    const double scale = application.screen().scale();
    const platform::Device& device = application.device();
    const int64_t idiom = device.respondsToUserInterfaceIdiom() ? device.userInterfaceIdiom() : 0;
    double dotsPerPoint = 160;
    if (idiom == platform::IdiomPad) {
        dotsPerPoint = 132;
    } else if (idiom == platform::IdiomPhone) {
        dotsPerPoint = 163;
    }
    return {scale, static_cast<double>(static_cast<float>(dotsPerPoint * scale))};
}

}  // namespace

double NKBUtil::pixelToPoints(double pixels) {
    const Metrics metrics = screenMetrics();
    return pixels / metrics.density * 72 / metrics.scale;
}

double NKBUtil::pointsToPixels(double points) {
    const Metrics metrics = screenMetrics();
    return points / 72 * metrics.density / metrics.scale;
}

void NKBUtil::runOnMainThread(Task task, float delaySeconds) {
    const float nanoseconds = delaySeconds * 1e9f;
    // Truncated toward zero; NaN and values beyond the 64-bit range, which the conversion cannot
    // take, become 0 and the range's ends.
    int64_t delay = 0;
    if (nanoseconds >= 0x1p63f) {
        delay = std::numeric_limits<int64_t>::max();
    } else if (nanoseconds < -0x1p63f) {
        delay = std::numeric_limits<int64_t>::min();
    } else if (!std::isnan(nanoseconds)) {
        delay = static_cast<int64_t>(nanoseconds);
    }
    platform::Application::shared().mainQueue().post(std::move(task), delay);
}
