/*
 * Runs the same tests over both hidden input views, single-line and multiline, each paired with
 * the plain platform input it is built on, so a test can show where the hidden view behaves
 * differently. Each test adds the view to the key window of a fresh application scope and sets a
 * recorder as its delegate. The recorder logs the view's text at each delete key report. The tests
 * cover delete reports, touches, drawing, selection bounds, focus requests and the shortcut bar.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "input/NKBMultilineView.h"
#include "input/NKBSingleLineView.h"
#include "platform/ApplicationScope.h"

namespace {

// Records each delete key report with the text the view holds at that moment.
class DeleteRecorder : public NKBSingleLineViewDelegate, public NKBMultilineViewDelegate {
  public:
    explicit DeleteRecorder(NKBInputView& view, std::vector<std::u16string>& reports)
        : view_(view), reports_(reports) {}

    // The text is read at the moment of the report, so the record shows whether the deletion came
    // before it.
    void textFieldDidDelete() override { reports_.push_back(view_.getText()); }

  private:
    NKBInputView& view_;
    // Both refer to members of the fixture.
    std::vector<std::u16string>& reports_;
};

// Each hidden view with the plain platform input it is built on, to compare against.
template <class View, class Base>
struct Kind {
    using HiddenView = View;
    using PlatformInput = Base;
};

template <class K>
class HiddenViewTest : public ::testing::Test {
  protected:
    using HiddenView = typename K::HiddenView;

    void SetUp() override {
        scope.application().keyWindow().addSubview(hiddenView);
        // One test resets the fixture's recorder to check that a delegate which no one else holds
        // gets no report.
        hiddenView->setMyDelegate(recorder);
    }

    platform::ApplicationScope scope;
    // The frame lies wholly left of and above the origin.
    std::shared_ptr<HiddenView> hiddenView =
        std::make_shared<HiddenView>(platform::Rect{-500, -200, 250, 50});
    std::vector<std::u16string> reports;
    // Declared after hiddenView and reports because members are initialised in declaration order
    // and the recorder binds to both.
    std::shared_ptr<DeleteRecorder> recorder =
        std::make_shared<DeleteRecorder>(*hiddenView, reports);
};

using Kinds = ::testing::Types<Kind<NKBSingleLineView, platform::TextField>,
                               Kind<NKBMultilineView, platform::TextView>>;
TYPED_TEST_SUITE(HiddenViewTest, Kinds);

TYPED_TEST(HiddenViewTest, DeleteKeyIsReportedAfterTheDeletionAlsoWithNothingToDelete) {
    auto& view = *this->hiddenView;
    // The emoji is one character but two UTF-16 units. The first delete removes it whole and
    // leaves "a", the second leaves "", and the last two presses find nothing yet still report.
    view.changeText(u"a\U0001F600");
    view.deleteBackward();
    view.deleteBackward();
    view.deleteBackward();
    view.deleteBackward();

    // Each report sees the text that remains; in the empty field every press still reaches it.
    EXPECT_EQ(this->reports, (std::vector<std::u16string>{u"a", u"", u"", u""}));
}

TYPED_TEST(HiddenViewTest, DeleteKeyIsNotReportedToADelegateThatHasGone) {
    this->recorder.reset();
    this->hiddenView->changeText(u"ab");
    this->hiddenView->deleteBackward();
    EXPECT_EQ(this->hiddenView->getText(), u"a") << "the platform's deletion still runs";
    EXPECT_TRUE(this->reports.empty());
}

TYPED_TEST(HiddenViewTest, TouchesMoveNeitherCaretNorSelection) {
    // Each list holds one touch at a point on the same line, the second further right.
    const std::vector<platform::View::Touch> at{{{20, 5}}};
    const std::vector<platform::View::Touch> further{{{40, 5}}};

    // The platform input places the caret where it is touched ...
    const auto plain = std::make_shared<typename TypeParam::PlatformInput>();
    plain->setText(u"hello");
    plain->touchesBegan(at);
    plain->touchesMoved(further);
    plain->touchesEnded(further);
    // A touch at x 20 of "hello" puts the plain input's caret at offset 2, as the range {2, 2}
    // shows, and the drag does not change that.
    ASSERT_EQ(plain->selectedRange(), (platform::Range{2, 2}));

    // ... the hidden view ignores the touch.
    auto& view = *this->hiddenView;
    view.changeText(u"hello");
    view.touchesBegan(at);
    view.touchesMoved(further);
    view.touchesEnded(further);
    // The caret stays after the five characters, where changeText left it.
    EXPECT_EQ(view.selectedRange(), (platform::Range{5, 0}));
}

TYPED_TEST(HiddenViewTest, DrawsNothing) {
    const auto plain = std::make_shared<typename TypeParam::PlatformInput>();
    plain->display();
    // The plain input draws once per display, so the count of 0 below comes from the hidden view
    // itself.
    ASSERT_EQ(plain->drawCount(), 1U);

    this->hiddenView->display();
    EXPECT_EQ(this->hiddenView->drawCount(), 0U);
}

TYPED_TEST(HiddenViewTest, ChangeSelectionSelectsOnlyOffsetsInsideTheText) {
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t start, end;
        // expected is a location and a length: 1..3 becomes {1, 2}.
        platform::Range expected;
    } cases[] = {
        {1, 3, {1, 2}},
        {3, 1, {1, 2}},  // the platform orders the ends
        {2, 2, {2, 0}},
        {0, 5, {0, 5}},
        {5, 5, {5, 0}},
        // No position for an offset outside the text: the selection stays at 4..4.
        {-1, 2, {4, 0}},
        {2, 6, {4, 0}},
        {6, 6, {4, 0}},
        {min, max, {4, 0}},
    };
    auto& view = *this->hiddenView;
    view.changeText(u"hello");
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << ".." << c.end);
        // Resetting to 4..4 first makes a rejected pair show as {4, 0} rather than the previous
        // case's selection.
        view.changeSelection(4, 4);
        view.changeSelection(c.start, c.end);
        EXPECT_EQ(view.selectedRange(), c.expected);
    }
}

TYPED_TEST(HiddenViewTest, FocusRequestsDriveTheKeyboard) {
    auto& view = *this->hiddenView;
    const platform::SystemKeyboard& keyboard = this->scope.application().keyboard();

    // Each request and each loss comes twice; the second changes nothing, leaving the keyboard
    // Appearing after the requests and Hidden after the losses.
    view.requestFocus();
    view.requestFocus();
    EXPECT_TRUE(view.isFirstResponder());
    EXPECT_EQ(keyboard.state(), platform::SystemKeyboard::State::Appearing);

    view.loseFocus();
    view.loseFocus();
    EXPECT_FALSE(view.isFirstResponder());
    EXPECT_EQ(keyboard.state(), platform::SystemKeyboard::State::Hidden);

    // One refresh gives exactly one reload.
    view.refreshInputViews();
    EXPECT_EQ(view.reloadCount(), 1U);
}

TYPED_TEST(HiddenViewTest, InterfaceReachesTheViewsOwnShortcutsAndAccessory) {
    NKBInputView& input = *this->hiddenView;
    EXPECT_EQ(&input.getShortcut(), &this->hiddenView->inputAssistantItem());
    EXPECT_FALSE(input.getShortcut().leadingBarButtonGroups().empty());
    EXPECT_FALSE(input.getShortcut().trailingBarButtonGroups().empty());
    // The hidden views have no accessory view.
    EXPECT_EQ(input.getAccesoryView(), nullptr);
}

}  // namespace
