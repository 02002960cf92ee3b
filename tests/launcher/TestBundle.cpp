/*
 * Builds a throwaway bundle for launcher tests: a copy of the test host, and a framework folder
 * that can stay empty or hold a copied library. It then runs that copied host.
 */
#include "launcher/TestBundle.h"

namespace {

void copyExecutable(const std::filesystem::path& from, const std::filesystem::path& to) {
    // copy_file with default options throws if the target exists, so each add call works once per
    // bundle.
    std::filesystem::copy_file(from, to);
    // Sets owner read, write and execute, replacing the copied permissions, so the copy can be run
    // or loaded.
    std::filesystem::permissions(to, std::filesystem::perms::owner_all);
}

}  // namespace

TestBundle::TestBundle() : folder_("nkb-bundle-") {}

std::filesystem::path TestBundle::frameworkFolder() const {
    return path() / "Frameworks" / "UnityFramework.framework";
}

std::filesystem::path TestBundle::frameworkLibrary() const {
    return frameworkFolder() / "UnityFramework";
}

std::filesystem::path TestBundle::host() const {
    return path() / "nkb-host";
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
    return runProgram(host().string(), arguments, path());
}
