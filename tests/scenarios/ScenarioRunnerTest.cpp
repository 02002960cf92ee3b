/*
 * Drives ScenarioRunner on an application with a virtual clock and checks the transcript lines,
 * the errors and the status of each run. The fixture keeps one ApplicationScope for the whole
 * test, gathers transcript lines in lines_ and errors in errors_, and play builds a fresh runner
 * over a script held in a string, reported under the name test.scenario. Times in the transcript
 * come from the virtual clock, so waits in a script move them without real delay.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo/scenario/ScenarioRunner.h"
#include "platform/ApplicationScope.h"

namespace {

using scenario::ScenarioRunner;

class ScenarioRunnerTest : public ::testing::Test {
  protected:
    scenario::ScenarioStatus play(const std::string& script,
                                  scenario::ScenarioOptions options = {}) {
        ScenarioRunner runner(scope_.application(), sink(), options);
        std::istringstream input(script);
        return runner.play(input, "test.scenario", errors_);
    }

    scenario::Transcript::Sink sink() {
        return [this](const std::string& line) { lines_.push_back(line); };
    }

    platform::ApplicationScope scope_{platform::MainQueue::ClockKind::Virtual};
    std::vector<std::string> lines_;
    std::ostringstream errors_;
};

TEST_F(ScenarioRunnerTest, StopsAtTheFirstLineItCannotParseAndNamesIt) {
    // The show is the fifth script line once the blank and comment lines are counted, which is why
    // the error names test.scenario:5; only the first echo wrote a transcript line.
    const auto status = play("echo \"one\"\n\n# a comment\nwait 0.5\nshow \"\" 0\necho \"two\"\n");
    EXPECT_EQ(status, scenario::ScenarioMalformed);
    EXPECT_EQ(lines_, std::vector<std::string>{"0.000 echo \"one\""});
    EXPECT_EQ(errors_.str(),
              "test.scenario:5: show: missing INT (usage: show TEXT INT INT CONFIG)\n");
    // The lines before it were played: the wait moved the clock.
    EXPECT_EQ(scope_.application().mainQueue().now(), 500'000'000);
}

TEST_F(ScenarioRunnerTest, ReportsAFileItCannotRead) {
    ScenarioRunner runner(scope_.application(), sink());
    const std::string path = "/nonexistent/missing.scenario";
    EXPECT_EQ(runner.playFile(path, errors_), scenario::ScenarioUnreadable);
    EXPECT_EQ(errors_.str(), path + ": cannot read the scenario file\n");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(ScenarioRunnerTest, ReadsAFileToTheEndWithoutAFinalLineFeed) {
    // A CRLF ending is accepted, and the last line is played although no line feed follows it.
    EXPECT_EQ(play("echo \"a\"\r\necho \"b\""), scenario::ScenarioCompleted);
    EXPECT_EQ(lines_, (std::vector<std::string>{"0.000 echo \"a\"", "0.000 echo \"b\""}));
    EXPECT_EQ(errors_.str(), "");
}

// A user acting on a focused input that does not exist must not crash the run.
TEST_F(ScenarioRunnerTest, UserCommandsWithoutAFocusedInputDoNothing) {
    const auto status =
        play("init\ntype \"abc\"\npaste \"x\"\nreturn\ndelete\nselect 0 1\ndismiss\nwait 1\n");
    EXPECT_EQ(status, scenario::ScenarioCompleted);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(ScenarioRunnerTest, SecureTextIsMaskedUnlessRevealed) {
    const std::string script =
        "init\nenable-updates\nshow \"ab\" 2 2 {\"secure\": true}\nwait 0.5\ntype \"\\u00e9\"\n"
        "type \"c\"\nview\n";
    play(script);
    ASSERT_GE(lines_.size(), 2u);
    // "ab" plus the typed é and c is four UTF-16 units, so four stars with the selection at 4 4;
    // the update line comes just before the view line.
    EXPECT_EQ(lines_[lines_.size() - 2], "0.500 onTextEditUpdate \"****\" 4 4");
    // One '*' per UTF-16 unit, not per UTF-8 byte.
    EXPECT_TRUE(lines_.back().starts_with("0.500 view singleLineView \"****\" 4 4 "))
        << lines_.back();
}

TEST_F(ScenarioRunnerTest, RevealedSecureTextIsWrittenAsItIs) {
    const std::string script =
        "init\nenable-updates\nshow \"ab\" 2 2 {\"secure\": true}\nwait 0.5\ntype \"c\"\n";
    // Revealed, the same run shows "ab" plus the typed "c" as "abc" with the caret at 3.
    play(script, {.revealSecure = true});
    ASSERT_FALSE(lines_.empty());
    EXPECT_EQ(lines_.back(), "0.500 onTextEditUpdate \"abc\" 3 3");
}

TEST_F(ScenarioRunnerTest, PlatformLogLinesGoIntoTheTranscriptWhileTheRunnerLives) {
    platform::Log& log = scope_.application().log();
    {
        ScenarioRunner runner(scope_.application(), sink());
        // The virtual clock moves 0.25 s, so the log line is stamped 0.250; the write after the
        // runner's scope ends reaches no transcript.
        scope_.application().mainQueue().runFor(0.25);
        log.write("iOS: Failed to change caret: -1");
    }
    log.write("after the run");
    EXPECT_EQ(lines_, std::vector<std::string>{"0.250 log \"iOS: Failed to change caret: -1\""});
}

// The callbacks find their runner through one process-wide pointer, so two runners at a time
// would steal each other's reports.
TEST_F(ScenarioRunnerTest, OnlyOneRunnerAtATime) {
    ScenarioRunner first(scope_.application(), sink());
    EXPECT_THROW(ScenarioRunner(scope_.application(), sink()), std::logic_error);
}

}  // namespace
