#pragma once

#include <string>
#include <vector>

// What a run of the host executable did.
struct HostRun {
    int exitStatus = -1;  // -1 when the process did not exit normally
    std::string standardOutput;
    std::string standardError;
};

// Runs the application bundle's host (NKB_HOST) with these arguments after argv[0] and the
// given text as its standard input, and waits for it to end.
HostRun runHost(const std::vector<std::string>& arguments, const std::string& input = "");
