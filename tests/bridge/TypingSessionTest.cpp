// A long typing session through the platform, as a player would type: every edit is reported
// once, with the view's text, and every buffer handed over is freed (the leak checker of the
// address sanitizer build watches this one).
#include <gtest/gtest.h>

#include <string>

#include <nkb/nkb.h>
#include <nkb/nkb_inspect.h>

#include "platform/ApplicationScope.h"
#include "platform/TextInput.h"

namespace {

int textReports = 0;
int deleteKeys = 0;
std::string lastReport;

void recordText(char* text, int32_t /*start*/, int32_t /*end*/) {
    ++textReports;
    lastReport = text;
    NKBFree(text);
}

void recordSpecialKey(int32_t key) {
    if (key == NKB_SPECIAL_KEY_DELETE) {
        ++deleteKeys;
    }
}

TEST(TypingSession, TenThousandKeyPressesAreEachReported) {
    platform::ApplicationScope scope;
    auto& queue = scope.application().mainQueue();
    NKBInitialize(recordText, nullptr, nullptr, nullptr, nullptr, nullptr, recordSpecialKey,
                  nullptr, nullptr);
    NKBEnableUpdates();
    NKBShowKeyboard("", 0, 0, "{\"characterValidation\": 7, \"characterLimit\": 200}");
    queue.runFor(1);
    auto& view = *static_cast<platform::TextInput*>(NKBInspectCurrentView());
    ASSERT_TRUE(view.isFirstResponder());

    // Sentences typed key by key; every 100th press deletes what was typed, so the text stays
    // short and under the limit.
    const std::u16string keys = u"hello there. how are you? fine";
    constexpr int presses = 10'000;
    int typed = 0;
    for (int press = 1; press <= presses; ++press) {
        if (press % 100 == 0) {
            view.select(0, static_cast<int64_t>(view.text().size()));
            view.deleteBackward();
        } else {
            view.insertText(std::u16string(1, keys[static_cast<size_t>(typed++) % keys.size()]));
        }
        queue.runFor(0.01);
    }

    EXPECT_EQ(textReports, presses);
    EXPECT_EQ(deleteKeys, presses / 100);
    EXPECT_EQ(lastReport, std::string(view.text().begin(), view.text().end()));
}

}  // namespace
