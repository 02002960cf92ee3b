// The phone's on-screen keyboard for the game's own text fields, one field at a time.
//
// Call Initialize once, on the main thread, before anything else, and Shutdown when the game is
// done with the keyboard. In between, Show the keyboard for a field and follow its events: every
// edit the user makes arrives, validated, through TextChanged with the whole text and the
// selection. Positions and selections count UTF-16 code units, which are the chars of a C# string.
//
// Threads: the main thread is the one that started the runtime and runs the game's scripts. Every
// event is raised there, inside the bridge's own work, so handlers may touch the game's objects.
// Show, Hide, Restore, UpdateText and RequestTextEditUpdate may be called from any thread and from
// inside a handler; they take effect later, never inside the call. The other methods belong to the
// main thread. Events may be subscribed to from any thread, also before Initialize.
//
// Errors: a call before Initialize or on the wrong thread throws InvalidOperationException; an
// argument the bridge cannot take throws ArgumentException (ArgumentOutOfRangeException for a
// selection), before anything crosses to native code.
//
// A handler that throws does not stop the others: its exception goes to CallbackFailed (or, with
// no handler there, to the standard error). No exception ever reaches native code.
using System;
using System.Collections.Generic;

namespace Nkb
{
    public delegate void TextChangedHandler(string text, int selectionStart, int selectionEnd);

    public delegate void CompositionChangedHandler(int start, int end);

    public delegate void FieldTextChangedHandler(int fieldId, string text, int selectionStart, int selectionEnd);

    public delegate void FieldCompositionChangedHandler(int fieldId, int start, int end);

    public enum SpecialKey
    {
        Delete = 1,
    }

    public static class NativeKeyboard
    {
        internal static readonly Subscribers<TextChangedHandler> textChanged = new Subscribers<TextChangedHandler>();
        internal static readonly Subscribers<Action> shown = new Subscribers<Action>();
        internal static readonly Subscribers<Action> hidden = new Subscribers<Action>();
        internal static readonly Subscribers<Action> done = new Subscribers<Action>();
        internal static readonly Subscribers<Action> next = new Subscribers<Action>();
        internal static readonly Subscribers<Action> cancelled = new Subscribers<Action>();
        internal static readonly Subscribers<Action<SpecialKey>> specialKeyPressed = new Subscribers<Action<SpecialKey>>();
        internal static readonly Subscribers<Action<int>> heightChanged = new Subscribers<Action<int>>();
        internal static readonly Subscribers<Action<bool>> hardwareKeyboardChanged = new Subscribers<Action<bool>>();
        internal static readonly Subscribers<CompositionChangedHandler> compositionChanged =
            new Subscribers<CompositionChangedHandler>();
        internal static readonly Subscribers<Action<int>> fieldTapped = new Subscribers<Action<int>>();
        internal static readonly Subscribers<FieldTextChangedHandler> textChangedInField =
            new Subscribers<FieldTextChangedHandler>();
        internal static readonly Subscribers<FieldCompositionChangedHandler> compositionChangedInField =
            new Subscribers<FieldCompositionChangedHandler>();
        internal static readonly Subscribers<Action<int>> doneInField = new Subscribers<Action<int>>();
        internal static readonly Subscribers<Action<int>> cancelledInField = new Subscribers<Action<int>>();
        internal static readonly Subscribers<Action<int, SpecialKey>> specialKeyPressedInField =
            new Subscribers<Action<int, SpecialKey>>();

        // The field id of a report made in a field shown without one (KeyboardSettings.FieldId null).
        public const int NoField = -1;

        static volatile bool initialized;
        static volatile bool visible;
        static volatile int height;

        // The validated text of the field and its selection, after every edit of the user.
        public static event TextChangedHandler TextChanged
        {
            add { textChanged.Add(value); }
            remove { textChanged.Remove(value); }
        }

        // The keyboard is up (after Show or Restore).
        public static event Action Shown
        {
            add { shown.Add(value); }
            remove { shown.Remove(value); }
        }

        // The keyboard is down after Hide.
        public static event Action Hidden
        {
            add { hidden.Add(value); }
            remove { hidden.Remove(value); }
        }

        // The return key in a field whose line type takes no new lines (under any return key label,
        // Next included).
        public static event Action Done
        {
            add { done.Add(value); }
            remove { done.Remove(value); }
        }

        // Reserved: the bridge never raises it.
        public static event Action Next
        {
            add { next.Add(value); }
            remove { next.Remove(value); }
        }

        // The keyboard went away without the game asking (the user dismissed it).
        public static event Action Cancelled
        {
            add { cancelled.Add(value); }
            remove { cancelled.Remove(value); }
        }

        // A special key: SpecialKey.Delete for each press of the delete key, also in an empty field.
        public static event Action<SpecialKey> SpecialKeyPressed
        {
            add { specialKeyPressed.Add(value); }
            remove { specialKeyPressed.Remove(value); }
        }

        // The keyboard's height in pixels whenever it changes; 0 once it is gone.
        public static event Action<int> HeightChanged
        {
            add { heightChanged.Add(value); }
            remove { heightChanged.Remove(value); }
        }

        // A hardware keyboard was attached (true) or detached (false), while polling is on.
        public static event Action<bool> HardwareKeyboardChanged
        {
            add { hardwareKeyboardChanged.Add(value); }
            remove { hardwareKeyboardChanged.Remove(value); }
        }

        // Players who write Japanese, Chinese or Korean type through an input method: the letters
        // stay marked (uncommitted) until they pick a candidate, and the game underlines them.
        // While text is marked this gives the marked range [start, end) right before each
        // TextChanged; when the composition ends, -1, -1 once, before the TextChanged that follows.
        public static event CompositionChangedHandler CompositionChanged
        {
            add { compositionChanged.Add(value); }
            remove { compositionChanged.Remove(value); }
        }

        // The player tapped a field declared with DeclareFields: its id. Answer with Show for that
        // field, as for a tap the game saw itself. Only platforms that lay inputs over the
        // declared fields (the web) raise it; on a phone the game's own taps stay the way in.
        public static event Action<int> FieldTapped
        {
            add { fieldTapped.Add(value); }
            remove { fieldTapped.Remove(value); }
        }

        // The same reports naming the field they were made in: its KeyboardSettings.FieldId (a
        // declared field's Id), NoField when its Show gave none. Each is raised right after its
        // plain counterpart (TextChanged, CompositionChanged, Done, Cancelled, SpecialKeyPressed).
        // The id is that of the field the player's input stood on: keys typed after a Show of
        // another field, before the update that applies it, carry the old field's id, and so does
        // the end of a composition committed as its field is left.
        public static event FieldTextChangedHandler TextChangedInField
        {
            add { textChangedInField.Add(value); }
            remove { textChangedInField.Remove(value); }
        }

        public static event FieldCompositionChangedHandler CompositionChangedInField
        {
            add { compositionChangedInField.Add(value); }
            remove { compositionChangedInField.Remove(value); }
        }

        public static event Action<int> DoneInField
        {
            add { doneInField.Add(value); }
            remove { doneInField.Remove(value); }
        }

        public static event Action<int> CancelledInField
        {
            add { cancelledInField.Add(value); }
            remove { cancelledInField.Remove(value); }
        }

        public static event Action<int, SpecialKey> SpecialKeyPressedInField
        {
            add { specialKeyPressedInField.Add(value); }
            remove { specialKeyPressedInField.Remove(value); }
        }

        // An exception thrown by one of the handlers above.
        public static event Action<Exception> CallbackFailed
        {
            add { HandlerFailures.Listeners.Add(value); }
            remove { HandlerFailures.Listeners.Remove(value); }
        }

        // Between Initialize and Shutdown.
        public static bool IsInitialized
        {
            get { return initialized; }
        }

        // The keyboard is up: true from Shown until Hidden or Cancelled; false before Initialize
        // and after Shutdown.
        public static bool IsVisible
        {
            get { return visible; }
        }

        // The keyboard's height in pixels as HeightChanged last gave it; 0 before Initialize and
        // after Shutdown.
        public static int KeyboardHeight
        {
            get { return height; }
        }

        // Checks the library's interface version, creates the bridge with this binding's callbacks
        // and starts its update. Main thread, once: call Shutdown before initialising again.
        // Throws NotSupportedException when the library is older than the binding
        // (DllNotFoundException when there is none): better at start than a missing function in
        // the middle of a game.
        public static void Initialize()
        {
            Require.MainThread("Initialize");
            if (initialized)
            {
                throw new InvalidOperationException(
                    "NativeKeyboard is initialized already: call NativeKeyboard.Shutdown() before initializing it again.");
            }
            CheckAbiVersion(NativeKeyboardImports.NKBAbiVersion());
            visible = false;
            height = 0;
            NativeCallbacks.Register();
            initialized = true;
            NativeKeyboardImports.NKBEnableUpdates();
        }

        // Ends the game's use of the keyboard: lets every handler of the events above go, puts the
        // keyboard away and stops the bridge's update and hardware-keyboard polling once the
        // requests made so far are applied. No event is raised after it, not even Hidden. Main
        // thread; does nothing when not initialized. Initialize starts again.
        public static void Shutdown()
        {
            Require.MainThread("Shutdown");
            if (!initialized)
            {
                return;
            }
            initialized = false;
            NativeCallbacks.Unregister();
            textChanged.Clear();
            shown.Clear();
            hidden.Clear();
            done.Clear();
            next.Clear();
            cancelled.Clear();
            specialKeyPressed.Clear();
            heightChanged.Clear();
            hardwareKeyboardChanged.Clear();
            compositionChanged.Clear();
            fieldTapped.Clear();
            textChangedInField.Clear();
            compositionChangedInField.Clear();
            doneInField.Clear();
            cancelledInField.Clear();
            specialKeyPressedInField.Clear();
            HandlerFailures.Listeners.Clear();
            visible = false;
            height = 0;
            NativeKeyboardImports.NKBHideKeyboard();
            NativeKeyboardImports.NKBDisableHardwareKeyboardUpdates();
            NativeKeyboardImports.NKBDisableUpdates();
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
            RequireMainThreadAndInitialized("EnableUpdates");
            NativeKeyboardImports.NKBEnableUpdates();
        }

        public static void DisableUpdates()
        {
            RequireMainThreadAndInitialized("DisableUpdates");
            NativeKeyboardImports.NKBDisableUpdates();
        }

        // Shows the keyboard for a field: its text (null: empty), its selection in chars
        // (0 <= selectionStart <= selectionEnd <= text.Length) and its settings (null: every
        // setting at its default).
        public static void Show(string text, int selectionStart, int selectionEnd, KeyboardSettings settings)
        {
            Require.Initialized("Show");
            text = Require.Text(text, "text");
            Require.Selection(text, selectionStart, selectionEnd);
            // Settings shown again unchanged send the JSON written the first time. The bridge copies
            // the text before the call returns.
            byte[] json = (settings ?? new KeyboardSettings()).Utf8Json("settings");
            NativeKeyboardImports.NKBShowKeyboard(NativeKeyboardImports.ReusedUtf8(text), selectionStart,
                selectionEnd, json);
        }

        // Shows the keyboard for a declared field with its settings, named by its id: the reports
        // made in it carry field.Id (when 0 or more) whatever field.Settings.FieldId says.
        // Answer FieldTapped with it. Throws as Show does; ArgumentNullException for no field.
        public static void Show(FieldDeclaration field, string text, int selectionStart, int selectionEnd)
        {
            Require.Initialized("Show");
            if (field == null)
            {
                throw new ArgumentNullException("field");
            }
            text = Require.Text(text, "text");
            Require.Selection(text, selectionStart, selectionEnd);
            string json = field.ShowJson("field");
            NativeKeyboardImports.NKBShowKeyboard(NativeKeyboardImports.Utf8(text), selectionStart,
                selectionEnd, NativeKeyboardImports.Utf8(json));
        }

        // Tells the bridge where the game's editable fields are drawn, replacing the last
        // declaration; null or an empty list clears it. A phone browser raises its keyboard only
        // for a focus made while the player's tap is handled, long before the game's frame sees the
        // tap: on the web each declared field becomes a transparent, labelled input over the canvas
        // that the tap itself focuses with the field's settings, so the keyboard comes on the first
        // tap, screen readers find the field by its label and password managers fill it (a filled
        // value arrives at once through TextChangedInField under its id, validated by the
        // field's declared settings, whether or not the game shows the field). FieldTapped
        // then names the field, and the game answers with Show as usual. Declare again whenever a
        // field moves. On a phone a declaration changes nothing. Any thread; applied on the main
        // thread. Throws ArgumentException (see FieldDeclaration) before anything crosses.
        public static void DeclareFields(IList<FieldDeclaration> fields)
        {
            Require.Initialized("DeclareFields");
            string json = FieldDeclaration.ListToJson(fields, "fields");
            NativeKeyboardImports.NKBDeclareFields(NativeKeyboardImports.Utf8(json));
        }

        // Hides the keyboard; Hidden follows once it is gone.
        public static void Hide()
        {
            Require.Initialized("Hide");
            NativeKeyboardImports.NKBHideKeyboard();
        }

        // Brings the keyboard back for the last field, as it stood, 0.1 s from now.
        public static void Restore()
        {
            Require.Initialized("Restore");
            NativeKeyboardImports.NKBRestoreKeyboard();
        }

        // Pushes the field's text and selection to the keyboard (after the game changed them),
        // checked as Show's. The player's letters typed meanwhile are kept, and TextChanged reports
        // the field whenever it ends other than pushed (the rule: nkb.h, NKBUpdateTextEdit).
        public static void UpdateText(string text, int selectionStart, int selectionEnd)
        {
            Require.Initialized("UpdateText");
            text = Require.Text(text, "text");
            Require.Selection(text, selectionStart, selectionEnd);
            // The bridge copies the text before the call returns.
            NativeKeyboardImports.NKBUpdateTextEdit(NativeKeyboardImports.ReusedUtf8(text), selectionStart,
                selectionEnd);
        }

        // Gives the last field's input the focus 0.1 s from now, which brings the keyboard up, and
        // takes it away 3.5 s later (nkb.h, NKBRequestTextEditUpdate). The player's edits in between
        // raise TextChanged; the keyboard's coming and going raise nothing while the game has it
        // hidden.
        public static void RequestTextEditUpdate()
        {
            Require.Initialized("RequestTextEditUpdate");
            NativeKeyboardImports.NKBRequestTextEditUpdate();
        }

        // Starts and stops polling for a hardware keyboard (every 3 s; stopping makes one last
        // check). Main thread.
        public static void EnableHardwareKeyboardUpdates()
        {
            RequireMainThreadAndInitialized("EnableHardwareKeyboardUpdates");
            NativeKeyboardImports.NKBEnableHardwareKeyboardUpdates();
        }

        public static void DisableHardwareKeyboardUpdates()
        {
            RequireMainThreadAndInitialized("DisableHardwareKeyboardUpdates");
            NativeKeyboardImports.NKBDisableHardwareKeyboardUpdates();
        }

        // What the callbacks tell of the keyboard, kept while initialized.
        internal static void KeyboardVisibilityIs(bool up)
        {
            visible = up;
        }

        internal static void KeyboardHeightIs(int pixels)
        {
            height = pixels;
        }

        static void RequireMainThreadAndInitialized(string method)
        {
            Require.MainThread(method);
            Require.Initialized(method);
        }
    }
}
