#pragma once

#include <string>
#include <string_view>

// What the demo engine was asked to do, read from the process's arguments.
struct EngineOptions {
    enum class Mode {
        Interactive,  // no arguments: commands from standard input on the real clock
        Scenario,     // --scenario FILE: play the file on the virtual clock
        Help,         // --help or -h: print the usage
        Invalid,      // anything else: print what is wrong and the usage
    };

    Mode mode = Mode::Interactive;
    std::string scenarioPath;
    bool revealSecure = false;
    bool echo = false;
    // Mode::Invalid: what is wrong, in one line.
    std::string error;

    // Reads argv[1] to argv[argc - 1]: "--scenario FILE" ("-" for standard input),
    // "--reveal-secure" and "--echo", each at most once and in any order, or "--help" / "-h"
    // alone. Anything else is Invalid.
    static EngineOptions parse(int argc, char** argv);

    // The usage text, with the program's name in it, and the scenario commands.
    static std::string usage(std::string_view program);
};
