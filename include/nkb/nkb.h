/*
 * nkb.h: the native keyboard bridge as the engine's game code sees it.
 *
 * The engine shows the phone's on-screen keyboard for one of its own text fields at a time. It
 * creates the bridge once with nine callbacks, switches the bridge's periodic update on, and then
 * asks for the keyboard to be shown (with the field's text, selection and a JSON configuration),
 * pushes text and selection, hides the keyboard and brings it back. The bridge reports every
 * validated edit, the keyboard's appearance and disappearance, the done and delete keys, the
 * keyboard's height and the attachment of a hardware keyboard through the callbacks.
 *
 * Compatibility rules
 *   - Every symbol starts with NKB. Only fixed-width types cross the boundary: int32_t positions
 *     and codes, uint64_t heights, and booleans as int32_t 0 or 1 (never C bool).
 *   - The ABI only grows: the signature of an existing function or callback never changes, and
 *     NKBAbiVersion() goes up when functions are added.
 *   - No C++ exception ever crosses this boundary.
 *
 * Strings
 *   - Strings handed in are NUL-terminated UTF-8, borrowed for the duration of the call; the
 *     bridge copies what it keeps. A null pointer counts as the empty string. A show request starts
 *     a field: text in it that is not valid UTF-8 is decoded leniently (each ill-formed sequence
 *     becomes U+FFFD) and put into the input as for any show, never the text the input held
 *     before. A text push speaks of the field already shown: one that is not valid UTF-8 is
 *     dropped, so bad bytes never wipe a field.
 *   - The text handed to NKBTextEditUpdateCallback is a fresh malloc'd buffer that belongs to the
 *     engine from the moment of the call: release it with free() or NKBFree(), or keep it.
 *
 * Positions
 *   Text positions, selections and lengths count UTF-16 code units from the start of the text,
 *   also in the callbacks: they are not byte offsets into the UTF-8 buffers. A character beyond
 *   U+FFFF (most emoji) takes two units, a surrogate pair, and no position of the field ever lies
 *   between them: a position there (a show's or a push's selection, the player's, the platform's)
 *   moves to the pair's end. That is the edge a caret stepping through the text one unit at a
 *   time was headed for, and a key typed there lands after the whole character instead of
 *   parting it (the engine learns the moved position with the next text report).
 *
 * Threads
 *   - "main thread" below is the platform's main thread, the thread that runs the application's
 *     main loop. "any thread" means any thread, the main thread included.
 *   - Every callback runs on the main thread, synchronously, inside the bridge's own work (its
 *     periodic update, a platform notification or a user's edit). A callback may call the bridge's
 *     request functions; the requests take effect later, never inside the callback.
 *
 * Before NKBInitialize every function but NKBFree and NKBAbiVersion does nothing.
 */
#ifndef NKB_NKB_H
#define NKB_NKB_H

#include <stdint.h>

#if defined(_WIN32)
#define NKB_EXPORT __declspec(dllexport)
#else
#define NKB_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * The version of this interface. Version 1: everything below but NKBSetCompositionCallback and
 * the field declarations. Version 2 adds NKBCompositionCallback and NKBSetCompositionCallback.
 * Version 3 adds NKBDeclareFields, NKBFieldTappedCallback and NKBSetFieldTappedCallback.
 * Version 4 adds the configuration's "fieldId", the field callbacks
 * (NKBFieldTextEditUpdateCallback, NKBFieldCompositionCallback, NKBFieldEventCallback,
 * NKBFieldSpecialKeyCallback) and NKBSetFieldCallbacks: every report made in a field carries the
 * field's id.
 */
#define NKB_ABI_VERSION 4

/* The field id of a report made in a field whose show named none (no "fieldId"). */
#define NKB_NO_FIELD (-1)

/* Keyboard configuration values written into the JSON of NKBShowKeyboard. */
enum {
    /* "characterValidation" */
    NKB_VALIDATION_NONE = 0,
    NKB_VALIDATION_INTEGER = 1,
    NKB_VALIDATION_DECIMAL = 2,
    NKB_VALIDATION_ALPHANUMERIC = 3,
    NKB_VALIDATION_NAME = 4,
    NKB_VALIDATION_EMAIL_ADDRESS = 5,
    NKB_VALIDATION_IP_ADDRESS = 6,
    NKB_VALIDATION_SENTENCE = 7,
    NKB_VALIDATION_CUSTOM = 8,
    /* "lineType" */
    NKB_LINE_TYPE_SINGLE_LINE = 0,
    NKB_LINE_TYPE_MULTI_LINE_SUBMIT = 1,
    NKB_LINE_TYPE_MULTI_LINE_NEWLINE = 2
};

/* Special keys passed to NKBSpecialKeyCallback. */
enum { NKB_SPECIAL_KEY_DELETE = 1 };

/* The validated text of the field and its selection, after every edit the user makes. */
typedef void (*NKBTextEditUpdateCallback)(char* text, int32_t selectionStart, int32_t selectionEnd);
/* The keyboard is up (after NKBShowKeyboard or NKBRestoreKeyboard). */
typedef void (*NKBKeyboardShowCallback)(void);
/* The keyboard is down after NKBHideKeyboard. */
typedef void (*NKBKeyboardHideCallback)(void);
/* The return key in a field whose line type does not take new lines. */
typedef void (*NKBKeyboardDoneCallback)(void);
/* Reserved: registered but never called. */
typedef void (*NKBKeyboardNextCallback)(void);
/* The keyboard went away without the engine asking (the user dismissed it). */
typedef void (*NKBKeyboardCancelCallback)(void);
/* A special key: NKB_SPECIAL_KEY_DELETE for each press of the delete key. */
typedef void (*NKBSpecialKeyCallback)(int32_t key);
/* The keyboard's height in pixels, whenever it changes (0 once it is gone). */
typedef void (*NKBKeyboardHeightChangedCallback)(uint64_t heightPixels);
/*
 * The engine's picture of the keyboard. After every update at which the on-screen keyboard has
 * settled (it is neither coming nor going) and the bridge waits for it no more (a show, a hide or
 * a switch of inputs waits at most 1.5 s), what the engine last heard is the keyboard as it is:
 * shown (NKBKeyboardShowCallback last) with the last height it heard, or hidden
 * (NKBKeyboardHideCallback or NKBKeyboardCancelCallback last, or nothing yet) with height 0,
 * also through hardware keyboards attached and detached at any moment:
 *   - attached while the keyboard is up, or while it comes up: the keyboard gives way to it, and
 *     the engine hears a cancel and the height 0 once it has gone (also within 0.5 s of a show);
 *     the field keeps the focus and takes the hardware keyboard's keys;
 *   - a show while one is attached: no keyboard comes, and after the 1.5 s wait the engine hears
 *     nothing of one (a cancel if it believed one up);
 *   - detached while the field still has the focus: the keyboard comes back for it, and the
 *     engine hears the show and the height.
 * Two moments are not covered: the keyboard of NKBRequestTextEditUpdate's focus hold, of which
 * the engine hears nothing, and a keyboard the player puts away within 0.5 s of a show without a
 * hardware keyboard, which is taken for the keyboard's own coming and going.
 */
/* A hardware keyboard was attached (1) or detached (0). */
typedef void (*NKBHardwareKeyboardChangedCallback)(int32_t connected);
/*
 * Marked text (version 2). Players who write Japanese, Chinese or Korean type through an input
 * method: the letters they type stay marked (uncommitted) until they pick a candidate. The bridge
 * reports marked letters as they are, unvalidated, and validates the text once they are
 * committed. While text is marked, this callback gets the marked range [start, end) in UTF-16
 * units right before each NKBTextEditUpdateCallback; the engine draws those letters underlined.
 * When the composition ends (the letters are committed or removed) it gets -1, -1 once, right
 * before the text report that follows; the engine then draws the text plainly again.
 */
typedef void (*NKBCompositionCallback)(int32_t start, int32_t end);
/*
 * The player tapped a declared field (version 3): its id, as NKBDeclareFields gave it. The engine
 * answers with NKBShowKeyboard for that field, as for any of its fields. Main thread, inside the
 * handling of the tap.
 */
typedef void (*NKBFieldTappedCallback)(int32_t fieldId);

/*
 * Reports that name their field (version 4). A show names its field with "fieldId" in its
 * configuration: a JSON integer from 0 to 2^31 - 1 of the engine's choosing (a declared field's
 * show gives its declared id). Any other value names none, as if the key were absent. Every report
 * made in a field carries the id of the field it was made in, NKB_NO_FIELD when that field's show
 * named none: the text with its selection, the composition, done, delete and the cancel that
 * takes the keyboard from the field. The id is that of the field the player's input stood on
 * when the report was made, whatever the engine has asked since:
 *   - keys typed after the engine asked for another field, before the update that applies that
 *     show, are the old field's and carry its id (the engine may keep them or drop them; they
 *     never land in the new field);
 *   - the end of a composition committed as its field is left (a show of another field, a hide,
 *     a dismissal) carries the old field's id, and comes before anything of the new field.
 * The keyboard's own reports (shown, hidden, height, hardware keyboard) belong to no field.
 */
typedef void (*NKBFieldTextEditUpdateCallback)(int32_t fieldId, char* text, int32_t selectionStart,
                                               int32_t selectionEnd);
typedef void (*NKBFieldCompositionCallback)(int32_t fieldId, int32_t start, int32_t end);
/* Done, and cancel. */
typedef void (*NKBFieldEventCallback)(int32_t fieldId);
typedef void (*NKBFieldSpecialKeyCallback)(int32_t fieldId, int32_t key);
/*
 * Creates the bridge with the engine's callbacks. Main thread. A null callback is never called.
 * A second call (a scene reload) builds a new bridge that replaces the first and takes the
 * keyboard over as it stands: letters marked in the first bridge's field are committed and
 * reported through the first bridge's callbacks, then its field lets the focus go; a field shown
 * next is reported shown as soon as the keyboard is up, and the keyboard's height reaches the new
 * callbacks (0 once it hides). The update and the hardware-keyboard polling go on as they were
 * enabled, now for the new bridge. After that the first bridge reports nothing more: what it had
 * scheduled (a restore, a focus hold and its end) does nothing, and its inputs never take the
 * focus again.
 */
NKB_EXPORT void NKBInitialize(NKBTextEditUpdateCallback onTextEditUpdate,
                              NKBKeyboardShowCallback onKeyboardShow,
                              NKBKeyboardHideCallback onKeyboardHide,
                              NKBKeyboardDoneCallback onKeyboardDone,
                              NKBKeyboardNextCallback onKeyboardNext,
                              NKBKeyboardCancelCallback onKeyboardCancel,
                              NKBSpecialKeyCallback onKeyboardDelete,
                              NKBKeyboardHeightChangedCallback onKeyboardHeightChanged,
                              NKBHardwareKeyboardChangedCallback onHardwareKeyboardChanged);

/*
 * Starts the periodic update (every 0.1 s on the main thread) that applies the requests below and
 * reports the keyboard's state. Main thread. Requests made while updates are off wait for it.
 */
NKB_EXPORT void NKBEnableUpdates(void);

/* Lets the periodic update stop once every queued request is applied. Main thread. */
NKB_EXPORT void NKBDisableUpdates(void);

/*
 * Shows the keyboard for a field with its text, its selection (UTF-16 units) and its
 * configuration as a JSON object; configuration that does not decode means all settings zero.
 * Any thread; applied by the next update.
 */
NKB_EXPORT void NKBShowKeyboard(const char* text, int32_t selectionStart, int32_t selectionEnd,
                                const char* configurationJSON);

/* Hides the keyboard; NKBKeyboardHideCallback follows once it is gone. Any thread. */
NKB_EXPORT void NKBHideKeyboard(void);

/* Brings the keyboard back for the last field, as it stood. Any thread; 0.1 s later. */
NKB_EXPORT void NKBRestoreKeyboard(void);

/*
 * Pushes the field's text and selection into the keyboard's input. Any thread; applied by the
 * next update.
 *
 * The player may type between the push and the update that applies it. A push is made against
 * the text the engine last received: the last NKBTextEditUpdateCallback delivered before the call,
 * or the engine's own later push (a show's text counts as one). When the update applies it:
 *   - the field still holds that text: the push is applied as made;
 *   - the push equals that text, or the last text NKBTextEditUpdateCallback delivered after
 *     the call (an echo of a report): the field stays as the player left it, selection and
 *     letters typed after that report included;
 *   - both changed: each side's change is taken as one replaced range of that text; changes in
 *     different places are both kept (an insertion at the edge of the other side's range counts
 *     as a different place), the player's selection following the engine's change; where they
 *     overlap, the push wins, its selection included.
 * A push of the text it was made against with another selection than the engine knew with it
 * only moves the caret: the player's letters stay, and the selection goes where the push puts
 * it, moved with them. Whenever the field ends different from the pushed text,
 * NKBTextEditUpdateCallback reports the field, so that after every update the text the engine
 * last received is the field's. Line breaks in the engine's texts become what the field's input
 * holds (the README's field configuration, "lineType"), and a push is compared with the field as
 * the field holds the engine's texts, so a push made against an earlier one with a line break
 * applies as made. A push holds the player's keys back only while the update applies it: what
 * the player typed meanwhile is reported when the update is through, and a key pressed after it
 * at once, so an engine that echoes every report never delays the next key's report.
 *
 * While an input method has letters marked (NKBCompositionCallback) a push never doubles, drops
 * or reorders them: an echo changes nothing and the composition goes on; a change of the text
 * apart from the marked letters (touching them at most) is written around them, they stay marked
 * and the engine hears where they and the caret now lie; a push that changes the marked letters
 * or moves the caret ends the composition first (the letters are committed and handled as any
 * commit), then the rules above apply to the committed text.
 */
NKB_EXPORT void NKBUpdateTextEdit(const char* text, int32_t selectionStart, int32_t selectionEnd);

/*
 * Lets the keyboard's input hold the focus for 3.5 s, starting 0.1 s from now. The end of the hold
 * releases only the focus it took: once a show has been applied or the focus has moved to
 * another input, it does nothing. Any thread.
 */
NKB_EXPORT void NKBRequestTextEditUpdate(void);

/* Starts polling for a hardware keyboard every 3 s. Main thread. */
NKB_EXPORT void NKBEnableHardwareKeyboardUpdates(void);

/* Stops the polling after one last check. Main thread. */
NKB_EXPORT void NKBDisableHardwareKeyboardUpdates(void);

/*
 * Sets the composition callback (version 2), or removes it with null. Main thread. Without one
 * the engine sees the same text reports, only not where the marked letters lie. A new
 * NKBInitialize starts without one.
 */
NKB_EXPORT void NKBSetCompositionCallback(NKBCompositionCallback callback);

/*
 * Field declarations (version 3). The engine tells the bridge where its editable fields are drawn,
 * so that a platform that needs it can lay real inputs over them. A phone browser raises its
 * keyboard only for a focus made while the player's tap is being handled, long before the
 * engine's frame loop reads the tap: on the web each declared field becomes a transparent,
 * labelled input over the canvas, which the tap itself focuses with the field's traits, so the
 * keyboard comes on the first tap; screen readers list the fields by their labels and password
 * managers fill them (each filled value reaches the engine at once under its field's id, validated
 * by the field's declared configuration as the player's edit would be, shown or not). The
 * engine hears the tap through NKBFieldTappedCallback and answers with its show, which finds that
 * input focused. A tap anywhere else stays the engine's. On a platform whose keyboard comes for
 * any focus (the phone) a declaration changes nothing; the engine's show remains the way a field
 * gets the keyboard everywhere.
 *
 * declarationsJSON: a JSON array, each element an object
 *   {"id": <int32, chosen by the engine>, "x": <number>, "y": <number>, "width": <number>,
 *    "height": <number>, "label": <string>, "configuration": <object: the same keys as a show's
 *    configuration JSON>}
 * x, y, width, height in the engine's pixels (on the web: the canvas's backing store, origin top
 * left); a missing or non-numeric one counts as 0, a negative size as 0. A missing label is
 * empty; a missing configuration means every setting zero. A new call replaces the last
 * declaration; "[]" (or null, or a text that is not a JSON array) clears it; a text whose bytes are
 * not UTF-8 is dropped and the last declaration stays. Elements that are not
 * objects or lack an integer id in the int32 range are skipped; of two elements with the same id
 * the first counts. Declare again whenever a field moves or its configuration changes. Any thread;
 * applied on the main thread, in the order of the calls. A new NKBInitialize clears it.
 */
NKB_EXPORT void NKBDeclareFields(const char* declarationsJSON);

/*
 * Sets the field-tapped callback (version 3), or removes it with null. Main thread. A new
 * NKBInitialize starts without one.
 */
NKB_EXPORT void NKBSetFieldTappedCallback(NKBFieldTappedCallback callback);

/*
 * Sets the field callbacks (version 4). Main thread. Each one that is not null takes its report
 * over from its counterpart, which is then no longer called for it: onTextEditUpdate from
 * NKBInitialize's text callback, onComposition from NKBSetCompositionCallback's,
 * onKeyboardDone, onKeyboardCancel and onKeyboardDelete from NKBInitialize's done, cancel and
 * delete callbacks. A null one leaves that report to its counterpart. A new call replaces all
 * five; a new NKBInitialize starts without them. The text buffer is the engine's, as for
 * NKBTextEditUpdateCallback.
 */
NKB_EXPORT void NKBSetFieldCallbacks(NKBFieldTextEditUpdateCallback onTextEditUpdate,
                                     NKBFieldCompositionCallback onComposition,
                                     NKBFieldEventCallback onKeyboardDone,
                                     NKBFieldEventCallback onKeyboardCancel,
                                     NKBFieldSpecialKeyCallback onKeyboardDelete);

/* Frees a text buffer that the bridge handed over. Null is allowed. Any thread. */
NKB_EXPORT void NKBFree(void* buffer);

/* NKB_ABI_VERSION of the bridge that is loaded. Any thread. */
NKB_EXPORT int32_t NKBAbiVersion(void);

#ifdef __cplusplus
}
#endif

#endif /* NKB_NKB_H */
