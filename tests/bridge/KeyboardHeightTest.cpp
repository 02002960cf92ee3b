// The height reported to the engine comes from whatever frames the platform announces; however
// odd they are, the engine never hears of a height below 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <nkb/nkb.h>

#include "platform/ApplicationScope.h"
#include "platform/TextInput.h"

namespace {

std::vector<uint64_t> reportedHeights;

void recordHeight(uint64_t pixels) {
    reportedHeights.push_back(pixels);
}

void setAccessoryHeight(platform::Application& application, double points) {
    for (const auto& view : application.keyWindow().subviews()) {
        if (auto* input = dynamic_cast<platform::TextInput*>(view.get())) {
            input->setInputAccessoryView(
                std::make_shared<platform::View>(platform::Rect{0, 0, 390, points}));
        }
    }
}

TEST(KeyboardHeight, NeverReportedBelowZero) {
    struct Case {
        double keyboardPoints;
        double accessoryPoints;
        std::vector<uint64_t> reports;  // over a show and a hide, screen scale 3
    };
    const Case cases[] = {
        {291, 0, {873, 0}},
        // A sum that stays positive is reported as it is.
        {291, -91, {600, 0}},
        // Below 0 counts as no keyboard at all; a sign-extended height would be reported as
        // 18446744073709551615.
        {-291, 0, {}},
        {100, -150, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.keyboardPoints << " + " << test.accessoryPoints);
        reportedHeights.clear();
        platform::ApplicationScope scope;
        auto& application = scope.application();
        application.keyboard().setHeight(test.keyboardPoints);
        NKBInitialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, recordHeight,
                      nullptr);
        setAccessoryHeight(application, test.accessoryPoints);
        NKBEnableUpdates();
        NKBShowKeyboard("", 0, 0, "{}");
        application.mainQueue().runFor(2);
        NKBHideKeyboard();
        application.mainQueue().runFor(2);
        EXPECT_EQ(reportedHeights, test.reports);
    }
}

}  // namespace
