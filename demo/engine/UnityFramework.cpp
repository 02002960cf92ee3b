// The demo engine framework's entry: the engine framework object that the host looks up by
// name and hands the process to.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include <nkb/engine_framework.h>

#include "demo/engine/DemoEngine.h"
#include "platform/ApplicationMain.h"

namespace {

struct DemoEngineFramework {
    // First, so that the host's pointer to it is a pointer to the whole object.
    NKBEngineFramework base;
    const void* executeHeader = nullptr;
    DemoEngine* engine = nullptr;
};

DemoEngineFramework& framework(NKBEngineFramework* self) {
    return *reinterpret_cast<DemoEngineFramework*>(self);
}

void* appController(NKBEngineFramework* self) {
    return framework(self).engine;
}

void setExecuteHeader(NKBEngineFramework* self, const void* header) {
    framework(self).executeHeader = header;
}

// Runs the application with the process's arguments and ends the process with the engine's
// exit status: the host itself would exit with 0 once this returned.
void runUIApplicationMain(NKBEngineFramework* self, int argc, char** argv) {
    int status = 1;
    try {
        DemoEngine engine(0, std::cout, std::cerr);
        framework(self).engine = &engine;
        status = platform::applicationMain(argc, argv, engine);
        framework(self).engine = nullptr;
    } catch (const std::exception& failure) {
        std::cerr << "demo engine: " << failure.what() << std::endl;
    }
    std::cout.flush();
    std::exit(status);
}

DemoEngineFramework instance{{&appController, &setExecuteHeader, &runUIApplicationMain}};

}  // namespace

extern "C" NKBEngineFramework* NKBEngineFrameworkGetInstance(void) {
    return &instance.base;
}
