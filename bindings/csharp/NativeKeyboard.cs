// The phone's on-screen keyboard for the game's own text fields, one field at a time.
//
// Call Initialize once, on the main thread, before anything else. Then Show the keyboard for a
// field, and follow its events: every edit the user makes arrives, validated, through
// TextChanged with the whole text and the selection. Positions and selections count UTF-16 code
// units, which are the chars of a C# string.
//
// Threads: every event is raised on the main thread, inside the bridge's own work, so handlers
// may touch the game's objects. Show, Hide, Restore, UpdateText and RequestTextEditUpdate may be
// called from any thread and from inside a handler; they take effect later, never inside the
// call. The other methods belong to the main thread.
//
// A handler that throws does not stop the others: its exception goes to CallbackFailed (or, with
// no handler there, to the standard error). No exception ever reaches native code.
using System;
using AOT;

namespace Nkb
{
    public delegate void TextChangedHandler(string text, int selectionStart, int selectionEnd);

    public delegate void CompositionChangedHandler(int start, int end);

    public enum SpecialKey
    {
        Delete = 1,
    }

    public static class NativeKeyboard
    {
        // The validated text of the field and its selection, after every edit of the user.
        public static event TextChangedHandler TextChanged;

        // The keyboard is up (after Show or Restore).
        public static event Action Shown;

        // The keyboard is down after Hide.
        public static event Action Hidden;

        // The return key in a field whose line type takes no new lines.
        public static event Action Done;

        // Reserved: the bridge never raises it today.
        public static event Action Next;

        // The keyboard went away without the game asking (the user dismissed it).
        public static event Action Cancelled;

        // A special key: SpecialKey.Delete for each press of the delete key, also in an empty field.
        public static event Action<SpecialKey> SpecialKeyPressed;

        // The keyboard's height in pixels whenever it changes; 0 once it is gone.
        public static event Action<ulong> HeightChanged;

        // A hardware keyboard was attached (true) or detached (false), while polling is on.
        public static event Action<bool> HardwareKeyboardChanged;

        // Players who write Japanese, Chinese or Korean type through an input method: the letters
        // stay marked (uncommitted) until they pick a candidate, and the game underlines them.
        // While text is marked this gives the marked range [start, end) right before each
        // TextChanged; when the composition ends, -1, -1 once, before the TextChanged that follows.
        public static event CompositionChangedHandler CompositionChanged;

        // An exception thrown by one of the handlers above.
        public static event Action<Exception> CallbackFailed;

        // Native code holds function pointers made from these for the life of the process, so
        // they live in static fields, where the garbage collector never takes them.
        static readonly NativeKeyboardImports.TextEditUpdateCallback textEditUpdate = OnTextEditUpdate;
        static readonly NativeKeyboardImports.KeyboardCallback keyboardShow = OnKeyboardShow;
        static readonly NativeKeyboardImports.KeyboardCallback keyboardHide = OnKeyboardHide;
        static readonly NativeKeyboardImports.KeyboardCallback keyboardDone = OnKeyboardDone;
        static readonly NativeKeyboardImports.KeyboardCallback keyboardNext = OnKeyboardNext;
        static readonly NativeKeyboardImports.KeyboardCallback keyboardCancel = OnKeyboardCancel;
        static readonly NativeKeyboardImports.SpecialKeyCallback specialKey = OnSpecialKey;
        static readonly NativeKeyboardImports.KeyboardHeightChangedCallback heightChanged =
            OnKeyboardHeightChanged;
        static readonly NativeKeyboardImports.HardwareKeyboardChangedCallback hardwareKeyboardChanged =
            OnHardwareKeyboardChanged;
        static readonly NativeKeyboardImports.CompositionCallback composition = OnComposition;

        // Checks the library's interface version, creates the bridge with this binding's callbacks
        // and starts its update. Main thread. Throws NotSupportedException when the library is
        // older than the binding (DllNotFoundException when there is none): better at start than
        // a missing function in the middle of a game. Calling it again makes a fresh bridge.
        public static void Initialize()
        {
            CheckAbiVersion(NativeKeyboardImports.NKBAbiVersion());
            NativeKeyboardImports.NKBInitialize(textEditUpdate, keyboardShow, keyboardHide,
                keyboardDone, keyboardNext, keyboardCancel, specialKey, heightChanged,
                hardwareKeyboardChanged);
            NativeKeyboardImports.NKBSetCompositionCallback(composition);
            NativeKeyboardImports.NKBEnableUpdates();
        }

        // Throws unless a library of interface version `loaded` has every function this binding
        // calls. Versions only grow, and a newer library keeps the older functions.
        public static void CheckAbiVersion(int loaded)
        {
            if (loaded < NativeKeyboardImports.AbiVersion)
            {
                throw new NotSupportedException(string.Format(
                    "The native keyboard library '{0}' has interface version {1}; this binding needs {2} or later.",
                    NativeKeyboardImports.Library, loaded, NativeKeyboardImports.AbiVersion));
            }
        }

        // Starts and winds down the bridge's update, which applies the requests every 0.1 s.
        // Initialize starts it. Main thread.
        public static void EnableUpdates()
        {
            NativeKeyboardImports.NKBEnableUpdates();
        }

        public static void DisableUpdates()
        {
            NativeKeyboardImports.NKBDisableUpdates();
        }

        // Shows the keyboard for a field: its text, its selection and its settings (null: every
        // setting at its default).
        public static void Show(string text, int selectionStart, int selectionEnd, KeyboardSettings settings)
        {
            string json = (settings ?? new KeyboardSettings()).ToJson();
            NativeKeyboardImports.NKBShowKeyboard(NativeKeyboardImports.Utf8(text ?? string.Empty),
                selectionStart, selectionEnd, NativeKeyboardImports.Utf8(json));
        }

        // Hides the keyboard; Hidden follows once it is gone.
        public static void Hide()
        {
            NativeKeyboardImports.NKBHideKeyboard();
        }

        // Brings the keyboard back for the last field, as it stood.
        public static void Restore()
        {
            NativeKeyboardImports.NKBRestoreKeyboard();
        }

        // Pushes the field's text and selection to the keyboard (after the game changed them).
        public static void UpdateText(string text, int selectionStart, int selectionEnd)
        {
            NativeKeyboardImports.NKBUpdateTextEdit(NativeKeyboardImports.Utf8(text ?? string.Empty),
                selectionStart, selectionEnd);
        }

        // Lets the keyboard's input hold the focus for 3.5 s, starting 0.1 s from now.
        public static void RequestTextEditUpdate()
        {
            NativeKeyboardImports.NKBRequestTextEditUpdate();
        }

        // Starts and stops polling for a hardware keyboard (every 3 s). Main thread.
        public static void EnableHardwareKeyboardUpdates()
        {
            NativeKeyboardImports.NKBEnableHardwareKeyboardUpdates();
        }

        public static void DisableHardwareKeyboardUpdates()
        {
            NativeKeyboardImports.NKBDisableHardwareKeyboardUpdates();
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.TextEditUpdateCallback))]
        static void OnTextEditUpdate(IntPtr text, int selectionStart, int selectionEnd)
        {
            string decoded;
            try
            {
                decoded = NativeKeyboardImports.ReadUtf8(text);
            }
            catch (Exception e)
            {
                Fail(e);
                return;
            }
            finally
            {
                // The buffer is ours from the moment of the call, and nothing keeps its pointer.
                FreeText(text);
            }
            Raise(TextChanged, handler => handler(decoded, selectionStart, selectionEnd));
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.KeyboardCallback))]
        static void OnKeyboardShow()
        {
            Raise(Shown, handler => handler());
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.KeyboardCallback))]
        static void OnKeyboardHide()
        {
            Raise(Hidden, handler => handler());
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.KeyboardCallback))]
        static void OnKeyboardDone()
        {
            Raise(Done, handler => handler());
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.KeyboardCallback))]
        static void OnKeyboardNext()
        {
            Raise(Next, handler => handler());
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.KeyboardCallback))]
        static void OnKeyboardCancel()
        {
            Raise(Cancelled, handler => handler());
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.SpecialKeyCallback))]
        static void OnSpecialKey(int key)
        {
            Raise(SpecialKeyPressed, handler => handler((SpecialKey)key));
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.KeyboardHeightChangedCallback))]
        static void OnKeyboardHeightChanged(ulong heightPixels)
        {
            Raise(HeightChanged, handler => handler(heightPixels));
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.HardwareKeyboardChangedCallback))]
        static void OnHardwareKeyboardChanged(int connected)
        {
            Raise(HardwareKeyboardChanged, handler => handler(connected != 0));
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.CompositionCallback))]
        static void OnComposition(int start, int end)
        {
            Raise(CompositionChanged, handler => handler(start, end));
        }

        static void FreeText(IntPtr text)
        {
            try
            {
                NativeKeyboardImports.NKBFree(text);
            }
            catch (Exception e)
            {
                Fail(e);
            }
        }

        // Calls each handler on its own, so that one that throws keeps none of the others from
        // their event.
        static void Raise<T>(T handlers, Action<T> call) where T : class
        {
            var list = handlers as Delegate;
            if (list == null)
            {
                return;
            }
            foreach (Delegate handler in list.GetInvocationList())
            {
                try
                {
                    call((T)(object)handler);
                }
                catch (Exception e)
                {
                    Fail(e);
                }
            }
        }

        static void Fail(Exception failure)
        {
            try
            {
                var failed = CallbackFailed;
                if (failed != null)
                {
                    failed(failure);
                    return;
                }
            }
            catch (Exception)
            {
                // A failing failure handler: fall back to the standard error.
            }
            try
            {
                Console.Error.WriteLine("nkb: a keyboard event handler failed: " + failure);
            }
            catch (Exception)
            {
            }
        }
    }
}
