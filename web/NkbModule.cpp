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

// The emoji set as the bridge sees it, as "first-last" hexadecimal ranges joined by spaces, in a
// malloc'd string the caller frees with NKBFree. For tools that compare builds.
extern "C" EMSCRIPTEN_KEEPALIVE char* nkbWebEmojiRanges() {
    const EmojiSet& set = EmojiSet::shared();
    std::string ranges;
    char range[32];
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (!set.contains(codePoint)) {
            continue;
        }
        char32_t last = codePoint;
        while (last < 0x10FFFF && set.contains(last + 1)) {
            ++last;
        }
        std::snprintf(range, sizeof range, "%s%X-%X", ranges.empty() ? "" : " ",
                      static_cast<unsigned>(codePoint), static_cast<unsigned>(last));
        ranges += range;
        codePoint = last;
    }
    char* const buffer = static_cast<char*>(std::malloc(ranges.size() + 1));
    if (buffer != nullptr) {
        std::memcpy(buffer, ranges.c_str(), ranges.size() + 1);
    }
    return buffer;
}
