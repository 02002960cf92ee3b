// Plays one scenario file on a fresh application with the virtual clock and compares its
// transcript with the expected one beside it (the same path ending in .expected).
// Usage: nkb_scenario_check FILE.scenario [--reveal-secure]
// Exit status 0 when the run completed and the transcripts are equal; otherwise 1, with the
// runner's error or a diff from the expected to the actual transcript on standard error.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "LineDiff.h"
#include "demo/scenario/ScenarioRunner.h"
#include "platform/ApplicationScope.h"

namespace {

std::string expectedPathOf(const std::string& scenarioPath) {
    const std::string suffix = ".scenario";
    const bool hasSuffix =
        scenarioPath.size() >= suffix.size() &&
        scenarioPath.compare(scenarioPath.size() - suffix.size(), suffix.size(), suffix) == 0;
    return (hasSuffix ? scenarioPath.substr(0, scenarioPath.size() - suffix.size())
                      : scenarioPath) +
           ".expected";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--reveal-secure")) {
        std::cerr << "usage: nkb_scenario_check FILE.scenario [--reveal-secure]\n";
        return 1;
    }
    const std::string scenarioPath = argv[1];
    const std::string expectedPath = expectedPathOf(scenarioPath);
    std::ifstream expectedFile(expectedPath, std::ios::binary);
    if (!expectedFile) {
        std::cerr << expectedPath << ": cannot read the expected transcript\n";
        return 1;
    }
    std::stringstream expected;
    expected << expectedFile.rdbuf();

    std::string actual;
    scenario::ScenarioStatus status;
    {
        platform::ApplicationScope scope(platform::MainQueue::ClockKind::Virtual);
        scenario::ScenarioRunner runner(
            scope.application(), [&actual](const std::string& line) { actual += line + "\n"; },
            {.revealSecure = argc == 3});
        status = runner.playFile(scenarioPath, std::cerr);
    }
    if (status != scenario::ScenarioCompleted) {
        std::cerr << scenarioPath << ": the run ended with status " << status << "\n";
        return 1;
    }
    const std::string diff =
        unifiedDiff(splitLines(expected.str()), splitLines(actual), expectedPath, "actual");
    if (!diff.empty()) {
        std::cerr << diff;
        return 1;
    }
    return 0;
}
