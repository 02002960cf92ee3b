#include "HostRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// A fresh temporary folder, removed with everything in it when the object goes.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nkb-host-run-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::filesystem::path operator/(const char* name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// NKB_HOST and the arguments, as posix_spawn takes them.
class CommandLine {
  public:
    explicit CommandLine(const std::vector<std::string>& arguments) : strings_{NKB_HOST} {
        strings_.insert(strings_.end(), arguments.begin(), arguments.end());
        for (std::string& string : strings_) {
            argv_.push_back(string.data());
        }
        argv_.push_back(nullptr);
    }
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    char* const* argv() const { return argv_.data(); }

  private:
    std::vector<std::string> strings_;
    std::vector<char*> argv_;
};

}  // namespace

HostRun runHost(const std::vector<std::string>& arguments, const std::string& input) {
    const TemporaryFolder folder;
    const std::string inputPath = (folder / "stdin").string();
    const std::string outputPath = (folder / "stdout").string();
    const std::string errorPath = (folder / "stderr").string();
    std::ofstream(inputPath, std::ios::binary) << input;

    CommandLine commandLine(arguments);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, NKB_HOST, &actions, nullptr, commandLine.argv(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error(std::string("cannot start ") + NKB_HOST);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outputPath),
            readFile(errorPath)};
}

RunningHost::RunningHost(const std::vector<std::string>& arguments) {
    CommandLine commandLine(arguments);

    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make pipes");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const int spawned =
        posix_spawn(&pid_, NKB_HOST, &actions, nullptr, commandLine.argv(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    output_ = output[0];
    if (spawned != 0) {
        ::close(input_);
        ::close(output_);
        throw std::runtime_error(std::string("cannot start ") + NKB_HOST);
    }
}

RunningHost::~RunningHost() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        finish();
    }
    ::close(output_);
}

void RunningHost::write(const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(input_, text.data() + written, text.size() - written);
        if (count < 0 && errno != EINTR) {
            throw std::runtime_error("cannot write to the host");
        }
        written += count > 0 ? static_cast<size_t>(count) : 0;
    }
}

std::optional<std::string> RunningHost::readLine() {
    constexpr int guardMilliseconds = 10'000;
    for (;;) {
        if (const size_t end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        pollfd descriptor{output_, POLLIN, 0};
        const int ready = ::poll(&descriptor, 1, guardMilliseconds);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        char chunk[4096];
        const ssize_t count = ready > 0 ? ::read(output_, chunk, sizeof chunk) : 0;
        if (count <= 0) {
            return std::nullopt;
        }
        buffered_.append(chunk, static_cast<size_t>(count));
    }
}

int RunningHost::finish() {
    if (pid_ <= 0) {
        return -1;
    }
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
