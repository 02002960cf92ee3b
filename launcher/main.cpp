// The host executable: loads the engine framework from the application bundle and hands the
// process, with its arguments, over to it.
#include <cstdio>

#include "launcher/EngineFrameworkLoader.h"

int main(int argc, char** argv) {
    const EngineFrameworkLoad load = loadEngineFramework();
    if (load.framework == nullptr) {
        std::fprintf(stderr, "nkb-host: %s\n", load.failure.c_str());
        return 1;
    }
    load.framework->runUIApplicationMain(load.framework, argc, argv);
    return 0;
}
