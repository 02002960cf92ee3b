#pragma once

#include <string>

#include <nkb/engine_framework.h>

// The engine framework object, or the reason there is none.
struct EngineFrameworkLoad {
    NKBEngineFramework* framework = nullptr;
    // One line (no line feed) naming the path concerned and what went wrong; empty when
    // framework is set.
    std::string failure;
};

// Loads the engine framework of the application bundle, the folder that holds the host
// executable (its real path, read from /proc/self/exe).
EngineFrameworkLoad loadEngineFramework();

// Loads the engine framework of the bundle at bundlePath: the shared library UnityFramework in
// bundlePath + "/Frameworks/UnityFramework.framework" (plain concatenation). A library that is
// loaded already is used as it is, without loading it again; otherwise it is loaded for the rest
// of the process, its symbols made global. The library's NKBEngineFrameworkGetInstance gives the
// engine framework object; when the object's appController answers none, setExecuteHeader is
// called with the host executable's ELF header. Fails, with nothing called on the object, when
// the framework folder is missing, the library cannot be loaded or has no
// NKBEngineFrameworkGetInstance, or that gives no object or one without runUIApplicationMain.
EngineFrameworkLoad loadEngineFramework(const std::string& bundlePath);
