// The C ABI as the engine sees it: plain C, nothing before NKBInitialize, and null or malformed
// arguments never crash nor wipe a field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nkb/nkb.h>
#include <nkb/nkb_inspect.h>

#include "platform/Application.h"
#include "platform/ApplicationScope.h"
#include "platform/TextInput.h"

extern "C" {
int32_t nkbPlainCAbiVersion(void);
void nkbPlainCCallEverything(void);
int32_t nkbPlainCInspectState(void);
}

namespace {

std::vector<std::string> reports;

void recordText(char* text, int32_t start, int32_t end) {
    reports.push_back(std::string(text) + " " + std::to_string(start) + " " + std::to_string(end));
    NKBFree(text);
}

void recordShow() {
    reports.emplace_back("show");
}

platform::TextInput& currentView() {
    return *static_cast<platform::TextInput*>(NKBInspectCurrentView());
}

class AbiTest : public ::testing::Test {
  protected:
    void SetUp() override { reports.clear(); }

    void initialize() {
        NKBInitialize(recordText, recordShow, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr);
    }

    platform::ApplicationScope scope_;
    platform::MainQueue& queue_ = scope_.application().mainQueue();
};

TEST_F(AbiTest, HeaderCompilesAsPlainCAndReportsItsVersion) {
    EXPECT_EQ(nkbPlainCAbiVersion(), NKB_ABI_VERSION);
}

// Guards against an entry point reaching for a controller that does not exist yet.
TEST_F(AbiTest, CallsBeforeInitializeDoNothing) {
    nkbPlainCCallEverything();
    queue_.runFor(10);
    EXPECT_EQ(queue_.pendingCount(), 0U);
    EXPECT_EQ(nkbPlainCInspectState(), NKB_STATE_NONE);
    EXPECT_EQ(NKBInspectCurrentView(), nullptr);
    EXPECT_STREQ(NKBInspectCurrentViewName(), "");

    initialize();
    queue_.runFor(1);
    EXPECT_EQ(NKBInspectKeyboardState(), NKB_STATE_HIDDEN) << "no earlier request was kept";
}

TEST_F(AbiTest, NullTextAndConfigurationShowAnEmptyPlainField) {
    initialize();
    NKBEnableUpdates();
    NKBShowKeyboard("abc", 3, 3, "{\"characterValidation\": 1}");
    NKBShowKeyboard(nullptr, 0, 0, nullptr);
    queue_.runFor(1);
    EXPECT_EQ(reports, std::vector<std::string>{"show"});
    EXPECT_EQ(currentView().text(), u"");
    currentView().insertText(u"x");
    EXPECT_EQ(reports.back(), "x 1 1") << "no validation without a configuration";
}

// Bad bytes in a push must never wipe what the field holds; a show starts a field, so its text
// is taken with the bad bytes replaced, never the previous field's text.
TEST_F(AbiTest, TextThatIsNotUtf8IsDroppedFromAPushAndReplacedInAShow) {
    initialize();
    NKBEnableUpdates();
    NKBShowKeyboard("abc", 1, 1, "{}");
    queue_.runFor(1);

    const char notUtf8[] = {'a', static_cast<char>(0xFF), 0};
    NKBUpdateTextEdit(notUtf8, 0, 0);
    queue_.runFor(1);
    EXPECT_EQ(currentView().text(), u"abc");
    EXPECT_EQ(currentView().selectedRange().location, 1U);

    NKBShowKeyboard(notUtf8, 2, 2, "{}");
    queue_.runFor(1);
    EXPECT_EQ(currentView().text(), u"a\uFFFD");
    EXPECT_EQ(currentView().selectedRange().location, 2U);
}

TEST_F(AbiTest, OutOfRangeSelectionsLeaveTheTextAlone) {
    initialize();
    NKBEnableUpdates();
    NKBShowKeyboard("abc", -5, 1 << 30, "{}");
    NKBUpdateTextEdit("abcd", INT32_MAX, INT32_MIN);
    queue_.runFor(1);
    EXPECT_EQ(currentView().text(), u"abcd");
}

// Declarations are the engine's word about where it draws, never about what a field holds:
// whatever they carry (null, bad bytes, no array, nesting beyond the reader's limit), the field
// shown keeps its text and its rules.
TEST_F(AbiTest, DeclarationsNeverDisturbTheFieldShown) {
    initialize();
    NKBEnableUpdates();
    NKBShowKeyboard("12", 2, 2, "{\"characterValidation\": 1}");
    queue_.runFor(1);

    const char notUtf8[] = {'[', static_cast<char>(0xFF), ']', 0};
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const char* declaration :
         {static_cast<const char*>(nullptr), notUtf8, "", "{}", "[null, 7, {\"id\": \"x\"}]",
          deep.c_str(), "[{\"id\": 1, \"configuration\": {\"characterValidation\": 0}}]"}) {
        NKBDeclareFields(declaration);
    }
    queue_.runFor(1);
    EXPECT_EQ(currentView().text(), u"12");
    currentView().insertText(u"a");
    currentView().insertText(u"3");
    EXPECT_EQ(reports.back(), "123 3 3") << "the show's validation still holds";
}

}  // namespace
