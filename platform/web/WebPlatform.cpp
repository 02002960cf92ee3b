/*
 * Sets the application's screen to the page's viewport size and scale and turns off the
 * hardware-keyboard query, all before nkb_dom_start is called.
 */
#include "platform/web/WebPlatform.h"

extern "C" {
void nkb_dom_start();
double nkb_dom_screen_width();
double nkb_dom_screen_height();
double nkb_dom_screen_scale();
}

namespace platform::web {

void start(Application& application) {
    application.screen().setSize({nkb_dom_screen_width(), nkb_dom_screen_height()});
    application.screen().setScale(nkb_dom_screen_scale());
    application.hardwareKeyboard().setQueryAvailable(false);
    nkb_dom_start();
}

}  // namespace platform::web
