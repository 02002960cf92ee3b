/*
 * Checks how the text field and text view edit text, ask and tell their delegates, handle
 * input-method marked text, place the caret from touches and pass the focus. Typed tests run each
 * case once with a TextField and once with a TextView, so both inputs must give identical logs. A
 * Recorder acts as the delegate (and, for the field, as the editing-changed target) and appends
 * one line per question or notice to a shared log, using the input's text and selection at that
 * moment. Each test drives the input through its public methods, then compares that log, the text,
 * the selection, the marked range and the undo count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ApplicationScope.h"
#include "platform/Exception.h"
#include "platform/TextField.h"
#include "platform/TextInput.h"
#include "platform/TextView.h"

namespace platform {
namespace {

// The text with every unit outside printable ASCII as \uXXXX.
std::string ascii(const std::u16string& text) {
    std::string out;
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
            out += escape;
        }
    }
    return out;
}

// Gives the quoted, escaped text followed by the selection's start and end offsets, for example
// "\"hello\" 1..3". Every log line and most expectations use this form.
std::string describe(const TextInput& input) {
    const TextRange selection = input.selectedTextRange();
    return "\"" + ascii(input.text()) + "\" " + std::to_string(selection.start.offset) + ".." +
           std::to_string(selection.end.offset);
}

// Records what a text field or text view asks and tells, with the input's text and selection at
// the time, into a log that outlives the recorder.
class Recorder : public TextFieldDelegate, public TextViewDelegate {
  public:
    // The log is held in a shared_ptr so the test can still read it after the recorder itself is
    // destroyed.
    explicit Recorder(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}

    // The answer given to every should-change question. Tests set it to false to check that a
    // refused edit leaves the input unchanged.
    bool allow = true;

    // The field's and the view's questions both go through asked, so both types write the same log
    // line and the typed tests can share one set of expectations.
    bool textFieldShouldChangeCharactersInRange(TextField& field, Range range,
                                                const std::u16string& string) override {
        return asked(field, range, string);
    }
    bool textViewShouldChangeTextInRange(TextView& view, Range range,
                                         const std::u16string& text) override {
        return asked(view, range, text);
    }
    // Only the view reports changes through its delegate. The field's changes reach changed
    // through the editing-changed action set up in wire.
    void textViewDidChange(TextView& view) override { changed(view); }
    void textFieldDidBeginEditing(TextField&) override { log_->push_back("begin field"); }
    void textFieldDidEndEditing(TextField&) override { log_->push_back("end field"); }
    void textViewDidBeginEditing(TextView&) override { log_->push_back("begin view"); }
    void textViewDidEndEditing(TextView&) override { log_->push_back("end view"); }

    // This is public so that the field's editing-changed lambda can call it.
    void changed(const TextInput& input) { log_->push_back("changed " + describe(input)); }

  private:
    // Logs the asked range as {location,length}, the escaped replacement, and the text and
    // selection before the edit, for example "should {1,2} \"XY\" over \"hello\" 1..3".
    bool asked(const TextInput& input, Range range, const std::u16string& replacement) {
        log_->push_back("should {" + std::to_string(range.location) + "," +
                        std::to_string(range.length) + "} \"" + ascii(replacement) + "\" over " +
                        describe(input));
        return allow;
    }

    std::shared_ptr<std::vector<std::string>> log_;
};

// The text field reports its changes through the editing-changed event, the text view through
// its delegate.
void wire(TextField& field, const std::shared_ptr<Recorder>& recorder) {
    field.setDelegate(recorder);
    // The lambda captures the recorder weakly so that the action does not keep it alive.
    // Dereferencing lock() depends on the field skipping actions whose target has expired, which
    // EditingChangedActionsRunAfterUserEditsWhileTheirTargetLives checks.
    field.addTarget(
        recorder, [weak = std::weak_ptr(recorder)](TextField& f) { weak.lock()->changed(f); },
        ControlEventEditingChanged);
}

void wire(TextView& view, const std::shared_ptr<Recorder>& recorder) {
    view.setDelegate(recorder);
}

template <class Input>
class TextInputTest : public ::testing::Test {
  protected:
    // Overload resolution on Input picks the field or the view form of wire.
    void SetUp() override { wire(*input, recorder); }

    // Declared first, so it is constructed before the input and destroyed after it.
    ApplicationScope scope;
    // The input is created by make_shared because an input that is not owned by a shared_ptr
    // cannot take the focus.
    std::shared_ptr<Input> input = std::make_shared<Input>();
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>(log);
};

using Inputs = ::testing::Types<TextField, TextView>;
TYPED_TEST_SUITE(TextInputTest, Inputs);

using Log = std::vector<std::string>;

// select(3, 1) gives the selection 1..3, so select accepts its ends in either order. The insertion
// asks about {1,2}, writes "hXYlo" and leaves the caret at 1 + 2 = 3, with one undo action.
TYPED_TEST(TextInputTest, InsertTextAsksThenReplacesTheSelectionThenReports) {
    this->input->setText(u"hello");
    this->input->select(3, 1);
    this->input->insertText(u"XY");

    EXPECT_EQ(*this->log,
              (Log{"should {1,2} \"XY\" over \"hello\" 1..3", "changed \"hXYlo\" 3..3"}));
    EXPECT_EQ(this->input->undoManager().actionCount(), 1U);
}

// When the edit is refused, the question is the only log line, and the text, the selection and the
// undo stack all stay unchanged.
TYPED_TEST(TextInputTest, RefusedInsertionChangesNothing) {
    this->input->setText(u"hello");
    this->input->select(1, 3);
    this->recorder->allow = false;
    this->input->insertText(u"XY");

    EXPECT_EQ(*this->log, (Log{"should {1,2} \"XY\" over \"hello\" 1..3"}));
    EXPECT_EQ(describe(*this->input), "\"hello\" 1..3");
    EXPECT_FALSE(this->input->undoManager().canUndo());
}

// A caret deletes the whole code point before it. In "a", pair, "b" with the caret at 3, the range
// asked is {1,2}. Lone surrogates, high or low, are removed as single units. With a caret at
// offset 0, or with empty text, nothing is asked or changed.
TYPED_TEST(TextInputTest, DeleteBackwardRemovesTheSelectionOrTheCodePointBeforeTheCaret) {
    const struct {
        const char* name;
        std::u16string text;
        int64_t start, end;
        Log expected;
    } cases[] = {
        {"caret", u"abc", 3, 3, {"should {2,1} \"\" over \"abc\" 3..3", "changed \"ab\" 2..2"}},
        {"selection", u"abc", 0, 2, {"should {0,2} \"\" over \"abc\" 0..2", "changed \"c\" 0..0"}},
        {"surrogate pair as one",
         u"a\U0001F600b",
         3,
         3,
         {"should {1,2} \"\" over \"a\\ud83d\\ude00b\" 3..3", "changed \"ab\" 1..1"}},
        {"lone high surrogate",
         u"a\xD83D",
         2,
         2,
         {"should {1,1} \"\" over \"a\\ud83d\" 2..2", "changed \"a\" 1..1"}},
        {"lone low surrogate",
         u"\xDE00z",
         1,
         1,
         {"should {0,1} \"\" over \"\\ude00z\" 1..1", "changed \"z\" 0..0"}},
        {"caret at the start: no delegate call", u"abc", 0, 0, {}},
        {"empty text: no delegate call", u"", 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        this->input->setText(c.text);
        this->input->select(c.start, c.end);
        // The same input is reused for every case, so the log is cleared after the setup calls and
        // only deleteBackward's entries are compared.
        this->log->clear();
        this->input->deleteBackward();
        EXPECT_EQ(*this->log, c.expected);
    }
}

// Setting the text programmatically discards the old 0..1 selection and puts the caret after the
// last unit. It asks no delegate and records nothing to undo.
TYPED_TEST(TextInputTest, ProgrammaticTextPutsTheCaretAtTheEndWithoutDelegateCalls) {
    this->input->setText(u"abc");
    this->input->select(0, 1);
    this->input->setText(u"hello");
    EXPECT_EQ(describe(*this->input), "\"hello\" 5..5");
    EXPECT_TRUE(this->log->empty());
    EXPECT_FALSE(this->input->undoManager().canUndo());
}

// The caret always ends after the whole new text, not after the replacement. For example, "inside"
// yields "hXYZlo" 6..6, not 4..4. The {3,99} range clamps to {3,2}, giving "hel" + "p". The start
// 99 clamps to 5, so "?" is appended.
TYPED_TEST(TextInputTest, ProgrammaticReplacementOfARangeActsAsAWholeText) {
    const struct {
        const char* name;
        Range range;
        std::u16string_view replacement;
        const char* expected;
    } cases[] = {
        {"inside", {1, 2}, u"XYZ", "\"hXYZlo\" 6..6"},
        {"removal", {0, 4}, u"", "\"o\" 1..1"},
        {"insertion at the end", {5, 0}, u"!", "\"hello!\" 6..6"},
        {"range past the end, clamped", {3, 99}, u"p", "\"help\" 4..4"},
        {"start past the end, clamped", {99, 1}, u"?", "\"hello?\" 6..6"},
    };
    auto observed = std::make_shared<int>(0);
    // The observer is added once for all cases. The counter is reset after each case's setup
    // calls, so only replaceText's notification is counted, and it must be exactly one.
    this->input->addTextObserver([observed](const TextInput&) { ++*observed; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        this->input->setText(u"hello");
        this->input->select(0, 1);
        *observed = 0;
        this->input->replaceText(c.range, c.replacement);
        EXPECT_EQ(describe(*this->input), c.expected);
        EXPECT_EQ(*observed, 1);
        EXPECT_TRUE(this->log->empty());
        EXPECT_FALSE(this->input->undoManager().canUndo());
    }
}

TYPED_TEST(TextInputTest, DelegateThatHasGoneIsNeverCalled) {
    // After this reset, no call from the input should reach the recorder, and the edits must still
    // go through. "ab" is inserted and its last letter is deleted, leaving "a" 1..1.
    this->recorder.reset();
    this->input->insertText(u"ab");
    this->input->deleteBackward();
    this->input->becomeFirstResponder();
    this->input->resignFirstResponder();
    EXPECT_EQ(describe(*this->input), "\"a\" 1..1") << "edits are allowed without a delegate";
    EXPECT_TRUE(this->log->empty());
}

// The delegate replaces the whole text with "a" while it is being asked, and setText moves the
// caret to 1. The expected results match the asked range being clamped to the shortened text. The
// insertion's {3,2} becomes {1,0}, giving "aXY" 3..3. The deletion's {2,1} becomes empty, leaving
// "a" 1..1.
TYPED_TEST(TextInputTest, DelegateThatChangesTheTextWhileAskedLeavesAConsistentEdit) {
    class Shortening : public TextFieldDelegate, public TextViewDelegate {
      public:
        explicit Shortening(TextInput& input) : input_(input) {}
        bool textFieldShouldChangeCharactersInRange(TextField&, Range,
                                                    const std::u16string&) override {
            return shorten();
        }
        bool textViewShouldChangeTextInRange(TextView&, Range, const std::u16string&) override {
            return shorten();
        }

      private:
        bool shorten() {
            input_.setText(u"a");
            return true;
        }
        TextInput& input_;
    };
    const auto shortening = std::make_shared<Shortening>(*this->input);
    this->input->setDelegate(shortening);
    this->input->setText(u"hello");
    this->input->select(3, 5);

    this->input->insertText(u"XY");
    EXPECT_EQ(describe(*this->input), "\"aXY\" 3..3");
    this->input->deleteBackward();
    EXPECT_EQ(describe(*this->input), "\"a\" 1..1");
}

TYPED_TEST(TextInputTest, TouchPlacesTheCaretAndDragSelects) {
    auto& touched = *this->input;
    touched.setText(u"hello world");
    // Builds a one-touch list at the given x, with y fixed at 5.
    const auto at = [](double x) { return std::vector<View::Touch>{{{x, 5}}}; };

    // A touch that begins places a caret. Moving it extends the selection from that caret, and
    // ending it keeps the result, so 3..3 becomes 3..7.
    touched.touchesBegan(at(35));
    EXPECT_EQ(describe(touched), "\"hello world\" 3..3");
    touched.touchesMoved(at(72));
    touched.touchesEnded(at(72));
    EXPECT_EQ(describe(touched), "\"hello world\" 3..7");

    touched.touchesBegan(at(0));
    EXPECT_EQ(describe(touched), "\"hello world\" 0..0");
    // Cancelling restores the selection from before the touch began, not the caret that the touch
    // placed.
    touched.touchesCancelled(at(0));
    EXPECT_EQ(describe(touched), "\"hello world\" 3..7")
        << "a cancelled touch puts the selection back";

    // An x beyond the text puts the caret at the end (11 in "hello world"). An x left of the view
    // puts it at 0, and so does NaN.
    const struct {
        const char* name;
        double x;
        int64_t caret;
    } cases[] = {
        {"past the end", 500, 11},
        {"left of the view", -20, 0},
        {"NaN", std::nan(""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        touched.touchesBegan(at(c.x));
        touched.touchesEnded(at(c.x));
        EXPECT_EQ(touched.selectedTextRange(), (TextRange{{c.caret}, {c.caret}}));
    }

    // The text is "a", a two-unit pair, then "b". The touch must land on offset 1 or 3, never on
    // 2.
    touched.setText(u"a\U0001F600b");
    touched.touchesBegan(at(25));
    EXPECT_EQ(touched.selectedRange(), (Range{1, 0})) << "never inside a surrogate pair";
    EXPECT_TRUE(this->log->empty()) << "touches tell no delegate";
}

// Gives the marked range as start..end, or "none" when nothing is marked.
std::string marked(const TextInput& input) {
    const auto range = input.markedTextRange();
    return range ? std::to_string(range->start.offset) + ".." + std::to_string(range->end.offset)
                 : "none";
}

// The selection passed to setMarkedText is relative to the start of the marked text. "k" is marked
// at 1 with {1,0}, so the caret goes to 1 + 1 = 2 and the marked range is 1..2. The next call
// replaces that marked range, giving "a" plus two letters, a selection of 1..2 and a marked range
// of 1..3.
TYPED_TEST(TextInputTest, MarkedTextReplacesTheSelectionThenItselfAndCommitsWithoutAsking) {
    auto& field = *this->input;
    field.setText(u"ab");
    field.select(1, 2);
    field.setMarkedText(u"k", {1, 0});
    EXPECT_EQ(*this->log, (Log{"should {1,1} \"k\" over \"ab\" 1..2", "changed \"ak\" 2..2"}));
    EXPECT_EQ(marked(field), "1..2");

    this->log->clear();
    field.setMarkedText(u"\u304b\u306a", {0, 1});
    EXPECT_EQ(*this->log, (Log{"should {1,1} \"\\u304b\\u306a\" over \"ak\" 2..2",
                               "changed \"a\\u304b\\u306a\" 1..2"}))
        << "the marked text is replaced, the selection lies inside the new marked text";
    EXPECT_EQ(marked(field), "1..3");

    this->log->clear();
    // The second unmarkText has nothing marked, so it must add no line.
    field.unmarkText();
    field.unmarkText();
    EXPECT_EQ(*this->log, (Log{"changed \"a\\u304b\\u306a\" 1..2"}))
        << "one did-change, no should-change, text and selection stay";
    EXPECT_EQ(marked(field), "none");
    // Two undo actions follow the two marked-text edits and the commit.
    EXPECT_EQ(field.undoManager().actionCount(), 2U);
}

// In the first case, "xyz" is marked at 1, so the marked range is 1..4. The relative {2,9} starts
// at 1 + 2 = 3, and its end is clamped to the marked end 4, giving 3..4. An empty string over a
// plain caret asks nothing. An empty string over marked letters asks to remove them and ends the
// composition.
TYPED_TEST(TextInputTest, SetMarkedTextCases) {
    const struct {
        const char* name;
        bool premarked;  // "k" marked at 1 in "ab" before the call
        bool allow;
        std::u16string text;
        Range selection;
        Log expected;
        std::string after;
        std::string markedAfter;
    } cases[] = {
        {"selection clamped into the marked text",
         false,
         true,
         u"xyz",
         {2, 9},
         {"should {1,0} \"xyz\" over \"ab\" 1..1", "changed \"axyzb\" 3..4"},
         "\"axyzb\" 3..4",
         "1..4"},
        {"refused: nothing changes",
         false,
         false,
         u"k",
         {1, 0},
         {"should {1,0} \"k\" over \"ab\" 1..1"},
         "\"ab\" 1..1",
         "none"},
        {"refused update keeps the marked text",
         true,
         false,
         u"ka",
         {2, 0},
         {"should {1,1} \"ka\" over \"akb\" 2..2"},
         "\"akb\" 2..2",
         "1..2"},
        {"empty over a caret does nothing", false, true, u"", {0, 0}, {}, "\"ab\" 1..1", "none"},
        {"empty removes the marked letters",
         true,
         true,
         u"",
         {0, 0},
         {"should {1,1} \"\" over \"akb\" 2..2", "changed \"ab\" 1..1"},
         "\"ab\" 1..1",
         "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& field = *this->input;
        field.setText(u"ab");
        field.select(1, 1);
        // Allowing the edit before premarking makes sure the premark always succeeds. The log is
        // cleared afterwards, so only the call under test is recorded.
        this->recorder->allow = true;
        if (c.premarked) {
            field.setMarkedText(u"k", {1, 0});
        }
        this->log->clear();
        this->recorder->allow = c.allow;
        field.setMarkedText(c.text, c.selection);
        EXPECT_EQ(*this->log, c.expected);
        EXPECT_EQ(describe(field), c.after);
        EXPECT_EQ(marked(field), c.markedAfter);
    }
}

// Guards against a key parting a character beyond U+FFFF: however the selection is placed, an
// end that falls between the halves of a pair moves to the pair's end, and the key lands after
// the whole character.
TYPED_TEST(TextInputTest, NoSelectionEndLiesInsideASurrogatePair) {
    // In "a", pair, "b", the pair takes units 1 and 2. Selecting 2 moves the caret to 3, so "x"
    // goes before "b". Selecting 0..2 becomes 0..3, so the whole character is replaced. In the
    // last case, the pair is marked at 4 with caret 4 + 1 = 5, which lies between its halves, so
    // "x" lands at 6 and the caret ends at 7.
    const struct {
        const char* name;
        std::function<void(TextInput&)> action;
        std::string after;
    } cases[] = {
        {"the user's selection", [](TextInput& field) { field.select(2, 2); },
         "\"a\\ud83d\\udc4dxb\" 4..4"},
        {"a program's selection",
         [](TextInput& field) {
             field.setSelectedTextRange(TextRange{{0}, {2}});
         },
         "\"xb\" 1..1"},
        {"the caret inside marked letters",
         [](TextInput& field) {
             field.setMarkedText(u"\U0001F44D", {1, 0});
             field.unmarkText();
         },
         "\"a\\ud83d\\udc4db\\ud83d\\udc4dx\" 7..7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& field = *this->input;
        field.setText(u"a\U0001F44Db");
        field.select(4, 4);
        c.action(field);
        field.insertText(u"x");
        EXPECT_EQ(describe(field), c.after);
    }
}

// Guards against an engine's change of the text around an input method's letters ending the
// composition: a change apart from them (touching them at most) keeps them marked, moving them
// and the caret with the text before them, and tells no delegate; one that reaches into them
// commits them first.
TYPED_TEST(TextInputTest, ReplacingOutsideTheMarkedTextKeepsItMarked) {
    // "k" is marked after "ab cd", so the marked range is 5..6 and the caret is at 6. Replacing
    // {0,2} with three letters shifts both by one. Deleting {4,2} ends at the marked start, so the
    // letters stay marked at 4..5. Then {3,2} reaches into them, so they are committed, the change
    // is made, and the caret ends at 3 + 1 = 4.
    auto& field = *this->input;
    field.setText(u"ab cd");
    field.becomeFirstResponder();
    field.setMarkedText(u"k", {1, 0});
    // Clearing here drops the begin-editing line, leaving only what the replacements log.
    this->log->clear();

    field.replaceOutsideMarkedText({0, 2}, u"XYZ");
    EXPECT_EQ(describe(field), "\"XYZ cdk\" 7..7");
    EXPECT_EQ(marked(field), "6..7");
    field.replaceOutsideMarkedText({7, 0}, u"!");
    EXPECT_EQ(describe(field), "\"XYZ cdk!\" 7..7");
    EXPECT_EQ(marked(field), "6..7");
    field.replaceOutsideMarkedText({4, 2}, u"");
    EXPECT_EQ(describe(field), "\"XYZ k!\" 5..5");
    EXPECT_EQ(marked(field), "4..5") << "a deletion ending at the marked letters touches them";
    EXPECT_TRUE(this->log->empty());

    field.replaceOutsideMarkedText({3, 2}, u"K");
    EXPECT_EQ(*this->log, (Log{"changed \"XYZ k!\" 5..5"})) << "committed before the change";
    EXPECT_EQ(describe(field), "\"XYZK!\" 4..4");
    EXPECT_EQ(marked(field), "none");
}

// Guards against letters staying marked (and the input method's state going stale) when anything
// but the input method touches the text, the selection or the focus.
TYPED_TEST(TextInputTest, EverythingElseCommitsTheMarkedTextFirst) {
    // A second input wired to the same recorder, so that passing the focus to it is logged as
    // well.
    const auto other = std::make_shared<TextField>();
    wire(*other, this->recorder);
    const struct {
        const char* name;
        std::function<void(TextInput&)> action;
    } cases[] = {
        {"setText", [](TextInput& field) { field.setText(u"x"); }},
        {"setSelectedTextRange",
         [](TextInput& field) {
             field.setSelectedTextRange(TextRange{{0}, {0}});
         }},
        {"select", [](TextInput& field) { field.select(0, 0); }},
        {"insertText", [](TextInput& field) { field.insertText(u"z"); }},
        {"deleteBackward", [](TextInput& field) { field.deleteBackward(); }},
        {"pressReturn", [](TextInput& field) { field.pressReturn(); }},
        {"touch",
         [](TextInput& field) {
             field.touchesBegan({{{0, 0}}});
         }},
        {"resign", [](TextInput& field) { field.resignFirstResponder(); }},
        {"focus passes", [&other](TextInput&) { other->becomeFirstResponder(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& field = *this->input;
        field.setText(u"ab");
        field.becomeFirstResponder();
        // Marking "k" at caret 2 with {1,0} gives "abk" 3..3. Each action must log this commit
        // first and only once, before its own effects.
        field.setMarkedText(u"k", {1, 0});
        this->log->clear();
        c.action(field);
        // ASSERT stops the case before front() is read from an empty log.
        ASSERT_FALSE(this->log->empty());
        EXPECT_EQ(this->log->front(), "changed \"abk\" 3..3");
        EXPECT_EQ(std::count(this->log->begin(), this->log->end(), "changed \"abk\" 3..3"), 1);
        EXPECT_EQ(marked(field), "none");
    }
}

TEST(TextFieldTest, ReturnKeyAsksForALineFeedButNeverInsertsOne) {
    ApplicationScope scope;
    const auto log = std::make_shared<Log>();
    const auto recorder = std::make_shared<Recorder>(log);
    const auto field = std::make_shared<TextField>();
    wire(*field, recorder);
    field->setText(u"ab");
    field->select(1, 2);

    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow);
        log->clear();
        recorder->allow = allow;
        field->pressReturn();
        EXPECT_EQ(*log, (Log{"should {1,1} \"\\u000a\" over \"ab\" 1..2"}));
        EXPECT_EQ(describe(*field), "\"ab\" 1..2");
    }
}

// No delegate is set here. setText leaves the caret at the end, so the line feed is appended.
TEST(TextViewTest, ReturnKeyInsertsALineFeed) {
    ApplicationScope scope;
    const auto view = std::make_shared<TextView>();
    view->setText(u"ab");
    view->pressReturn();
    EXPECT_EQ(view->text(), u"ab\n");
}

TEST(TextFieldTest, EditingChangedActionsRunAfterUserEditsWhileTheirTargetLives) {
    ApplicationScope scope;
    const auto field = std::make_shared<TextField>();
    std::vector<std::string> calls;
    // The int is only a liveness token. Once it is reset, the action tied to it must stop running.
    auto target = std::make_shared<int>();
    const auto other = std::make_shared<int>();
    field->addTarget(
        target, [&](TextField& f) { calls.push_back("editing changed: " + ascii(f.text())); },
        ControlEventEditingChanged);
    // This action is registered for another event, which none of these calls trigger.
    field->addTarget(
        other, [&](TextField&) { calls.push_back("other event"); }, 0x40000);

    // Programmatic text triggers no action. The insert gives "ab" and the delete gives "a". After
    // the target is reset, the insertion of "c" triggers nothing.
    field->setText(u"a");
    field->insertText(u"b");
    field->deleteBackward();
    target.reset();
    field->insertText(u"c");

    EXPECT_EQ(calls, (std::vector<std::string>{"editing changed: ab", "editing changed: a"}));
}

// {5,0} is a caret at the end of the text, so it is valid. {2,4} ends at 6, past the 5 units. In
// the last case, location + length wraps around to 0 in uint64_t, and the range must still be
// rejected.
TEST(TextViewTest, SetSelectedRangeOutsideTheTextThrowsAndKeepsTheSelection) {
    ApplicationScope scope;
    TextView view;
    view.setText(u"hello");
    view.select(1, 2);
    const struct {
        Range range;
        bool inside;
    } cases[] = {
        {{0, 5}, true},
        {{5, 0}, true},
        {{2, 3}, true},
        {{6, 0}, false},
        {{2, 4}, false},
        {{std::numeric_limits<uint64_t>::max(), 2}, false},
        {{1, std::numeric_limits<uint64_t>::max()}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.range.location << "," << c.range.length);
        // Taken anew each time, because valid cases change the selection, so a rejected case
        // compares against whatever the case before it left.
        const Range before = view.selectedRange();
        if (c.inside) {
            EXPECT_NO_THROW(view.setSelectedRange(c.range));
            EXPECT_EQ(view.selectedRange(), c.range);
        } else {
            EXPECT_THROW(view.setSelectedRange(c.range), Exception);
            EXPECT_EQ(view.selectedRange(), before);
        }
    }
}

// Only results from 0 to 5 are valid. The last two cases would overflow int64_t, and they must
// give none rather than a wrapped value.
TEST(TextInputPositionsTest, PositionsOutsideTheTextAreNone) {
    ApplicationScope scope;
    TextField field;
    field.setText(u"hello");
    field.select(1, 2);
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    const struct {
        int64_t from, offset;
        std::optional<int64_t> result;
    } cases[] = {
        {0, 0, 0},
        {0, 5, 5},
        {2, -2, 0},
        {0, 6, std::nullopt},
        {0, -1, std::nullopt},
        {5, max, std::nullopt},
        {-5, std::numeric_limits<int64_t>::min(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " + " << c.offset);
        const auto position = field.positionFromPosition({c.from}, c.offset);
        EXPECT_EQ(position.has_value(), c.result.has_value());
        if (position && c.result) {
            EXPECT_EQ(position->offset, *c.result);
        }
        // A selection from no position leaves the selection unchanged.
        field.setSelectedTextRange(field.textRangeFromPosition(position, field.endOfDocument()));
        // A valid result selects from that result to the end, 5. No result keeps the 1..2
        // selection set up by select(1, 2).
        EXPECT_EQ(field.selectedTextRange(),
                  (TextRange{{c.result.value_or(1)}, {c.result ? 5 : 2}}));
        field.select(1, 2);
    }
    // Reversed ends are put in order.
    EXPECT_EQ(field.textRangeFromPosition(TextPosition{4}, TextPosition{2}), (TextRange{{2}, {4}}));
    // Offsets are subtracted in argument order: 1 - 4 = -3.
    EXPECT_EQ(field.offsetFromPosition({4}, {1}), -3);
}

// A second becomeFirstResponder on the current responder logs nothing. When the view takes the
// focus, the field's editing ends first. Resigning the field once it no longer has the focus also
// logs nothing.
TEST(TextInputResponderTest, FocusPassingEndsTheOldInputsEditingAndBeginsTheNew) {
    ApplicationScope scope;
    const auto log = std::make_shared<Log>();
    const auto recorder = std::make_shared<Recorder>(log);
    const auto field = std::make_shared<TextField>();
    const auto view = std::make_shared<TextView>();
    wire(*field, recorder);
    wire(*view, recorder);

    field->becomeFirstResponder();
    field->becomeFirstResponder();
    view->becomeFirstResponder();
    field->resignFirstResponder();
    view->resignFirstResponder();

    EXPECT_EQ(*log, (Log{"begin field", "end field", "begin view", "end view"}));
    EXPECT_EQ(scope.application().firstResponder(), nullptr);
}

// The field lives on the stack, not in a shared_ptr, so it cannot take the focus and the keyboard
// stays hidden.
TEST(TextInputResponderTest, InputNotOwnedBySharedPointerCannotTakeTheFocus) {
    ApplicationScope scope;
    TextField field;
    EXPECT_FALSE(field.becomeFirstResponder());
    EXPECT_FALSE(field.isFirstResponder());
    EXPECT_EQ(scope.application().keyboard().state(), SystemKeyboard::State::Hidden);
}

// After the focused field is destroyed, the application has no first responder, and a new field
// can take the focus.
TEST(TextInputResponderTest, DestroyedFirstResponderLeavesNoFirstResponder) {
    ApplicationScope scope;
    auto field = std::make_shared<TextField>();
    field->becomeFirstResponder();
    field.reset();
    EXPECT_EQ(scope.application().firstResponder(), nullptr);
    const auto next = std::make_shared<TextField>();
    EXPECT_TRUE(next->becomeFirstResponder());
}

}  // namespace
}  // namespace platform
