/* Compiled as C99: the public headers must be plain C, and a C engine calls the bridge like this. */
#include <stddef.h>

#include <nkb/nkb.h>
#include <nkb/nkb_inspect.h>

int32_t nkbPlainCAbiVersion(void) { return NKBAbiVersion(); }

/* The field callbacks of version 4, as a C engine writes them. */
static void onFieldText(int32_t fieldId, char* text, int32_t start, int32_t end) {
    (void)fieldId, (void)start, (void)end;
    NKBFree(text);
}
static void onFieldComposition(int32_t fieldId, int32_t start, int32_t end) {
    (void)fieldId, (void)start, (void)end;
}
static void onFieldEvent(int32_t fieldId) { (void)fieldId; }
static void onFieldKey(int32_t fieldId, int32_t key) { (void)fieldId, (void)key; }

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
    NKBSetFieldCallbacks(onFieldText, onFieldComposition, onFieldEvent, onFieldEvent, onFieldKey);
    NKBSetFieldCallbacks(NULL, NULL, NULL, NULL, NULL);
    NKBDisableUpdates();
    NKBFree(NULL);
}

int32_t nkbPlainCInspectState(void) { return NKBInspectKeyboardState(); }
