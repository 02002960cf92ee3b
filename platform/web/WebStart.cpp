#include <nkb/nkb_web.h>

#include "platform/Application.h"
#include "platform/web/WebPlatform.h"

int32_t NKBWebStart(void) {
    // Main thread only, and a page has one: a plain flag is enough.
    static bool started = false;
    if (started) {
        return 0;
    }
    started = true;
    platform::web::start(platform::Application::shared());
    return 1;
}
