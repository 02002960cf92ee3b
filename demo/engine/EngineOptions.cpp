#include "demo/engine/EngineOptions.h"

EngineOptions EngineOptions::parse(int argc, char** argv) {
    EngineOptions options;
    const auto invalid = [&options](std::string error) {
        options.mode = Mode::Invalid;
        options.error = std::move(error);
        return options;
    };
    bool scenarioGiven = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if ((argument == "--help" || argument == "-h") && argc == 2) {
            options.mode = Mode::Help;
        } else if (argument == "--scenario" && !scenarioGiven) {
            if (index + 1 >= argc) {
                return invalid("--scenario needs a file");
            }
            scenarioGiven = true;
            options.mode = Mode::Scenario;
            options.scenarioPath = argv[++index];
        } else if (argument == "--reveal-secure" && !options.revealSecure) {
            options.revealSecure = true;
        } else {
            return invalid("unexpected argument \"" + std::string(argument) + "\"");
        }
    }
    return options;
}

std::string EngineOptions::usage(std::string_view program) {
    const std::string name(program);
    return "usage: " + name + " [--reveal-secure]\n" + "       " + name +
           " --scenario FILE [--reveal-secure]\n" + "       " + name +
           " --help\n"
           "\n"
           "The demo engine drives the native keyboard bridge as a game would, on a simulated\n"
           "phone, and prints a transcript of everything the bridge reports.\n"
           "\n"
           "  (no arguments)     interactive session: type commands, 'help' lists them,\n"
           "                     'quit' or the end of input ends it\n"
           "  --scenario FILE    play a scenario file on a virtual clock and print its\n"
           "                     transcript\n"
           "  --reveal-secure    print the text of secure (password) fields instead of '*'\n"
           "  --help, -h         this text\n"
           "\n"
           "Exit status: 0 when the session ended or the file was read to the end, 1 when the\n"
           "file cannot be read, 2 when a line of the file cannot be parsed (the message names\n"
           "it) or the arguments are wrong.\n";
}
