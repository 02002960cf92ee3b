/*
 * Runs a helper program as a child process for tests. CommandLine owns copies of the program path
 * and arguments plus a null-terminated char* array pointing into them. runProgram writes optional
 * input to a file, spawns the child with its standard streams redirected to files in a
 * caller-given folder, waits for it and reads the output files back. TemporaryFolder supplies such
 * a folder and deletes it with its contents on destruction.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

// strings_ is complete before argv_ takes pointers into it, because growing it later could move
// the characters; copying is deleted since a copy's argv_ would still point into the original.
CommandLine::CommandLine(const std::string& program, const std::vector<std::string>& arguments)
    : strings_{program} {
    strings_.insert(strings_.end(), arguments.begin(), arguments.end());
    for (std::string& string : strings_) {
        argv_.push_back(string.data());
    }
    // posix_spawn needs the argument array to end with a null pointer.
    argv_.push_back(nullptr);
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder,
                      const std::optional<std::string>& input) {
    const std::string inputPath = (folder / "stdin").string();
    const std::string outputPath = (folder / "stdout").string();
    const std::string errorPath = (folder / "stderr").string();
    const CommandLine commandLine(program, arguments);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without input no stdin action is added, so the child inherits this process's standard input.
    if (input) {
        std::ofstream(inputPath, std::ios::binary) << *input;
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
    }
    // Truncating means a folder reused across runs never shows an earlier run's output; mode 0600
    // applies only when the file is created.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, commandLine.program(), &actions, nullptr, commandLine.argv(), environ);
    // posix_spawn reports failure through its return value rather than errno; the file actions are
    // destroyed before the check so both paths release them.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + program);
    }
    const int exitStatus = waitForExit(child);
    // The files are read only after the child has exited, so they hold all it wrote.
    return {exitStatus, readFile(outputPath), readFile(errorPath)};
}

int waitForExit(int pid) {
    int status = 0;
    // waitpid is retried when a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so pattern holds the
    // real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder " + pattern);
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
