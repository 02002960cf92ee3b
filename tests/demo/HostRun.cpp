/*
 * Starts the host executable as a child process for tests. runHost runs it to its end through
 * runProgram in a temporary folder. RunningHost instead keeps it running with pipes to its
 * standard input and output: the constructor spawns it, write and readLine talk to it, and finish
 * closes its input and waits for it. The destructor kills a host that finish has not already
 * waited for.
 */
#include "HostRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

HostRun runHost(const std::vector<std::string>& arguments, const std::string& input) {
    // The folder lasts only for this call, which returns once the host has ended.
    const TemporaryFolder folder("nkb-host-run-");
    return runProgram(NKB_HOST, arguments, folder.path(), input);
}

RunningHost::RunningHost(const std::vector<std::string>& arguments) {
    const CommandLine commandLine(NKB_HOST, arguments);

    int input[2];
    int output[2];
    // With O_CLOEXEC the child gets no pipe end except the two that dup2 turns into its standard
    // input and output. Without it the child would hold the write end of its own input and never
    // see that input end.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make pipes");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const int spawned =
        posix_spawn(&pid_, commandLine.program(), &actions, nullptr, commandLine.argv(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    output_ = output[0];
    // A constructor that throws runs no destructor, so both remaining ends are closed here first.
    if (spawned != 0) {
        ::close(input_);
        ::close(output_);
        throw std::runtime_error(std::string("cannot start ") + NKB_HOST);
    }
}

RunningHost::~RunningHost() {
    // pid_ is -1 once finish has waited, so a finished host is not killed a second time; finish
    // also reaps the killed one.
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
        // An interrupted write is retried; count is -1 then and adds nothing to written.
        if (count < 0 && errno != EINTR) {
            throw std::runtime_error("cannot write to the host");
        }
        written += count > 0 ? static_cast<size_t>(count) : 0;
    }
}

std::optional<std::string> RunningHost::readLine() {
    constexpr int guardMilliseconds = 10'000;
    for (;;) {
        // Whole lines are served from buffered_ first, so bytes read past a line feed wait there
        // for the next call.
        if (const size_t end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        pollfd descriptor{output_, POLLIN, 0};
        const int ready = ::poll(&descriptor, 1, guardMilliseconds);
        // Only an interrupted poll is retried. A timeout or another error leaves count at 0 and
        // returns none, just as end of file does.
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
    // Input is closed before the wait, so a host that reads until the end of its input can end
    // instead of blocking the wait forever.
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
    const int exitStatus = waitForExit(pid_);
    pid_ = -1;
    return exitStatus;
}
