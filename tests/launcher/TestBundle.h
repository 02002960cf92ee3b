#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

// An application bundle in a fresh temporary folder, removed again when the bundle goes. The
// launcher finds the engine framework relative to the host executable's real path, so each
// bundle gets its own copy of the host and of the framework library.
class TestBundle {
  public:
    TestBundle();
    TestBundle(const TestBundle&) = delete;
    TestBundle& operator=(const TestBundle&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }
    std::filesystem::path frameworkFolder() const;
    std::filesystem::path frameworkLibrary() const;
    std::filesystem::path host() const;

    // Copies the host executable into the bundle.
    void addHost();
    // Creates the framework folder, empty.
    void addFrameworkFolder();
    // Creates the framework folder with a copy of the library as its engine framework.
    void addFramework(const std::filesystem::path& library);

    using Run = ProgramRun;
    // Runs the bundle's host with these arguments after argv[0], which is the host's path.
    Run runHost(const std::vector<std::string>& arguments) const;

  private:
    TemporaryFolder folder_;
};
