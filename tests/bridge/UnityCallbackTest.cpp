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

void fieldTextEditUpdate(int32_t fieldId, char* text, int32_t start, int32_t end) {
    received.push_back("field " + std::to_string(fieldId) + " text " + std::string(text) + " " +
                       std::to_string(start) + " " + std::to_string(end));
    std::free(text);
}
void fieldComposition(int32_t fieldId, int32_t start, int32_t end) {
    received.push_back("field " + std::to_string(fieldId) + " composition " +
                       std::to_string(start) + " " + std::to_string(end));
}
void fieldDone(int32_t fieldId) {
    received.push_back("field " + std::to_string(fieldId) + " done");
}
void fieldCancel(int32_t fieldId) {
    received.push_back("field " + std::to_string(fieldId) + " cancel");
}
void fieldSpecialKey(int32_t fieldId, int32_t code) {
    received.push_back("field " + std::to_string(fieldId) + " key " + std::to_string(code));
}
void composition(int32_t start, int32_t end) {
    received.push_back("composition " + std::to_string(start) + " " + std::to_string(end));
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

// A field function takes its report over from its counterpart, with the field's id (also
// NKB_NO_FIELD); the keyboard's own reports stay with the nine. Null field functions give their
// reports back.
TEST_F(UnityCallback, FieldFunctionsTakeTheFieldsReportsOverWithTheId) {
    NKBUnityCallback callback({textEditUpdate, keyboardShow, keyboardHide, keyboardDone,
                               keyboardNext, keyboardCancel, specialKeyPressed,
                               keyboardHeightChanged, hardwareKeyboardChanged});
    callback.setComposition(composition);
    callback.setFieldFunctions(
        {fieldTextEditUpdate, fieldComposition, fieldDone, fieldCancel, fieldSpecialKey});
    callback.onTextEditUpdate(u"ab", 1, 2, 7);
    callback.onComposition(0, 1, 7);
    callback.onKeyboardDone(7);
    callback.onSpecialKeyPressed(NKBSpecialKeyDelete, NKB_NO_FIELD);
    callback.onKeyboardCancel(0);
    callback.onKeyboardShow();
    callback.onKeyboardHeightChanged(873);
    EXPECT_EQ(received, (std::vector<std::string>{"field 7 text ab 1 2", "field 7 composition 0 1",
                                                  "field 7 done", "field -1 key 1",
                                                  "field 0 cancel", "show", "height 873"}));

    received.clear();
    callback.setFieldFunctions({.keyboardDone = fieldDone});
    callback.onTextEditUpdate(u"ab", 1, 2, 7);
    callback.onComposition(-1, -1, 7);
    callback.onKeyboardDone(7);
    callback.onKeyboardCancel(7);
    EXPECT_EQ(received, (std::vector<std::string>{"text ab 1 2", "composition -1 -1",
                                                  "field 7 done", "cancel"}));
}

}  // namespace
