// Loading in this process, with every dlopen call of the loader recorded: the test executable is
// linked with --wrap=dlopen, which routes the loader's calls through __wrap_dlopen below.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/EngineFrameworkLoader.h"
#include "launcher/TestBundle.h"

namespace {

struct DlopenCall {
    std::string file;
    int mode;
};
std::vector<DlopenCall> dlopenCalls;

// The calls that may load the library, as opposed to asking whether it is loaded.
int loadingCalls(const std::string& file) {
    int count = 0;
    for (const auto& call : dlopenCalls) {
        if (call.file == file && (call.mode & RTLD_NOLOAD) == 0) {
            ++count;
        }
    }
    return count;
}

}  // namespace

extern "C" void* __real_dlopen(const char* file, int mode);

extern "C" void* __wrap_dlopen(const char* file, int mode) {
    dlopenCalls.push_back({file != nullptr ? file : "", mode});
    return __real_dlopen(file, mode);
}

namespace {

class EngineFrameworkLoader : public ::testing::Test {
  protected:
    void SetUp() override {
        bundle.addFramework(NKB_TEST_ENGINE_STARTED);
        dlopenCalls.clear();
    }

    TestBundle bundle;
};

TEST_F(EngineFrameworkLoader, AFrameworkAlreadyLoadedIsNotLoadedAgain) {
    void* const loaded = __real_dlopen(bundle.frameworkLibrary().c_str(), RTLD_NOW);
    ASSERT_NE(loaded, nullptr) << dlerror();
    const auto getInstance = reinterpret_cast<NKBEngineFrameworkGetInstanceFunction>(
        dlsym(loaded, NKB_ENGINE_FRAMEWORK_GET_INSTANCE));
    ASSERT_NE(getInstance, nullptr);

    const EngineFrameworkLoad load = loadEngineFramework(bundle.path().string());

    EXPECT_EQ(load.framework, getInstance()) << load.failure;
    EXPECT_EQ(loadingCalls(bundle.frameworkLibrary().string()), 0);
}

TEST_F(EngineFrameworkLoader, AFrameworkNotYetLoadedIsLoadedOnce) {
    const EngineFrameworkLoad load = loadEngineFramework(bundle.path().string());

    ASSERT_NE(load.framework, nullptr) << load.failure;
    EXPECT_EQ(loadingCalls(bundle.frameworkLibrary().string()), 1);
}

}  // namespace
