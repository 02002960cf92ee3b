// Plays one scenario file and compares its transcript with the expected one beside it (the same
// path ending in .expected).
//
// Usage: nkb_scenario_check [--host HOST] FILE.scenario [--reveal-secure]
//
// Without --host the scenario is played in this process, on a fresh application with the
// virtual clock. With --host it is played by the host executable (HOST --scenario FILE), the
// way the main job runs it, and its standard output is the transcript.
//
// Exit status 0 when the run completed and the transcripts are equal; otherwise 1, with the
// runner's error or a diff from the expected to the actual transcript on standard error.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "LineDiff.h"
#include "demo/scenario/ScenarioRunner.h"
#include "platform/ApplicationScope.h"

namespace {

struct Play {
    std::string transcript;
    bool completed = false;
};

std::string expectedPathOf(const std::string& scenarioPath) {
    const std::string suffix = ".scenario";
    const bool hasSuffix =
        scenarioPath.size() >= suffix.size() &&
        scenarioPath.compare(scenarioPath.size() - suffix.size(), suffix.size(), suffix) == 0;
    return (hasSuffix ? scenarioPath.substr(0, scenarioPath.size() - suffix.size())
                      : scenarioPath) +
           ".expected";
}

Play playHere(const std::string& scenarioPath, bool revealSecure) {
    Play play;
    platform::ApplicationScope scope(platform::MainQueue::ClockKind::Virtual);
    scenario::ScenarioRunner runner(
        scope.application(), [&play](const std::string& line) { play.transcript += line + "\n"; },
        {.revealSecure = revealSecure});
    const scenario::ScenarioStatus status = runner.playFile(scenarioPath, std::cerr);
    play.completed = status == scenario::ScenarioCompleted;
    if (!play.completed) {
        std::cerr << scenarioPath << ": the run ended with status " << status << "\n";
    }
    return play;
}

Play playInHost(const std::string& host, const std::string& scenarioPath, bool revealSecure) {
    Play play;
    std::vector<std::string> arguments = {host, "--scenario", scenarioPath};
    if (revealSecure) {
        arguments.emplace_back("--reveal-secure");
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    int output[2];
    if (::pipe(output) != 0) {
        std::perror("pipe");
        return play;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        return play;
    }
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        ::execv(host.c_str(), argv.data());
        std::perror(host.c_str());
        ::_exit(127);
    }
    ::close(output[1]);
    char buffer[4096];
    for (ssize_t count; (count = ::read(output[0], buffer, sizeof buffer)) != 0;) {
        if (count > 0) {
            play.transcript.append(buffer, static_cast<size_t>(count));
        } else if (errno != EINTR) {
            break;
        }
    }
    ::close(output[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    play.completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!play.completed) {
        std::cerr << host << ": the run ended with "
                  << (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                        : "signal " + std::to_string(WTERMSIG(status)))
                  << "\n";
    }
    return play;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::optional<std::string> host;
    if (arguments.size() >= 2 && arguments[0] == "--host") {
        host = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    const bool revealSecure = arguments.size() == 2 && arguments[1] == "--reveal-secure";
    if (arguments.empty() || arguments.size() > 2 || (arguments.size() == 2 && !revealSecure)) {
        std::cerr << "usage: nkb_scenario_check [--host HOST] FILE.scenario [--reveal-secure]\n";
        return 1;
    }
    const std::string& scenarioPath = arguments[0];
    const std::string expectedPath = expectedPathOf(scenarioPath);
    std::ifstream expectedFile(expectedPath, std::ios::binary);
    if (!expectedFile) {
        std::cerr << expectedPath << ": cannot read the expected transcript\n";
        return 1;
    }
    std::stringstream expected;
    expected << expectedFile.rdbuf();

    const Play play =
        host ? playInHost(*host, scenarioPath, revealSecure) : playHere(scenarioPath, revealSecure);
    if (!play.completed) {
        return 1;
    }
    const std::string diff = unifiedDiff(splitLines(expected.str()), splitLines(play.transcript),
                                         expectedPath, "actual");
    if (!diff.empty()) {
        std::cerr << diff;
        return 1;
    }
    return 0;
}
