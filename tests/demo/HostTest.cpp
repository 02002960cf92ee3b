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
    } cases[] = {
        {{"--scenario", malformed},
         2,
         "0.000 echo \"before\"\n",
         malformed + ":3: unknown command \"bogus\"\n"},
        {{"--scenario", "/nonexistent/a.scenario"},
         1,
         "",
         "/nonexistent/a.scenario: cannot read the scenario file\n"},
        {{"--help"}, 0, "usage: nkb-host [--reveal-secure]\n", ""},
        {{"--scenario"}, 2, "", "nkb-host: --scenario needs a file\nusage: nkb-host"},
        {{"--frobnicate"}, 2, "", "nkb-host: unexpected argument \"--frobnicate\""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.arguments));
        const HostRun run = runHost(test.arguments);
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
        EXPECT_THAT(run.standardOutput, Not(HasSubstr("after")));
    }
}

TEST(Host, InteractiveSessionCarriesOutCommandsUntilTheEndOfInput) {
    const HostRun run = runHost({}, "help\nbogus\ninit\nview\necho \"hi\"\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_THAT(run.standardOutput, HasSubstr("Commands, one per line"));
    EXPECT_THAT(run.standardOutput, HasSubstr("\n  show TEXT INT INT CONFIG "));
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
