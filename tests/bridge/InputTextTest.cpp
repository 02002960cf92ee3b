// Placing the caret in a hidden view: a caret outside the text is refused by both views, and the
// selection stays where it was; one inside it is placed.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "bridge/NKBInputText.h"
#include "input/NKBMultilineView.h"
#include "input/NKBSingleLineView.h"
#include "platform/ApplicationScope.h"

namespace {

template <class View>
class InputTextTest : public ::testing::Test {
  protected:
    platform::ApplicationScope scope;
    std::shared_ptr<View> view = std::make_shared<View>();
};

using Views = ::testing::Types<NKBSingleLineView, NKBMultilineView>;
TYPED_TEST_SUITE(InputTextTest, Views);

TYPED_TEST(InputTextTest, CaretInsideTheTextIsPlaced) {
    this->view->changeText(u"abcd");
    NKBInputText input(*this->view);
    for (const int32_t caret : {0, 2, 4}) {
        EXPECT_TRUE(input.placeCaret(caret)) << caret;
        EXPECT_EQ(input.selection().start, caret);
        EXPECT_EQ(input.selection().end, caret);
    }
}

// The multi-line view refuses such a caret (the single-line one ignores it); either way nothing
// moves and nothing escapes the call.
TYPED_TEST(InputTextTest, CaretOutsideTheTextLeavesTheSelection) {
    this->view->changeText(u"abcd");
    NKBInputText input(*this->view);
    ASSERT_TRUE(input.placeCaret(1));
    const bool multiline = input.isMultiline();
    for (const int32_t caret :
         {-1, 5, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        EXPECT_EQ(input.placeCaret(caret), !multiline) << caret;
        EXPECT_EQ(input.selection().start, 1) << caret;
        EXPECT_EQ(input.selection().end, 1) << caret;
    }
}

}  // namespace
