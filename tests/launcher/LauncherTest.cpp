// The host executable end to end: each test lays out a bundle, runs the host in it and reads
// what the test engine framework reported on standard output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/TestBundle.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Splits at line feeds: a final line feed gives no empty last line, and a last line without one is
// kept.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        result.push_back(line);
    }
    return result;
}

TEST(Launcher, HandsTheArgumentsToTheEngineUntouchedAndExitsWithZeroWhenItReturns) {
    TestBundle bundle;
    bundle.addHost();
    bundle.addFramework(NKB_TEST_ENGINE);

    // The arguments include empty strings, a space, a tab, non-ASCII bytes and quotes, to show
    // that none is dropped, split or changed on the way to the engine.
    const auto run =
        bundle.runHost({"", "two words", "--flag=x", "tab\there", "\xC3\xBC\"q\"", ""});

    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_THAT(run.standardError, IsEmpty());
    // argc is 7, the host path as argv[0] plus the six arguments, and argv[7] is NULL. The engine
    // escapes the tab and the quotes as \x09 and \x22 and prints the UTF-8 bytes as they are. With
    // no app controller it is handed the host's ELF header.
    const std::vector<std::string> expected = {
        "appController: none",
        "setExecuteHeader: ELF header of the host executable",
        "runUIApplicationMain: argc=7",
        "argv[0]=\"" + bundle.host().string() + "\"",
        "argv[1]=\"\"",
        "argv[2]=\"two words\"",
        "argv[3]=\"--flag=x\"",
        "argv[4]=\"tab\\x09here\"",
        "argv[5]=\"\xC3\xBC\\x22q\\x22\"",
        "argv[6]=\"\"",
        "argv[7]=NULL",
    };
    EXPECT_THAT(lines(run.standardOutput), ElementsAreArray(expected));
}

// An engine that is running already must not be told the image header again.
TEST(Launcher, AStartedEngineGetsNoImageHeader) {
    TestBundle bundle;
    bundle.addHost();
    // This engine reports a controller, so no setExecuteHeader line is expected.
    bundle.addFramework(NKB_TEST_ENGINE_STARTED);

    const auto run = bundle.runHost({"only"});

    EXPECT_EQ(run.exitStatus, 0);
    const std::vector<std::string> expected = {
        "appController: controller",
        "runUIApplicationMain: argc=2",
        "argv[0]=\"" + bundle.host().string() + "\"",
        "argv[1]=\"only\"",
        "argv[2]=NULL",
    };
    EXPECT_THAT(lines(run.standardOutput), ElementsAreArray(expected));
}

// A launch that cannot reach the engine must say so and fail: exiting with 0 would report the
// failure as success.
TEST(Launcher, EachFailureExitsWithOneAndOneLineNamingThePath) {
    enum class Layout { NoFrameworkFolder, EmptyFrameworkFolder, NotALibrary, Library };
    const struct {
        const char* name;
        Layout layout;
        const char* library;
        // True only when the folder itself is missing; otherwise the error names the library file
        // inside it.
        bool pathIsTheFolder;
        // A part of the error line. The empty reason for a file that is not a library matches any
        // line, so only the path is checked then.
        const char* reason;
    } cases[] = {
        {"no framework folder", Layout::NoFrameworkFolder, nullptr, true, "no such folder"},
        {"no library in the folder", Layout::EmptyFrameworkFolder, nullptr, false,
         "No such file or directory"},
        {"a file that is not a library", Layout::NotALibrary, nullptr, false, ""},
        {"no NKBEngineFrameworkGetInstance", Layout::Library, NKB_TEST_ENGINE_WITHOUT_INSTANCE,
         false, "NKBEngineFrameworkGetInstance"},
        {"no engine framework object", Layout::Library, NKB_TEST_ENGINE_NULL_INSTANCE, false,
         "gave no engine framework"},
        {"no run operation", Layout::Library, NKB_TEST_ENGINE_WITHOUT_RUN, false,
         "no runUIApplicationMain"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TestBundle bundle;
        bundle.addHost();
        // The bundle always has the host, and each layout adds a different amount of the
        // framework: nothing, an empty folder, a file that is not a library, or a built library.
        switch (testCase.layout) {
            case Layout::NoFrameworkFolder:
                break;
            case Layout::EmptyFrameworkFolder:
                bundle.addFrameworkFolder();
                break;
            case Layout::NotALibrary:
                bundle.addFrameworkFolder();
                std::ofstream(bundle.frameworkLibrary()) << "not a shared library\n";
                break;
            case Layout::Library:
                bundle.addFramework(testCase.library);
                break;
        }

        const auto run = bundle.runHost({"argument"});

        EXPECT_EQ(run.exitStatus, 1);
        // Any output here would mean the engine was called despite the failure.
        EXPECT_THAT(run.standardOutput, IsEmpty()) << "the engine must not be called";
        const auto errorLines = lines(run.standardError);
        // Stops this case before errorLines[0] is read unless there is exactly one line.
        ASSERT_EQ(errorLines.size(), 1u) << run.standardError;
        const auto path =
            testCase.pathIsTheFolder ? bundle.frameworkFolder() : bundle.frameworkLibrary();
        EXPECT_THAT(errorLines[0], HasSubstr(path.string() + ": "));
        EXPECT_THAT(errorLines[0], HasSubstr(testCase.reason));
    }
}

}  // namespace
