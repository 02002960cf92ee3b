/*
 * nkb_simulator.h: the simulated phone's user and device, for tools and tests that drive a whole
 * session through the C ABI from a process that has no application of its own (a managed test
 * host loading libnkb.so, for example). Game code has no use for it, and a build for a real
 * device does not have it.
 *
 * NKBSimulatorStart makes a fresh phone on the virtual clock and makes it the one the bridge
 * works with; time then passes only inside NKBSimulatorWait, which runs everything that falls
 * due on the way: the bridge's update, the keyboard's animations and, inside them, the engine's
 * callbacks. The user's actions reach the input that has the focus, as on a device, and with no
 * input focused they do nothing. Every function but NKBSimulatorStart does nothing (or answers
 * 0) while no phone is running, and the functions that act on the phone do nothing when called
 * from inside another one (from an engine callback): the phone finishes one thing at a time.
 *
 * Main thread only: the thread that called NKBSimulatorStart. Text is NUL-terminated UTF-8; text
 * that is not valid UTF-8 makes the call do nothing, and null counts as empty. Positions are
 * UTF-16 code units. The same compatibility rules as nkb.h hold.
 */
#ifndef NKB_NKB_SIMULATOR_H
#define NKB_NKB_SIMULATOR_H

#include <stdint.h>

#include <nkb/nkb.h>

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Starts a fresh phone: virtual time 0, the keyboard hidden, no hardware keyboard. Returns 1, or
 * 0 when a phone is running already (it goes on unchanged). Call NKBInitialize after it: a bridge
 * made before belongs to the phone that was running then.
 */
NKB_EXPORT int32_t NKBSimulatorStart(void);

/*
 * Stops the running phone; whatever was still due never runs. The bridge stays until the next
 * NKBInitialize but has no phone to work with: start a phone and initialise again.
 */
NKB_EXPORT void NKBSimulatorStop(void);

/* The virtual time in seconds since NKBSimulatorStart. */
NKB_EXPORT double NKBSimulatorTime(void);

/*
 * Lets that many seconds pass, running every task that falls due. Negative or NaN: none; at most
 * 3600 seconds per call (the bridge's update runs every 0.1 s all the while).
 */
NKB_EXPORT void NKBSimulatorWait(double seconds);

/* Types the text: one key press per code point, each over the selection of the focused input. */
NKB_EXPORT void NKBSimulatorType(const char* text);

/* Pastes the text: one insertion over the selection of the focused input. */
NKB_EXPORT void NKBSimulatorPaste(const char* text);

/* Presses the return key. */
NKB_EXPORT void NKBSimulatorReturn(void);

/* Presses the delete key. */
NKB_EXPORT void NKBSimulatorDelete(void);

/* Selects from start to end in the focused input (clamped into its text). */
NKB_EXPORT void NKBSimulatorSelect(int32_t start, int32_t end);

/* Dismisses the on-screen keyboard: the focused input loses the focus. */
NKB_EXPORT void NKBSimulatorDismiss(void);

/*
 * The input method shows the text as marked (uncommitted) text, with the caret at its end: it
 * replaces the marked text or, with nothing marked, the selection. "" removes the marked text.
 */
NKB_EXPORT void NKBSimulatorCompose(const char* text);

/* The input method commits the marked text as it stands. */
NKB_EXPORT void NKBSimulatorCommit(void);

/* Attaches (1) or detaches (0) a hardware keyboard; any other value counts as 1. */
NKB_EXPORT void NKBSimulatorHardwareKeyboard(int32_t attached);

/*
 * Text buffers the bridge has handed to the engine's text callback and that have not come back
 * through NKBFree, in this process (phones come and go, the count does not restart); -1 when the
 * library was built without counting them (only builds with tests count). Any thread.
 */
NKB_EXPORT int64_t NKBSimulatorTextBuffersOutstanding(void);

#ifdef __cplusplus
}
#endif

#endif /* NKB_NKB_SIMULATOR_H */
