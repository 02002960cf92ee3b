#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "bridge/NKBSpecialKey.h"
#include "bridge/NKBUnityCallback.h"

namespace {

// What the engine's functions received, in call order. The functions are plain C functions, so
// they can only report through a global.
std::vector<std::string> received;

void textEditUpdate(char* text, int32_t start, int32_t end) {
    received.push_back("text " + std::string(text) + " " + std::to_string(start) + " " +
                       std::to_string(end));
    std::free(text);  // the buffer is the engine's
}
void keyboardShow() {
    received.emplace_back("show");
}
void keyboardHide() {
    received.emplace_back("hide");
}
void keyboardDone() {
    received.emplace_back("done");
}
void keyboardNext() {
    received.emplace_back("next");
}
void keyboardCancel() {
    received.emplace_back("cancel");
}
void specialKeyPressed(int32_t code) {
    received.push_back("key " + std::to_string(code));
}
void keyboardHeightChanged(uint64_t height) {
    received.push_back("height " + std::to_string(height));
}
void hardwareKeyboardChanged(int32_t connected) {
    received.push_back("hardware " + std::to_string(connected));
}

class UnityCallback : public ::testing::Test {
  protected:
    void SetUp() override { received.clear(); }
};

void reportEverything(const NKBUnityCallback& callback) {
    callback.onTextEditUpdate(u"a\U0001F600b", 3, 4);
    callback.onKeyboardShow();
    callback.onKeyboardHide();
    callback.onKeyboardDone();
    callback.onKeyboardNext();
    callback.onKeyboardCancel();
    callback.onSpecialKeyPressed(NKBSpecialKeyDelete);
    callback.onKeyboardHeightChanged(std::numeric_limits<uint64_t>::max());
    callback.onHardwareKeyboardChanged(true);
    callback.onHardwareKeyboardChanged(false);
}

// Each report reaches its own engine function exactly once: a doubled call, or two functions
// swapped in the table of nine, shows up as a wrong line here.
TEST_F(UnityCallback, EachReportCallsItsOwnFunctionOnceWithItsValues) {
    const NKBUnityCallback callback({textEditUpdate, keyboardShow, keyboardHide, keyboardDone,
                                     keyboardNext, keyboardCancel, specialKeyPressed,
                                     keyboardHeightChanged, hardwareKeyboardChanged});
    reportEverything(callback);
    const std::vector<std::string> expected = {
        // The positions stay UTF-16 units (the emoji is two of them, and four bytes of UTF-8).
        "text a\xF0\x9F\x98\x80"
        "b 3 4",
        "show",
        "hide",
        "done",
        "next",
        "cancel",
        "key 1",
        "height 18446744073709551615",
        "hardware 1",
        "hardware 0",
    };
    EXPECT_EQ(received, expected);
}

// A null entry must be skipped rather than called. The text report must not allocate a buffer
// for a null entry either: nobody would free it (the leak checker of the address-sanitizer build
// reports it).
TEST_F(UnityCallback, NullEntriesAreSkipped) {
    const NKBUnityCallback none({});
    reportEverything(none);
    EXPECT_TRUE(received.empty());

    const NKBUnityCallback some(
        {.keyboardHide = keyboardHide, .specialKeyPressed = specialKeyPressed});
    reportEverything(some);
    EXPECT_EQ(received, (std::vector<std::string>{"hide", "key 1"}));
}

}  // namespace
