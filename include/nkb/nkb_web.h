/*
 * nkb_web.h: for games compiled with emscripten that link the bridge into their own WebAssembly
 * module (target nkb::nkb). Such a game has no phone platform under it: the page is its
 * platform, and NKBWebStart starts it. Call it once, on the main thread, before NKBInitialize;
 * the calls of nkb.h then work as described there, with the page's hidden inputs, the browser's
 * keyboard and the browser's timers.
 *
 * What it starts: the screen takes the page's viewport (CSS pixels as points) and the device
 * pixel ratio as its scale; the hardware-keyboard query answers "cannot tell" (a page cannot
 * know, so NKBEnableHardwareKeyboardUpdates reports nothing); the browser's keyboard geometry
 * (navigator.virtualKeyboard, else the visual viewport) reaches the bridge as the keyboard's
 * height. The same compatibility rules as nkb.h hold.
 */
#ifndef NKB_NKB_WEB_H
#define NKB_NKB_WEB_H

#include <stdint.h>

#include <nkb/nkb.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the web platform. Returns 1, or 0 when it was started already (nothing changes then). */
NKB_EXPORT int32_t NKBWebStart(void);

#ifdef __cplusplus
}
#endif

#endif /* NKB_NKB_WEB_H */
