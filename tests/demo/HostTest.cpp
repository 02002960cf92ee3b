// The main job end to end: the host executable with the demo engine framework in its bundle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "HostRun.h"

namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const std::string loginScenario = std::string(NKB_SOURCE_DIR) + "/demo/scenarios/login.scenario";

// A password must never reach the transcript in the clear unless the person asks for it.
TEST(Host, MasksSecureTextUnlessRevealIsAsked) {
    const HostRun masked = runHost({"--scenario", loginScenario});
    EXPECT_EQ(masked.exitStatus, 0);
    EXPECT_THAT(masked.standardError, IsEmpty());
    EXPECT_THAT(masked.standardOutput, HasSubstr("1.500 onTextEditUpdate \"******\" 6 6\n"));
    EXPECT_THAT(masked.standardOutput, Not(HasSubstr("s3cret")));

    const HostRun revealed = runHost({"--scenario", loginScenario, "--reveal-secure"});
    EXPECT_EQ(revealed.exitStatus, 0);
    EXPECT_THAT(revealed.standardOutput, HasSubstr("1.500 onTextEditUpdate \"s3cret\" 6 6\n"));
    EXPECT_THAT(revealed.standardOutput,
                HasSubstr("1.500 view passwordView \"s3cret\" 6 6 focus=1"));
}

TEST(Host, ExitStatusTellsHowTheRunEnded) {
    const std::string malformed = ::testing::TempDir() + "nkb-host-malformed.scenario";
    std::ofstream(malformed) << "echo \"before\"\n# fine\nbogus 1\necho \"after\"\n";
    const struct {
        std::vector<std::string> arguments;
        int exitStatus;
        std::string output;  // a part of standard output, or "" for none at all
        std::string error;   // a part of standard error, or "" for none at all
        std::string input = "";
    } cases[] = {
        {{"--scenario", malformed},
         2,
         "0.000 echo \"before\"\n",
         malformed + ":3: unknown command \"bogus\"\n"},
        {{"--scenario", "/nonexistent/a.scenario"},
         1,
         "",
         "/nonexistent/a.scenario: cannot read the scenario file\n"},
        {{"--scenario", "-"},
         2,
         "0.000 echo \"before\"\n",
         "<stdin>:2: wait: \"-1\": a time cannot be negative (usage: wait SECONDS)\n",
         "echo \"before\"\nwait -1\necho \"after\"\n"},
        {{"--scenario", "-"},
         2,
         "",
         "<stdin>:1: wait: \"100001\": too long to play: the longest wait is 100000 seconds",
         "wait 100001\necho \"after\"\n"},
        {{"--scenario", "-"},
         2,
         "",
         "<stdin>:1: screen-scale: \"3e0\" has an exponent",
         "screen-scale 3e0\n"},
        {{"--help"}, 0, "usage: nkb-host [--reveal-secure] [--echo]\n", ""},
        // The scenario commands and every exit status are listed.
        {{"--help"}, 0, "\n  keyboard-height POINTS     height of the on-screen keyboard", ""},
        {{"--help"}, 0, "\n  2  a line of the scenario cannot be parsed", ""},
        {{"--scenario"}, 2, "", "nkb-host: --scenario needs a file\nusage: nkb-host"},
        {{"--frobnicate"}, 2, "", "nkb-host: unexpected argument \"--frobnicate\""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.arguments));
        const HostRun run = runHost(test.arguments, test.input);
        EXPECT_EQ(run.exitStatus, test.exitStatus);
        if (test.output.empty()) {
            EXPECT_THAT(run.standardOutput, IsEmpty());
        } else {
            EXPECT_THAT(run.standardOutput, HasSubstr(test.output));
        }
        if (test.error.empty()) {
            EXPECT_THAT(run.standardError, IsEmpty());
        } else {
            EXPECT_THAT(run.standardError, HasSubstr(test.error));
        }
        EXPECT_THAT(run.standardOutput, Not(HasSubstr("\"after\"")));
    }
}

// A run that is stopped must have written all it played: each line goes out as it is made,
// also into a pipe, here before the scenario's input has ended.
TEST(Host, TranscriptIsWrittenALineAtATime) {
    RunningHost host({"--scenario", "-"});
    host.write("echo \"one\"\n");
    EXPECT_EQ(host.readLine(), "0.000 echo \"one\"");
    host.write("wait 0.5\necho \"two\"\n");
    EXPECT_EQ(host.readLine(), "0.500 echo \"two\"");
    EXPECT_EQ(host.finish(), 0);
    EXPECT_EQ(host.readLine(), std::nullopt);
}

// With --echo the transcript tells what caused each line; text is shown as UTF-8 there.
TEST(Host, EchoPrintsEachCommandBeforeWhatItCauses) {
    const HostRun run = runHost({"--scenario", "-", "--echo"},
                                "# typed into an integer field\n"
                                "init\n"
                                "enable-updates\n"
                                "show \"\" 0 0 {\"characterValidation\": 1}\n"
                                "  wait 0.5  \n"
                                "\n"
                                "type \"1a\"\n"
                                "echo \"\\u00e9\\ud83d\\ude00 \\u0001\\ud800\"\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(run.standardOutput,
              "0.000 > init\n"
              "0.000 > enable-updates\n"
              "0.000 > show \"\" 0 0 {\"characterValidation\": 1}\n"
              "0.000 > wait 0.5\n"
              "0.300 onKeyboardShow\n"
              "0.300 onKeyboardHeightChanged 873\n"
              "0.500 > type \"1a\"\n"
              "0.500 onTextEditUpdate \"1\" 1 1\n"
              "0.500 onTextEditUpdate \"1\" 1 1\n"
              "0.500 > echo \"\\u00e9\\ud83d\\ude00 \\u0001\\ud800\"\n"
              "0.500 echo \"\u00e9\U0001F600 \\u0001\\ud800\"\n");
}

TEST(Host, InteractiveSessionCarriesOutCommandsUntilTheEndOfInput) {
    const HostRun run = runHost({}, "help\nbogus\ninit\nview\necho \"hi\"\nexit\necho \"no\"\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_THAT(run.standardOutput, HasSubstr("Commands, one per line"));
    EXPECT_THAT(run.standardOutput, HasSubstr("\n  show TEXT INT INT CONFIG "));
    EXPECT_THAT(run.standardOutput, HasSubstr("\n  quit, exit "));
    // Times are seconds since the session began, on the real clock.
    EXPECT_THAT(run.standardOutput,
                ContainsRegex("\n[0-9]+\\.[0-9][0-9][0-9] view singleLineView \"\" 0 0 focus=0 "));
    EXPECT_THAT(run.standardOutput, ContainsRegex("\n[0-9]+\\.[0-9][0-9][0-9] echo \"hi\"\n$"));
    EXPECT_THAT(run.standardError, HasSubstr("error: unknown command \"bogus\""));
    // Not at a terminal: no prompt.
    EXPECT_THAT(run.standardOutput, Not(HasSubstr("nkb> ")));
}

TEST(Host, InteractiveSessionEndsAtQuit) {
    const HostRun run = runHost({}, "echo \"one\"\n  quit  \necho \"two\"\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_THAT(run.standardOutput, HasSubstr("echo \"one\""));
    EXPECT_THAT(run.standardOutput, Not(HasSubstr("two")));
    EXPECT_THAT(run.standardError, IsEmpty());
}

}  // namespace
