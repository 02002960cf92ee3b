// The field being edited, without a platform: a plain text stands in for the hidden input, and
// the engine's functions write what they receive.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <nkb/nkb.h>

#include "bridge/NKBEditedField.h"
#include "bridge/NKBNativeKeyboardConfiguration.h"

namespace {

std::vector<std::string> received;

void textEditUpdate(char* text, int32_t start, int32_t end) {
    received.push_back(std::string(text) + " " + std::to_string(start) + " " + std::to_string(end));
    NKBFree(text);
}

void keyboardDone() {
    received.emplace_back("done");
}

// A text input reduced to its text and selection; the user's edits are made by the test.
class PlainText final : public NKBEditableText {
  public:
    const std::u16string& text() const override { return text_; }
    NKBTextRange selection() const override { return selection_; }
    std::optional<NKBTextRange> markedRange() const override { return std::nullopt; }
    bool hasFocus() const override { return true; }
    bool isMultiline() const override { return false; }
    bool writeText(const std::u16string& text) override {
        replaceText(0, text_.size(), text);
        return true;
    }
    bool writeSelection(int32_t start, int32_t end) override {
        selection_ = {start, end};
        return true;
    }
    void replaceText(size_t start, size_t length, std::u16string_view replacement) override {
        text_.replace(start, length, replacement);
        selection_ = {static_cast<int64_t>(text_.size()), static_cast<int64_t>(text_.size())};
    }
    bool placeCaret(int32_t caret) override {
        selection_ = {caret, caret};
        return true;
    }
    bool replaceAroundMarkedText(int64_t, int64_t, const std::u16string&) override { return false; }
    void commitMarkedText() override {}

    // The user types over the selection, as the platform does once the field has allowed it.
    void type(const std::u16string& letters) {
        text_.replace(static_cast<size_t>(selection_.start),
                      static_cast<size_t>(selection_.end - selection_.start), letters);
        selection_.start += static_cast<int64_t>(letters.size());
        selection_.end = selection_.start;
    }

  private:
    std::u16string text_;
    NKBTextRange selection_;
};

class EditedFieldTest : public ::testing::Test {
  protected:
    void SetUp() override { received.clear(); }

    void show(const char* configurationJSON) {
        const auto configuration = NKBNativeKeyboardConfiguration::fromJSONText(
            std::u16string(configurationJSON, configurationJSON + std::strlen(configurationJSON)));
        field_.configure(configuration ? *configuration : NKBNativeKeyboardConfiguration());
    }

    // One key press: asked, applied by the "platform", then handled.
    bool press(const std::u16string& letters, bool requestBeingApplied = false) {
        const NKBTextRange selection = input_.selection();
        if (!field_.shouldChangeText(input_, static_cast<uint64_t>(selection.start),
                                     static_cast<uint64_t>(selection.end - selection.start),
                                     letters)) {
            return false;
        }
        input_.type(letters);
        field_.textDidChange(input_, requestBeingApplied);
        return true;
    }

    std::vector<std::string> log_;
    NKBEditedField field_{std::make_shared<NKBUnityCallback>(NKBUnityCallback::Functions{
                              .textEditUpdate = textEditUpdate, .keyboardDone = keyboardDone}),
                          [this](const std::string& line) { log_.push_back(line); }};
    PlainText input_;
};

// The field model validates, corrects and reports with no platform at all: an integer field
// drops the letter and keeps the caret's distance from the end.
TEST_F(EditedFieldTest, ValidatesCorrectsAndReportsWithoutAPlatform) {
    show(R"({"characterValidation": 1})");
    field_.applyTextEditUpdate(input_, u"12", 1, 1, true);
    EXPECT_TRUE(press(u"a"));
    EXPECT_EQ(input_.text(), u"12");
    EXPECT_EQ(received, (std::vector<std::string>{"12 1 1"}));
    EXPECT_TRUE(log_.empty());
}

// An edit made while an engine request is applied is not reported until the hold ends; the
// return key hands it over before done, so the engine has the text before it hears done.
TEST_F(EditedFieldTest, AHeldEditIsReportedBeforeDone) {
    show("{}");
    EXPECT_TRUE(press(u"x", /*requestBeingApplied=*/true));
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(press(u"\n"));
    EXPECT_EQ(received, (std::vector<std::string>{"x 1 1", "done"}));
}

// A value filled into a field that no input stands on follows the rules of the player's edit:
// validated, cut to the limit, its emoji taken out where they are not allowed (refused when
// nothing else is left: the field keeps its text, and the engine hears nothing), and reported
// with the caret at its end.
TEST_F(EditedFieldTest, AFillFollowsTheRulesOfThePlayersEdit) {
    const struct {
        const char* configuration;
        std::u16string before;
        std::u16string value;
        std::u16string result;
        std::vector<std::string> reports;
    } cases[] = {
        {R"({"characterValidation": 1})", u"", u"12a-34", u"1234", {"1234 4 4"}},
        {R"({"characterLimit": 5})", u"ab", u"hunter2", u"hunte", {"hunte 5 5"}},
        {"{}", u"old", u"a\U0001F600", u"a", {"a 1 1"}},
        {"{}", u"old", u"\U0001F600", u"old", {}},
        {R"({"emojisAllowed": true})",
         u"",
         u"a\U0001F600",
         u"a\U0001F600",
         {"a\xF0\x9F\x98\x80 3 3"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.configuration);
        received.clear();
        show(each.configuration);
        EXPECT_EQ(field_.fill(each.before, each.value, false), each.result);
        EXPECT_EQ(received, each.reports);
    }
}

}  // namespace
