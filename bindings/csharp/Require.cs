// The checks that every call makes before it crosses to native code: the bridge itself takes
// anything and says nothing, so a mistake is caught here, with a message that says what to do.
using System;
using System.Threading;

namespace Nkb
{
    static class Require
    {
        // The thread that started the runtime: the engine's main thread, which runs the game's
        // scripts and on which the bridge raises every event.
        const int mainThreadId = 1;

        public static bool OnMainThread
        {
            get { return Thread.CurrentThread.ManagedThreadId == mainThreadId; }
        }

        public static void MainThread(string method)
        {
            if (!OnMainThread)
            {
                throw new InvalidOperationException(string.Format(
                    "NativeKeyboard.{0} belongs to the main thread (the one that runs the game's scripts), " +
                    "but was called on thread {1}: call it from the main thread, for example from the game's update.",
                    method, Thread.CurrentThread.ManagedThreadId));
            }
        }

        public static void Initialized(string method)
        {
            if (!NativeKeyboard.IsInitialized)
            {
                throw new InvalidOperationException(string.Format(
                    "NativeKeyboard.{0} was called while the keyboard is not initialized: call " +
                    "NativeKeyboard.Initialize() once on the main thread first (again after Shutdown).",
                    method));
            }
        }

        // A text the C interface can carry: it ends at its first NUL, so a text with one is refused
        // rather than cut. Null counts as empty.
        public static string Text(string text, string parameter)
        {
            if (text == null)
            {
                return string.Empty;
            }
            int nul = text.IndexOf('\0');
            if (nul >= 0)
            {
                throw new ArgumentException(string.Format(
                    "The text holds the character U+0000 at index {0}; the native keyboard takes " +
                    "NUL-terminated text and would cut it there. Remove or replace it.", nul), parameter);
            }
            return text;
        }

        // A selection inside the text: 0 <= start <= end <= the text's length, in chars.
        public static void Selection(string text, int start, int end)
        {
            if (start < 0 || start > text.Length)
            {
                throw new ArgumentOutOfRangeException("selectionStart", start, string.Format(
                    "The selection starts outside the text of {0} chars: give 0 to {0}.", text.Length));
            }
            if (end < start || end > text.Length)
            {
                throw new ArgumentOutOfRangeException("selectionEnd", end, string.Format(
                    "The selection ends outside {0} to {1} (its start to the text's length, in chars).",
                    start, text.Length));
            }
        }
    }
}
