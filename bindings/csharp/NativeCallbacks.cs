// The functions native code calls: static methods marked for ahead-of-time compilers, reached
// through delegates that live in static fields, where the garbage collector never takes them.
// Each raises its event of NativeKeyboard without allocating: a text is decoded only when
// someone listens, straight from the bridge's buffer into its string, and freed at once. While
// the binding is not initialized they only free what they are given.
using System;
using System.Runtime.InteropServices;
using AOT;

namespace Nkb
{
    static class NativeCallbacks
    {
        // Native code holds function pointers made from these for the life of the process.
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
        static readonly NativeKeyboardImports.FieldTappedCallback fieldTapped = OnFieldTapped;
        static readonly NativeKeyboardImports.FieldTextEditUpdateCallback fieldTextEditUpdate =
            OnFieldTextEditUpdate;
        static readonly NativeKeyboardImports.FieldCompositionCallback fieldComposition = OnFieldComposition;
        static readonly NativeKeyboardImports.FieldEventCallback fieldDone = OnFieldDone;
        static readonly NativeKeyboardImports.FieldEventCallback fieldCancel = OnFieldCancel;
        static readonly NativeKeyboardImports.FieldSpecialKeyCallback fieldSpecialKey = OnFieldSpecialKey;

        // How each kind of handler is called, made once, capturing nothing.
        static readonly Action<Action, bool> call = (handler, unused) => handler();
        static readonly Action<TextChangedHandler, TextEdit> callWithText =
            (handler, edit) => handler(edit.Text, edit.SelectionStart, edit.SelectionEnd);
        static readonly Action<CompositionChangedHandler, TextEdit> callWithRange =
            (handler, range) => handler(range.SelectionStart, range.SelectionEnd);
        static readonly Action<FieldTextChangedHandler, TextEdit> callWithFieldText =
            (handler, edit) => handler(edit.FieldId, edit.Text, edit.SelectionStart, edit.SelectionEnd);
        static readonly Action<FieldCompositionChangedHandler, TextEdit> callWithFieldRange =
            (handler, range) => handler(range.FieldId, range.SelectionStart, range.SelectionEnd);
        static readonly Action<Action<int, SpecialKey>, TextEdit> callWithFieldKey =
            (handler, key) => handler(key.FieldId, (SpecialKey)key.SelectionStart);

        public static void Register()
        {
            NativeKeyboardImports.NKBInitialize(textEditUpdate, keyboardShow, keyboardHide,
                keyboardDone, keyboardNext, keyboardCancel, specialKey, heightChanged,
                hardwareKeyboardChanged);
            NativeKeyboardImports.NKBSetCompositionCallback(composition);
            NativeKeyboardImports.NKBSetFieldTappedCallback(fieldTapped);
            // The reports made in a field come through these, with the field's id, and raise both
            // the plain events and the InField ones.
            NativeKeyboardImports.NKBSetFieldCallbacks(fieldTextEditUpdate, fieldComposition, fieldDone,
                fieldCancel, fieldSpecialKey);
        }

        public static void Unregister()
        {
            NativeKeyboardImports.NKBSetCompositionCallback(null);
            NativeKeyboardImports.NKBSetFieldTappedCallback(null);
            NativeKeyboardImports.NKBSetFieldCallbacks(null, null, null, null, null);
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.TextEditUpdateCallback))]
        static void OnTextEditUpdate(IntPtr text, int selectionStart, int selectionEnd)
        {
            string decoded = TakeText(text, NativeKeyboard.textChanged.Any);
            if (decoded != null)
            {
                NativeKeyboard.textChanged.Raise(new TextEdit(decoded, selectionStart, selectionEnd), callWithText);
            }
        }

        // The text of a report, read when someone listens, and freed in any case: the buffer is ours
        // from the moment of the call, and nothing keeps its pointer. Null when nobody listens or
        // it could not be read (the failure reported).
        static string TakeText(IntPtr text, bool listened)
        {
            try
            {
                return NativeKeyboard.IsInitialized && listened ? NativeKeyboardImports.ReadUtf8(text) : null;
            }
            catch (Exception failure)
            {
                HandlerFailures.Report(failure);
                return null;
            }
            finally
            {
                FreeText(text);
            }
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.KeyboardCallback))]
        static void OnKeyboardShow()
        {
            RaiseIfInitialized(NativeKeyboard.shown, true);
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.KeyboardCallback))]
        static void OnKeyboardHide()
        {
            RaiseIfInitialized(NativeKeyboard.hidden, false);
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.KeyboardCallback))]
        static void OnKeyboardDone()
        {
            RaiseIfInitialized(NativeKeyboard.done);
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.KeyboardCallback))]
        static void OnKeyboardNext()
        {
            RaiseIfInitialized(NativeKeyboard.next);
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.KeyboardCallback))]
        static void OnKeyboardCancel()
        {
            RaiseIfInitialized(NativeKeyboard.cancelled, false);
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.SpecialKeyCallback))]
        static void OnSpecialKey(int key)
        {
            RaiseIfInitialized(NativeKeyboard.specialKeyPressed, (SpecialKey)key);
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.KeyboardHeightChangedCallback))]
        static void OnKeyboardHeightChanged(ulong heightPixels)
        {
            if (NativeKeyboard.IsInitialized)
            {
                int pixels = heightPixels > int.MaxValue ? int.MaxValue : (int)heightPixels;
                NativeKeyboard.KeyboardHeightIs(pixels);
                NativeKeyboard.heightChanged.Raise(pixels, Call<int>.WithArgument);
            }
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.HardwareKeyboardChangedCallback))]
        static void OnHardwareKeyboardChanged(int connected)
        {
            RaiseIfInitialized(NativeKeyboard.hardwareKeyboardChanged, connected != 0);
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.CompositionCallback))]
        static void OnComposition(int start, int end)
        {
            if (NativeKeyboard.IsInitialized)
            {
                NativeKeyboard.compositionChanged.Raise(new TextEdit(null, start, end), callWithRange);
            }
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.FieldTextEditUpdateCallback))]
        static void OnFieldTextEditUpdate(int fieldId, IntPtr text, int selectionStart, int selectionEnd)
        {
            string decoded =
                TakeText(text, NativeKeyboard.textChanged.Any || NativeKeyboard.textChangedInField.Any);
            if (decoded != null)
            {
                var edit = new TextEdit(decoded, selectionStart, selectionEnd, fieldId);
                NativeKeyboard.textChanged.Raise(edit, callWithText);
                RaiseInFieldIfInitialized(NativeKeyboard.textChangedInField, edit, callWithFieldText);
            }
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.FieldCompositionCallback))]
        static void OnFieldComposition(int fieldId, int start, int end)
        {
            if (NativeKeyboard.IsInitialized)
            {
                var range = new TextEdit(null, start, end, fieldId);
                NativeKeyboard.compositionChanged.Raise(range, callWithRange);
                RaiseInFieldIfInitialized(NativeKeyboard.compositionChangedInField, range, callWithFieldRange);
            }
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.FieldEventCallback))]
        static void OnFieldDone(int fieldId)
        {
            RaiseIfInitialized(NativeKeyboard.done);
            RaiseIfInitialized(NativeKeyboard.doneInField, fieldId);
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.FieldEventCallback))]
        static void OnFieldCancel(int fieldId)
        {
            RaiseIfInitialized(NativeKeyboard.cancelled, false);
            RaiseIfInitialized(NativeKeyboard.cancelledInField, fieldId);
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.FieldSpecialKeyCallback))]
        static void OnFieldSpecialKey(int fieldId, int key)
        {
            RaiseIfInitialized(NativeKeyboard.specialKeyPressed, (SpecialKey)key);
            RaiseInFieldIfInitialized(NativeKeyboard.specialKeyPressedInField, new TextEdit(null, key, key, fieldId),
                callWithFieldKey);
        }

        // A handler of the plain event may have called Shutdown: the InField one then stays silent.
        static void RaiseInFieldIfInitialized<THandler>(Subscribers<THandler> handlers, TextEdit arguments,
            Action<THandler, TextEdit> invoke) where THandler : class
        {
            if (NativeKeyboard.IsInitialized)
            {
                handlers.Raise(arguments, invoke);
            }
        }

        [MonoPInvokeCallback(typeof(NativeKeyboardImports.FieldTappedCallback))]
        static void OnFieldTapped(int fieldId)
        {
            RaiseIfInitialized(NativeKeyboard.fieldTapped, fieldId);
        }

        static void RaiseIfInitialized(Subscribers<Action> handlers)
        {
            if (NativeKeyboard.IsInitialized)
            {
                handlers.Raise(false, call);
            }
        }

        // Shown, Hidden and Cancelled, which also tell whether the keyboard is up.
        static void RaiseIfInitialized(Subscribers<Action> handlers, bool keyboardUp)
        {
            if (NativeKeyboard.IsInitialized)
            {
                NativeKeyboard.KeyboardVisibilityIs(keyboardUp);
                handlers.Raise(false, call);
            }
        }

        static void RaiseIfInitialized<T>(Subscribers<Action<T>> handlers, T argument)
        {
            if (NativeKeyboard.IsInitialized)
            {
                handlers.Raise(argument, Call<T>.WithArgument);
            }
        }

        static void FreeText(IntPtr text)
        {
            try
            {
                NativeKeyboardImports.NKBFree(text);
            }
            catch (Exception failure)
            {
                HandlerFailures.Report(failure);
            }
        }

        static class Call<T>
        {
            public static readonly Action<Action<T>, T> WithArgument = (handler, argument) => handler(argument);
        }

        // A text with its selection, a range alone or a key, with the field it was reported in,
        // as one argument of Subscribers.Raise.
        struct TextEdit
        {
            public readonly string Text;
            public readonly int SelectionStart;
            public readonly int SelectionEnd;
            public readonly int FieldId;

            public TextEdit(string text, int selectionStart, int selectionEnd, int fieldId = NativeKeyboard.NoField)
            {
                Text = text;
                SelectionStart = selectionStart;
                SelectionEnd = selectionEnd;
                FieldId = fieldId;
            }
        }
    }
}
