// The bridge's C functions as they are: one import each, with the types the C interface fixes
// (UTF-8 strings, booleans as int, heights as ulong). Game code normally uses NativeKeyboard,
// which is built on these.
//
// Compile symbols:
//   NKB_LINKED_INTO_EXECUTABLE   the bridge is linked into the game's executable (phones, where
//                                code cannot be loaded at run time): the imports come from
//                                "__Internal". Without it they come from the shared library
//                                libnkb (libnkb.so, nkb.dll, libnkb.dylib).
//   NKB_DECLARE_AOT_ATTRIBUTE    the engine does not provide AOT.MonoPInvokeCallbackAttribute:
//                                the binding declares it (MonoPInvokeCallbackAttribute.cs).
using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Nkb
{
    public static class NativeKeyboardImports
    {
#if NKB_LINKED_INTO_EXECUTABLE
        public const string Library = "__Internal";
#else
        public const string Library = "nkb";
#endif

        // The version of the C interface that this binding calls (NKB_ABI_VERSION).
        public const int AbiVersion = 4;

        // The callbacks. Native code calls them on the main thread; the text of
        // TextEditUpdateCallback is a malloc'd UTF-8 buffer that the callee must free with NKBFree.
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void TextEditUpdateCallback(IntPtr text, int selectionStart, int selectionEnd);

        // Show, hide, done, next and cancel.
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void KeyboardCallback();

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void SpecialKeyCallback(int key);

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void KeyboardHeightChangedCallback(ulong heightPixels);

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void HardwareKeyboardChangedCallback(int connected);

        // The marked range of an input method's composition, or -1, -1 once it has ended.
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void CompositionCallback(int start, int end);

        // The player tapped a declared field: its id.
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void FieldTappedCallback(int fieldId);

        // Version 4: the reports made in a field, with the field's id (-1: its show named none).
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void FieldTextEditUpdateCallback(int fieldId, IntPtr text, int selectionStart, int selectionEnd);

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void FieldCompositionCallback(int fieldId, int start, int end);

        // Done and cancel.
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void FieldEventCallback(int fieldId);

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void FieldSpecialKeyCallback(int fieldId, int key);

        // Native code keeps the function pointers made from these delegates for the life of the
        // process: the caller must keep the delegates reachable (in static fields) for as long.
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBInitialize(TextEditUpdateCallback onTextEditUpdate,
            KeyboardCallback onKeyboardShow, KeyboardCallback onKeyboardHide,
            KeyboardCallback onKeyboardDone, KeyboardCallback onKeyboardNext,
            KeyboardCallback onKeyboardCancel, SpecialKeyCallback onKeyboardDelete,
            KeyboardHeightChangedCallback onKeyboardHeightChanged,
            HardwareKeyboardChangedCallback onHardwareKeyboardChanged);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBEnableUpdates();

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBDisableUpdates();

        // Strings are NUL-terminated UTF-8 (see Utf8); null counts as empty.
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBShowKeyboard(byte[] text, int selectionStart, int selectionEnd,
            byte[] configurationJson);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBHideKeyboard();

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBRestoreKeyboard();

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBUpdateTextEdit(byte[] text, int selectionStart, int selectionEnd);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBRequestTextEditUpdate();

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBEnableHardwareKeyboardUpdates();

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBDisableHardwareKeyboardUpdates();

        // Version 2; null removes the callback. NKBInitialize starts without one.
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBSetCompositionCallback(CompositionCallback callback);

        // Version 3: a JSON array of the fields (see FieldDeclaration); null or "[]" clears.
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBDeclareFields(byte[] declarationsJson);

        // Version 3; null removes the callback. NKBInitialize starts without one.
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBSetFieldTappedCallback(FieldTappedCallback callback);

        // Version 4: each callback that is not null takes its report over from its counterpart
        // (the text, composition, done, cancel and delete callbacks). NKBInitialize starts without.
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBSetFieldCallbacks(FieldTextEditUpdateCallback onTextEditUpdate,
            FieldCompositionCallback onComposition, FieldEventCallback onKeyboardDone,
            FieldEventCallback onKeyboardCancel, FieldSpecialKeyCallback onKeyboardDelete);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern void NKBFree(IntPtr buffer);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        public static extern int NKBAbiVersion();

        // The text as NUL-terminated UTF-8 for the imports above; null stays null. A lone
        // surrogate becomes U+FFFD, and native code reads the text up to its first U+0000
        // (NativeKeyboard refuses a text that holds one).
        public static byte[] Utf8(string text)
        {
            if (text == null)
            {
                return null;
            }
            var bytes = new byte[Encoding.UTF8.GetByteCount(text) + 1];
            Encoding.UTF8.GetBytes(text, 0, text.Length, bytes, 0);
            return bytes;
        }

        // The same, written into a buffer of the calling thread that its next call writes over:
        // for an import that has read the text when it returns, so that a text sent again and
        // again (an echo of each report) allocates nothing once the buffer is large enough. The
        // buffer grows to the longest text sent and is never made smaller.
        [ThreadStatic] static byte[] reusedUtf8;

        public static byte[] ReusedUtf8(string text)
        {
            int length = Encoding.UTF8.GetByteCount(text);
            byte[] buffer = reusedUtf8;
            if (buffer == null || buffer.Length <= length)
            {
                buffer = new byte[Math.Max(length + 1, buffer == null ? 64 : 2 * buffer.Length)];
                reusedUtf8 = buffer;
            }
            Encoding.UTF8.GetBytes(text, 0, text.Length, buffer, 0);
            buffer[length] = 0;
            return buffer;
        }

        // The NUL-terminated UTF-8 text at the pointer, decoded straight into its string (nothing
        // else is allocated); string.Empty for an empty text and a null pointer. It does not free
        // it.
        public static string ReadUtf8(IntPtr text)
        {
            if (text == IntPtr.Zero || Marshal.ReadByte(text) == 0)
            {
                return string.Empty;
            }
            return Marshal.PtrToStringUTF8(text);
        }
    }
}
