/* Compiled as C99: the public headers must be plain C, and a C engine calls the bridge like this. */
#include <stddef.h>

#include <nkb/nkb.h>
#include <nkb/nkb_inspect.h>

int32_t nkbPlainCAbiVersion(void) { return NKBAbiVersion(); }

/* Every entry point, with null and malformed arguments, as an engine might call them before it
 * has created the bridge. */
void nkbPlainCCallEverything(void) {
    static const char notUtf8[] = {(char)0xC3, (char)0x28, 0};
    NKBEnableUpdates();
    NKBShowKeyboard(NULL, -1, 1 << 30, NULL);
    NKBShowKeyboard(notUtf8, 0, 0, notUtf8);
    NKBUpdateTextEdit(NULL, 5, -5);
    NKBUpdateTextEdit(notUtf8, 0, 0);
    NKBHideKeyboard();
    NKBRestoreKeyboard();
    NKBRequestTextEditUpdate();
    NKBEnableHardwareKeyboardUpdates();
    NKBDisableHardwareKeyboardUpdates();
    NKBSetCompositionCallback(NULL);
    NKBDeclareFields(NULL);
    NKBDeclareFields(notUtf8);
    NKBDeclareFields("[{\"id\": 1, \"width\": 10, \"height\": 10}]");
    NKBSetFieldTappedCallback(NULL);
    NKBDisableUpdates();
    NKBFree(NULL);
}

int32_t nkbPlainCInspectState(void) { return NKBInspectKeyboardState(); }
