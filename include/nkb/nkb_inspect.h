/*
 * nkb_inspect.h: a read-only look into the keyboard bridge for tools, tests and the demo engine
 * (the scenario runner prints what it reads here). Game code has no use for it.
 *
 * Main thread only. Before NKBInitialize every function answers its "none" value. The same
 * compatibility rules as nkb.h hold.
 */
#ifndef NKB_NKB_INSPECT_H
#define NKB_NKB_INSPECT_H

#include <stdint.h>

#include <nkb/nkb.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Keyboard states reported by NKBInspectKeyboardState. */
enum {
    NKB_STATE_NONE = -1, /* no bridge yet */
    NKB_STATE_HIDDEN = 0,
    NKB_STATE_PENDING_SHOW = 1,
    NKB_STATE_VISIBLE = 2,
    NKB_STATE_PENDING_HIDE = 3,
    NKB_STATE_PENDING_RESHOW = 4
};

/* The bridge's keyboard state. */
NKB_EXPORT int32_t NKBInspectKeyboardState(void);

/* 1 while the bridge believes the keyboard is on screen, else 0. */
NKB_EXPORT int32_t NKBInspectKeyboardVisible(void);

/* The keyboard's current height in points, as the platform last reported it (0 when hidden). */
NKB_EXPORT uint64_t NKBInspectKeyboardHeight(void);

/*
 * The name of the hidden input that serves the engine's field: "usernameView", "passwordView",
 * "newpasswordView", "oneTimeCodeView", "singleLineView" or "multilineView"; "" before
 * NKBInitialize. The string is static.
 */
NKB_EXPORT const char* NKBInspectCurrentViewName(void);

/*
 * The platform text input behind that hidden input (a platform::TextInput* for C++ callers that
 * link the platform library), or null before NKBInitialize. Valid until the next NKBInitialize.
 */
NKB_EXPORT void* NKBInspectCurrentView(void);

#ifdef __cplusplus
}
#endif

#endif /* NKB_NKB_INSPECT_H */
