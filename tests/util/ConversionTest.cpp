/*
 * Checks NKBUtil's conversions between points and pixels against a density that follows the device
 * idiom and screen scale set on a fresh ApplicationScope, and that this density is held in single
 * precision.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ApplicationScope.h"
#include "util/NKBUtil.h"

namespace {

TEST(ConversionTest, DensityFollowsTheIdiomAndScaleReadAfreshEachCall) {
    platform::ApplicationScope scope;
    platform::Application& application = scope.application();
    // Both directions divide by the scale, so they are not each other's inverse.
    const struct {
        const char* name;
        int64_t idiom;
        bool respondsToIdiom;
        double scale;
        double pixels, pointsOfPixels;  // pixelToPoints(pixels)
        double pixelsOf72Points;        // pointsToPixels(72)
    } cases[] = {
        {"phone, scale 2: density 326", platform::IdiomPhone, true, 2, 326, 36, 163},
        {"pad, scale 2: density 264", platform::IdiomPad, true, 2, 264, 36, 132},
        {"phone, scale 3: density 489", platform::IdiomPhone, true, 3, 489, 24, 163},
        {"other idiom, scale 2: density 320", 5, true, 2, 320, 36, 160},
        {"no idiom query: a phone", platform::IdiomPad, false, 2, 326, 36, 163},
    };
    // Phone at scale 2 has density 326, so 326 px × 72 / 326 / 2 = 36 points and 72 points × 326 /
    // 72 / 2 = 163 px; when the idiom cannot be queried, the pad setting is ignored and a phone's
    // 326 is used.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        application.device().setUserInterfaceIdiom(c.idiom);
        application.device().setRespondsToUserInterfaceIdiom(c.respondsToIdiom);
        application.screen().setScale(c.scale);
        EXPECT_DOUBLE_EQ(NKBUtil::pixelToPoints(c.pixels), c.pointsOfPixels);
        EXPECT_DOUBLE_EQ(NKBUtil::pointsToPixels(72), c.pixelsOf72Points);
    }
}

TEST(ConversionTest, DensityIsRoundedToSinglePrecision) {
    platform::ApplicationScope scope;
    scope.application().screen().setScale(1.1);
    // 163 × 1.1 = 179.3 in double; the density is the float nearest to it.
    const double density = static_cast<float>(163 * 1.1);
    ASSERT_NE(density, 163 * 1.1);
    // pointsToPixels(72) is 72 × density / 72 / 1.1, with density the float value rather than
    // 179.3.
    EXPECT_DOUBLE_EQ(NKBUtil::pointsToPixels(72), density / 1.1);
}

}  // namespace
