#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A program and its arguments as posix_spawn takes them: argv[0] is the program's path.
class CommandLine {
  public:
    CommandLine(const std::string& program, const std::vector<std::string>& arguments);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    const char* program() const { return strings_.front().c_str(); }
    char* const* argv() const { return argv_.data(); }

  private:
    std::vector<std::string> strings_;
    std::vector<char*> argv_;
};

// What a finished run of a program did.
struct ProgramRun {
    int exitStatus = -1;  // -1 when the process did not exit normally
    std::string standardOutput;
    std::string standardError;
};

// Runs the program with these arguments after argv[0] and waits for it to end. Its standard
// output and error go to files "stdout" and "stderr" in the folder, and its standard input comes
// from a file "stdin" there holding `input` (none: it reads this process's standard input).
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder,
                      const std::optional<std::string>& input = std::nullopt);

// Waits for the child to end, also through signals: its exit status, -1 when it did not exit
// normally.
int waitForExit(int pid);

// A fresh temporary folder whose name starts with the prefix, removed with everything in it when
// the object goes.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};
