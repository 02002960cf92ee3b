#pragma once

#include "platform/Application.h"

namespace platform::web {

// Starts the web platform for the application, once, before the bridge is made: the screen takes
// the page's viewport in CSS pixels as points and the device pixel ratio as its scale, the
// hardware-keyboard query answers "cannot tell" (a page cannot know), and the browser's keyboard
// geometry starts reaching the on-screen keyboard.
void start(Application& application);

}  // namespace platform::web
