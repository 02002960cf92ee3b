#include "launcher/TestBundle.h"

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

void copyExecutable(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::copy_file(from, to);
    std::filesystem::permissions(to, std::filesystem::perms::owner_all);
}

}  // namespace

TestBundle::TestBundle() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nkb-bundle-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    path_ = pattern;
}

TestBundle::~TestBundle() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TestBundle::frameworkFolder() const {
    return path_ / "Frameworks" / "UnityFramework.framework";
}

std::filesystem::path TestBundle::frameworkLibrary() const {
    return frameworkFolder() / "UnityFramework";
}

std::filesystem::path TestBundle::host() const {
    return path_ / "nkb-host";
}

void TestBundle::addHost() {
    copyExecutable(NKB_TEST_HOST, host());
}

void TestBundle::addFrameworkFolder() {
    std::filesystem::create_directories(frameworkFolder());
}

void TestBundle::addFramework(const std::filesystem::path& library) {
    addFrameworkFolder();
    copyExecutable(library, frameworkLibrary());
}

TestBundle::Run TestBundle::runHost(const std::vector<std::string>& arguments) const {
    const std::string hostPath = host().string();
    const std::string outputPath = (path_ / "stdout").string();
    const std::string errorPath = (path_ / "stderr").string();

    std::vector<std::string> strings{hostPath};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& string : strings) {
        argv.push_back(string.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, hostPath.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + hostPath);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outputPath),
            readFile(errorPath)};
}
