// The handlers of one event, kept so that raising it allocates nothing: subscribing and
// unsubscribing (any thread) build a new array of the handlers, and raising (main thread) walks
// the array it finds. A handler that throws keeps none of the others from the event; its
// exception goes to HandlerFailures.
using System;
using System.Threading;

namespace Nkb
{
    sealed class Subscribers<THandler> where THandler : class
    {
        static readonly THandler[] none = new THandler[0];

        readonly object gate = new object();
        // The handlers as one delegate, so that subscribing and unsubscribing keep the rules of
        // C# events (a combined delegate is removed as a whole, the last match first).
        Delegate combined;
        THandler[] handlers = none;
        // Counts the Clears (Shutdown), so that an event being raised stops at one: no handler
        // runs after Shutdown, also not the rest of the event whose handler called it.
        int clears;

        public bool Any
        {
            get { return Volatile.Read(ref handlers).Length != 0; }
        }

        public void Add(THandler handler)
        {
            lock (gate)
            {
                combined = Delegate.Combine(combined, handler as Delegate);
                Volatile.Write(ref handlers, Split(combined));
            }
        }

        public void Remove(THandler handler)
        {
            lock (gate)
            {
                combined = Delegate.Remove(combined, handler as Delegate);
                Volatile.Write(ref handlers, Split(combined));
            }
        }

        public void Clear()
        {
            lock (gate)
            {
                combined = null;
                Volatile.Write(ref handlers, none);
                Interlocked.Increment(ref clears);
            }
        }

        // Calls invoke(handler, arguments) for each handler, in the order they subscribed when the
        // event began (one that subscribes during it is called from the next event on, one that
        // unsubscribes during it is still called in it); stops when the list is cleared. invoke
        // is a delegate that captures nothing, made once: raising allocates nothing.
        public void Raise<TArguments>(TArguments arguments, Action<THandler, TArguments> invoke)
        {
            THandler[] current = Volatile.Read(ref handlers);
            int clearsBefore = Volatile.Read(ref clears);
            for (int index = 0; index < current.Length && Volatile.Read(ref clears) == clearsBefore; index++)
            {
                try
                {
                    invoke(current[index], arguments);
                }
                catch (Exception failure)
                {
                    HandlerFailures.Report(failure);
                }
            }
        }

        static THandler[] Split(Delegate combined)
        {
            if (combined == null)
            {
                return none;
            }
            Delegate[] parts = combined.GetInvocationList();
            var split = new THandler[parts.Length];
            for (int index = 0; index < parts.Length; index++)
            {
                split[index] = (THandler)(object)parts[index];
            }
            return split;
        }
    }

    // Where the exceptions of the event handlers go: NativeKeyboard.CallbackFailed, or the
    // standard error when nobody listens there or a listener there throws too. Nothing it is given
    // ever reaches native code.
    static class HandlerFailures
    {
        public static readonly Subscribers<Action<Exception>> Listeners = new Subscribers<Action<Exception>>();

        static readonly Action<Action<Exception>, Exception> call = (listener, failure) =>
        {
            try
            {
                listener(failure);
            }
            catch (Exception second)
            {
                WriteToStandardError(second);
            }
        };

        public static void Report(Exception failure)
        {
            try
            {
                if (Listeners.Any)
                {
                    Listeners.Raise(failure, call);
                }
                else
                {
                    WriteToStandardError(failure);
                }
            }
            catch (Exception)
            {
            }
        }

        static void WriteToStandardError(Exception failure)
        {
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
