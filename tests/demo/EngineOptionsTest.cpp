/*
 * Checks EngineOptions::parse against tables of command lines, where each case gives the mode,
 * scenario path and flags it expects, or the error text of an invalid line. A helper turns each
 * list into the null-terminated argv a real process gets, with a program name in front.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/engine/EngineOptions.h"

namespace {

using Mode = EngineOptions::Mode;

// The arguments come by value so that argv[0] can be put in front and argv can point into these
// strings, which stay valid until this function returns.
EngineOptions parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "nkb-host");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // argc counts the strings but not this trailing null, so argv[argc] is null as C requires.
    argv.push_back(nullptr);
    return EngineOptions::parse(static_cast<int>(arguments.size()), argv.data());
}

TEST(EngineOptions, ReadsTheModesAndTheirArguments) {
    const struct {
        std::vector<std::string> arguments;
        Mode mode;
        std::string scenarioPath;
        bool revealSecure;
        // The default lets cases that leave echo off end after revealSecure.
        bool echo = false;
    } cases[] = {
        {{}, Mode::Interactive, "", false},
        {{"--reveal-secure"}, Mode::Interactive, "", true},
        {{"--echo"}, Mode::Interactive, "", false, true},
        {{"--scenario", "a.scenario"}, Mode::Scenario, "a.scenario", false},
        {{"--reveal-secure", "--scenario", "b c"}, Mode::Scenario, "b c", true},
        {{"--scenario", "--reveal-secure"}, Mode::Scenario, "--reveal-secure", false},
        {{"--echo", "--scenario", "-", "--reveal-secure"}, Mode::Scenario, "-", true, true},
        {{"--help"}, Mode::Help, "", false},
        {{"-h"}, Mode::Help, "", false},
    };
    // The word after --scenario is always taken as the path, even when it looks like a flag: in
    // the sixth case the path is "--reveal-secure" and revealSecure stays false.
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.arguments));
        const EngineOptions options = parse(test.arguments);
        EXPECT_EQ(options.mode, test.mode);
        EXPECT_EQ(options.scenarioPath, test.scenarioPath);
        EXPECT_EQ(options.revealSecure, test.revealSecure);
        EXPECT_EQ(options.echo, test.echo);
    }
}

// A repeated flag, a path without --scenario, --help followed by more words and an empty argument
// are all rejected, and the error quotes the argument that was refused.
TEST(EngineOptions, AnythingElseIsInvalidAndSaysWhy) {
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--scenario"}, "--scenario needs a file"},
        {{"--scenario", "a", "--scenario", "b"}, "unexpected argument \"--scenario\""},
        {{"--reveal-secure", "--reveal-secure"}, "unexpected argument \"--reveal-secure\""},
        {{"--echo", "--echo"}, "unexpected argument \"--echo\""},
        {{"a.scenario"}, "unexpected argument \"a.scenario\""},
        {{"--help", "--scenario", "a"}, "unexpected argument \"--help\""},
        {{""}, "unexpected argument \"\""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.arguments));
        const EngineOptions options = parse(test.arguments);
        EXPECT_EQ(options.mode, Mode::Invalid);
        EXPECT_EQ(options.error, test.error);
    }
}

}  // namespace
