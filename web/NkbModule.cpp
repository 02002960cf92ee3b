// The bridge as a WebAssembly module: the C ABI of include/nkb/nkb.h on the web platform.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Application.h"
#include "platform/web/WebPlatform.h"
#include "util/EmojiSet.h"

int main() {
    // The module's runtime stays alive after main: from here on the page calls the C ABI.
    platform::web::start(platform::Application::shared());
    return 0;
}

// The emoji set as the bridge sees it (EmojiSet::rangesText) in a malloc'd string that the caller
// frees with NKBFree. For tools that compare builds.
extern "C" EMSCRIPTEN_KEEPALIVE char* nkbWebEmojiRanges() {
    const std::string ranges = EmojiSet::shared().rangesText();
    char* const buffer = static_cast<char*>(std::malloc(ranges.size() + 1));
    if (buffer != nullptr) {
        std::memcpy(buffer, ranges.c_str(), ranges.size() + 1);
    }
    return buffer;
}
