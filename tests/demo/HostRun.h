#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

// What a run of the host executable did.
using HostRun = ProgramRun;

// Runs the application bundle's host (NKB_HOST) with these arguments after argv[0] and the
// given text as its standard input, and waits for it to end.
HostRun runHost(const std::vector<std::string>& arguments, const std::string& input = "");

// The host (NKB_HOST) running with these arguments, its standard input and output pipes to this
// process, so that a test can see what it writes before its input has ended.
class RunningHost {
  public:
    explicit RunningHost(const std::vector<std::string>& arguments);
    RunningHost(const RunningHost&) = delete;
    RunningHost& operator=(const RunningHost&) = delete;
    // Ends the host if it still runs.
    ~RunningHost();

    void write(const std::string& text);
    // The next line of standard output without its line feed; none at the end of the output, or
    // when no line came within 10 seconds (a guard against a hang, never a measure of time).
    std::optional<std::string> readLine();
    // Closes standard input and waits for the host to end: its exit status, -1 when it did not
    // exit normally.
    int finish();

  private:
    int pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
};
