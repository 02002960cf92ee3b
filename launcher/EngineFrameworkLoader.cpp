#include "launcher/EngineFrameworkLoader.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <string_view>
#include <system_error>

// The linker's symbol for the ELF header of the executable it links this into.
extern "C" const ElfW(Ehdr) __ehdr_start __attribute__((visibility("hidden")));

namespace {

constexpr std::string_view kFrameworkFolder = "/Frameworks/UnityFramework.framework";
constexpr std::string_view kLibraryName = "/UnityFramework";

EngineFrameworkLoad failure(const std::string& path, std::string_view reason) {
    return {nullptr, "cannot load the engine framework " + path + ": " + std::string(reason)};
}

// dlerror's text without the library path that it usually starts with: the failure line names
// the path already.
std::string loaderError(const std::string& libraryPath) {
    const char* const error = dlerror();
    if (error == nullptr) {
        return "unknown error";
    }
    std::string_view text = error;
    const std::string prefix = libraryPath + ": ";
    if (text.starts_with(prefix)) {
        text.remove_prefix(prefix.size());
    }
    return std::string(text);
}

}  // namespace

EngineFrameworkLoad loadEngineFramework() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {nullptr,
                "cannot find the host executable through /proc/self/exe: " + error.message()};
    }
    return loadEngineFramework(executable.parent_path().string());
}

EngineFrameworkLoad loadEngineFramework(const std::string& bundlePath) {
    const std::string frameworkPath = bundlePath + std::string(kFrameworkFolder);
    std::error_code error;
    if (!std::filesystem::is_directory(frameworkPath, error)) {
        return failure(frameworkPath, "no such folder");
    }

    const std::string libraryPath = frameworkPath + std::string(kLibraryName);
    // Global, as a framework's symbols are: plug-ins that the engine loads later resolve against
    // them. Resolved at once, so that a missing symbol fails here with a message rather than
    // later with a crash.
    constexpr int mode = RTLD_NOW | RTLD_GLOBAL;
    void* library = dlopen(libraryPath.c_str(), mode | RTLD_NOLOAD);
    if (library == nullptr) {
        library = dlopen(libraryPath.c_str(), mode);
    }
    if (library == nullptr) {
        return failure(libraryPath, loaderError(libraryPath));
    }
    // The library stays loaded for the rest of the process: the engine runs from it.

    dlerror();
    void* const symbol = dlsym(library, NKB_ENGINE_FRAMEWORK_GET_INSTANCE);
    if (symbol == nullptr) {
        return failure(libraryPath, loaderError(libraryPath));
    }
    const auto getInstance = reinterpret_cast<NKBEngineFrameworkGetInstanceFunction>(symbol);
    NKBEngineFramework* const framework = getInstance();
    if (framework == nullptr) {
        return failure(libraryPath, NKB_ENGINE_FRAMEWORK_GET_INSTANCE " gave no engine framework");
    }
    if (framework->runUIApplicationMain == nullptr) {
        return failure(libraryPath, "the engine framework has no runUIApplicationMain");
    }

    const bool started =
        framework->appController != nullptr && framework->appController(framework) != nullptr;
    if (!started && framework->setExecuteHeader != nullptr) {
        framework->setExecuteHeader(framework, &__ehdr_start);
    }
    return {framework, {}};
}
