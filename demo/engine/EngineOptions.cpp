/*
 * Turns the process's arguments into EngineOptions and builds the usage text. parse walks argv
 * once from argv[1], setting the mode and flags as each option appears, and gives up at the first
 * argument it cannot accept. usage puts the program's name into fixed text and appends the
 * scenario command reference.
 */
#include "demo/engine/EngineOptions.h"

#include "demo/scenario/ScenarioCommand.h"

EngineOptions EngineOptions::parse(int argc, char** argv) {
    EngineOptions options;
    // Marks the options Invalid with the message and returns a copy, so each failing branch ends
    // the parse in one return; fields set before the failure stay as they were.
    const auto invalid = [&options](std::string message) {
        options.mode = Mode::Invalid;
        options.error = std::move(message);
        return options;
    };
    bool scenarioGiven = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // Help counts only as the sole argument (argc 2 makes it argv[1]); beside any other
        // argument, --help falls through to the unexpected-argument error.
        if ((argument == "--help" || argument == "-h") && argc == 2) {
            options.mode = Mode::Help;
        } else if (argument == "--scenario" && !scenarioGiven) {
            // With "--scenario" last, index + 1 equals argc, so no path follows and the parse
            // fails.
            if (index + 1 >= argc) {
                return invalid("--scenario needs a file");
            }
            scenarioGiven = true;
            options.mode = Mode::Scenario;
            // Takes the next argument as the path whatever it looks like, and steps the loop past
            // it.
            options.scenarioPath = argv[++index];
        } else if (argument == "--reveal-secure" && !options.revealSecure) {
            options.revealSecure = true;
        } else if (argument == "--echo" && !options.echo) {
            options.echo = true;
        } else {
            return invalid("unexpected argument \"" + std::string(argument) + "\"");
        }
    }
    return options;
}

std::string EngineOptions::usage(std::string_view program) {
    const std::string name(program);
    return "usage: " + name + " [--reveal-secure] [--echo]\n" + "       " + name +
           " --scenario FILE [--reveal-secure] [--echo]\n" + "       " + name +
           " --help\n"
           "\n"
           "The demo engine drives the native keyboard bridge as a game would, on a simulated\n"
           "phone, and prints a transcript of everything the bridge reports.\n"
           "\n"
           "  (no arguments)     interactive session: type commands, 'help' lists them,\n"
           "                     'quit', 'exit' or the end of input ends it\n"
           "  --scenario FILE    play a scenario file on a virtual clock and print its\n"
           "                     transcript; FILE - reads the scenario from standard input\n"
           "  --reveal-secure    print the text of secure (password) fields instead of '*'\n"
           "  --echo             print each command, marked '> ', before the lines it causes,\n"
           "                     and text as UTF-8 instead of \\u escapes\n"
           "  --help, -h         this text\n"
           "\n"
           "Exit status:\n"
           "  0  the session ended, the file was read to the end, or --help\n"
           "  1  the scenario file cannot be read, or the engine framework cannot be loaded\n"
           "  2  a line of the scenario cannot be parsed (the message names FILE:LINE), or the\n"
           "     arguments are wrong\n"
           "\n" +
           scenario::commandReference();
}
