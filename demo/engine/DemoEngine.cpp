#include "demo/engine/DemoEngine.h"

#include <unistd.h>

#include <ostream>
#include <string>

#include "demo/scenario/ScenarioRunner.h"
#include "platform/Application.h"

namespace {

// The program's name as the person started it, without its folder.
std::string programName(int argc, char** argv) {
    if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') {
        return "nkb-host";
    }
    const std::string path = argv[0];
    return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

DemoEngine::DemoEngine(int inputFd, std::ostream& out, std::ostream& errors)
    : inputFd_(inputFd), out_(out), errors_(errors) {}

platform::MainQueue::ClockKind DemoEngine::clockKind(int argc, char** argv) const {
    return EngineOptions::parse(argc, argv).mode == EngineOptions::Mode::Scenario
               ? platform::MainQueue::ClockKind::Virtual
               : platform::MainQueue::ClockKind::Real;
}

void DemoEngine::applicationDidFinishLaunching(platform::Application& application, int argc,
                                               char** argv) {
    const EngineOptions options = EngineOptions::parse(argc, argv);
    const std::string program = programName(argc, argv);
    switch (options.mode) {
        case EngineOptions::Mode::Help:
            out_ << EngineOptions::usage(program) << std::flush;
            break;
        case EngineOptions::Mode::Invalid:
            errors_ << program << ": " << options.error << "\n"
                    << EngineOptions::usage(program) << std::flush;
            exitStatus_ = scenario::ScenarioMalformed;
            break;
        case EngineOptions::Mode::Scenario: {
            // A line at a time, so that a run that is stopped has written all it played.
            scenario::ScenarioRunner runner(
                application,
                [this](const std::string& line) { out_ << line << '\n'
                                                       << std::flush; },
                {.revealSecure = options.revealSecure, .echoCommands = options.echo});
            exitStatus_ = runner.playFile(options.scenarioPath, errors_);
            out_ << std::flush;
            break;
        }
        case EngineOptions::Mode::Interactive: {
            // Line editing draws on standard output: a transcript sent to a file or a pipe gets
            // no prompt and no terminal codes.
            const bool terminal = ::isatty(inputFd_) == 1 && ::isatty(STDOUT_FILENO) == 1;
            session_ = std::make_unique<InteractiveSession>(
                application, inputFd_, out_, errors_, terminal,
                scenario::ScenarioOptions{.revealSecure = options.revealSecure,
                                          .echoCommands = options.echo});
            // The session ends the application.
            return;
        }
    }
    application.mainQueue().stop();
}

void DemoEngine::applicationWillTerminate(platform::Application&) {
    session_.reset();
}
