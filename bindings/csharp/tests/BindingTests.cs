// Sessions played through the C# binding alone, against libnkb on a simulated phone: each test
// starts a fresh phone, initialises the binding, plays its steps with forced garbage collections
// between them, and checks the events received, stamped with the virtual time, and that every
// text buffer the bridge handed over was freed.
//
// Prints one line per failing test and a "N passed, N failed" line; exit status 0 when all passed.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Text;
using System.Threading;
using Nkb;

sealed class TestFailure : Exception
{
    public TestFailure(string message) : base(message)
    {
    }
}

// Every event of the binding, one line each: "TIME Name arguments".
static class Recorder
{
    static readonly List<string> lines = new List<string>();

    public static List<string> Lines { get { return lines; } }

    public static void Attach()
    {
        NativeKeyboard.TextChanged += OnTextChanged;
        NativeKeyboard.Shown += OnShown;
        NativeKeyboard.Hidden += OnHidden;
        NativeKeyboard.Done += OnDone;
        NativeKeyboard.Next += OnNext;
        NativeKeyboard.Cancelled += OnCancelled;
        NativeKeyboard.SpecialKeyPressed += OnSpecialKey;
        NativeKeyboard.HeightChanged += OnHeightChanged;
        NativeKeyboard.HardwareKeyboardChanged += OnHardwareKeyboardChanged;
        NativeKeyboard.CompositionChanged += OnCompositionChanged;
        NativeKeyboard.FieldTapped += OnFieldTapped;
        NativeKeyboard.CallbackFailed += OnCallbackFailed;
    }

    public static void Detach()
    {
        NativeKeyboard.TextChanged -= OnTextChanged;
        NativeKeyboard.Shown -= OnShown;
        NativeKeyboard.Hidden -= OnHidden;
        NativeKeyboard.Done -= OnDone;
        NativeKeyboard.Next -= OnNext;
        NativeKeyboard.Cancelled -= OnCancelled;
        NativeKeyboard.SpecialKeyPressed -= OnSpecialKey;
        NativeKeyboard.HeightChanged -= OnHeightChanged;
        NativeKeyboard.HardwareKeyboardChanged -= OnHardwareKeyboardChanged;
        NativeKeyboard.CompositionChanged -= OnCompositionChanged;
        NativeKeyboard.FieldTapped -= OnFieldTapped;
        NativeKeyboard.CallbackFailed -= OnCallbackFailed;
    }

    public static void Write(string body)
    {
        lines.Add(SimulatedPhone.NKBSimulatorTime().ToString("0.000", CultureInfo.InvariantCulture) + " " + body);
    }

    // The text as a JSON string literal: printable ASCII as it is, every other UTF-16 unit as an
    // escape, so that the expected lines show each unit.
    public static string Quote(string text)
    {
        var quoted = new StringBuilder("\"");
        foreach (char c in text)
        {
            if (c == '"' || c == '\\')
            {
                quoted.Append('\\').Append(c);
            }
            else if (c >= 0x20 && c <= 0x7e)
            {
                quoted.Append(c);
            }
            else
            {
                quoted.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
            }
        }
        return quoted.Append('"').ToString();
    }

    static void OnTextChanged(string text, int start, int end)
    {
        Write("TextChanged " + Quote(text) + " " + start + " " + end);
    }

    static void OnShown() { Write("Shown"); }
    static void OnHidden() { Write("Hidden"); }
    static void OnDone() { Write("Done"); }
    static void OnNext() { Write("Next"); }
    static void OnCancelled() { Write("Cancelled"); }
    static void OnSpecialKey(SpecialKey key) { Write("SpecialKeyPressed " + key); }
    static void OnHeightChanged(int pixels) { Write("HeightChanged " + pixels); }
    static void OnHardwareKeyboardChanged(bool attached) { Write("HardwareKeyboardChanged " + (attached ? "true" : "false")); }
    static void OnCompositionChanged(int start, int end) { Write("CompositionChanged " + start + " " + end); }
    static void OnFieldTapped(int id) { Write("FieldTapped " + id); }
    static void OnCallbackFailed(Exception failure) { Write("CallbackFailed " + failure.Message); }
}

static class Program
{
    static int Main()
    {
        var tests = new List<KeyValuePair<string, Action>>
        {
            Test("log-in form: user name, then password, done", LogInForm),
            Test("PIN: integers only, at most four", Pin),
            Test("chat box: several lines, emoji refused", ChatBox),
            Test("custom rules built through the typed settings", CustomRules),
            Test("accents, emoji and characters outside the basic plane", TextBeyondAscii),
            Test("an input method's composition: marked range, commit, removal", Composition),
            Test("cancel, then restore", CancelThenRestore),
            Test("hardware keyboard", HardwareKeyboard),
            Test("a handler that throws keeps the others", ThrowingHandler),
            Test("interface version check", AbiVersionCheck),
            Test("callbacks fit for ahead-of-time compilers", CallbacksFitForAheadOfTimeCompilers),
            Test("the simulated phone ignores what it cannot act on", SimulatorRefusals),
            Test("calls out of place are refused, saying what to do", CallsOutOfPlace),
            Test("visibility and height follow the keyboard", VisibilityAndHeight),
            Test("Shutdown lets the handlers go and puts the keyboard away", ShutdownEndsTheSession),
            Test("Shutdown inside a handler ends the event there", ShutdownInsideAHandler),
            Test("a focus hold raises the keyboard without Shown", FocusHold),
            Test("texts and selections that cannot cross are refused; the field keeps its text", TextsRefused),
            Test("settings and rules the bridge cannot act on are refused, naming the setting", SettingsRefused),
            Test("handlers keep the rules of C# events", HandlerLists),
            Test("events allocate nothing beyond the text's string", NoAllocationPerEvent),
            Test("an echo of each text allocates nothing once warm", EchoAllocatesNothing),
            Test("settings shown again unchanged are written once; any change is sent", SettingsWrittenOnce),
            Test("declared fields: checked before they cross, no change on the phone, taps raised", DeclaredFields),
            Test("reports name their field: a quick player goes from the PIN to the password", ReportsNameTheirField),
        };

        int passed = 0;
        int failed = 0;
        foreach (var test in tests)
        {
            string failure = Run(test.Value);
            if (failure == null)
            {
                passed++;
            }
            else
            {
                failed++;
                Console.WriteLine("FAILED: " + test.Key + "\n" + failure);
            }
        }
        Console.WriteLine("{0} passed, {1} failed", passed, failed);
        return failed == 0 ? 0 : 1;
    }

    static KeyValuePair<string, Action> Test(string name, Action body)
    {
        return new KeyValuePair<string, Action>(name, body);
    }

    // Plays one test on a fresh phone; null when it passed, else what went wrong.
    static string Run(Action body)
    {
        if (SimulatedPhone.NKBSimulatorStart() != 1)
        {
            return "the simulated phone did not start";
        }
        Recorder.Lines.Clear();
        Recorder.Attach();
        try
        {
            long before = SimulatedPhone.NKBSimulatorTextBuffersOutstanding();
            if (before < 0)
            {
                return "libnkb was built without counting text buffers";
            }
            NativeKeyboard.Initialize();
            body();
            NativeKeyboard.Shutdown();
            Collect();
            long leaked = SimulatedPhone.NKBSimulatorTextBuffersOutstanding() - before;
            if (leaked != 0)
            {
                return "  " + leaked + " text buffer(s) handed over and never freed";
            }
            return null;
        }
        catch (Exception e)
        {
            return e is TestFailure ? e.Message : e.ToString();
        }
        finally
        {
            NativeKeyboard.Shutdown();
            Recorder.Detach();
            SimulatedPhone.NKBSimulatorStop();
        }
    }

    // Each step, with full garbage collections after it: native code must still reach the
    // binding's callbacks.
    static void Play(params Action[] steps)
    {
        foreach (Action step in steps)
        {
            step();
            Collect();
        }
    }

    static void Collect()
    {
        GC.Collect();
        GC.WaitForPendingFinalizers();
        GC.Collect();
    }

    static Action Wait(double seconds)
    {
        return () => SimulatedPhone.NKBSimulatorWait(seconds);
    }

    static Action Type(string text)
    {
        return () => SimulatedPhone.Type(text);
    }

    static void Expect(params string[] expected)
    {
        List<string> actual = Recorder.Lines;
        bool same = actual.Count == expected.Length;
        for (int index = 0; same && index < expected.Length; index++)
        {
            same = actual[index] == expected[index];
        }
        if (!same)
        {
            throw new TestFailure("  expected:\n    " + string.Join("\n    ", expected) +
                "\n  received:\n    " + string.Join("\n    ", actual.ToArray()));
        }
    }

    static void Check(bool condition, string what)
    {
        if (!condition)
        {
            throw new TestFailure("  " + what);
        }
    }

    // The game's answer to Done while the test lives.
    static void OnDone(Action answer, Action test)
    {
        NativeKeyboard.Done += answer;
        try
        {
            test();
        }
        finally
        {
            NativeKeyboard.Done -= answer;
        }
    }

    static void LogInForm()
    {
        bool password = false;
        Action next = () =>
        {
            if (!password)
            {
                password = true;
                NativeKeyboard.Show("", 0, 0, new KeyboardSettings { Autofill = AutofillType.Password, Secure = true });
            }
            else
            {
                NativeKeyboard.Hide();
            }
        };
        OnDone(next, () => Play(
            () => NativeKeyboard.Show("", 0, 0, new KeyboardSettings { Autofill = AutofillType.Username, HasNext = true }),
            Wait(0.5),
            Type("ada"),
            SimulatedPhone.NKBSimulatorReturn,
            Wait(1),
            Type("s3cret"),
            SimulatedPhone.NKBSimulatorReturn,
            Wait(0.5)));
        Expect(
            "0.400 Shown",
            "0.400 HeightChanged 873",
            "0.500 TextChanged \"a\" 1 1",
            "0.500 TextChanged \"ad\" 2 2",
            "0.500 TextChanged \"ada\" 3 3",
            "0.500 Done",
            "1.200 Shown",
            "1.500 TextChanged \"s\" 1 1",
            "1.500 TextChanged \"s3\" 2 2",
            "1.500 TextChanged \"s3c\" 3 3",
            "1.500 TextChanged \"s3cr\" 4 4",
            "1.500 TextChanged \"s3cre\" 5 5",
            "1.500 TextChanged \"s3cret\" 6 6",
            "1.500 Done",
            "1.900 Hidden",
            "1.900 HeightChanged 0");
    }

    static void Pin()
    {
        var settings = new KeyboardSettings
        {
            KeyboardType = KeyboardType.NumberPad,
            Validation = CharacterValidation.Integer,
            CharacterLimit = 4,
        };
        OnDone(NativeKeyboard.Hide, () => Play(
            () => NativeKeyboard.Show("", 0, 0, settings),
            Wait(0.5),
            Type("12a3"),
            Type("45"),
            SimulatedPhone.NKBSimulatorDelete,
            () => SimulatedPhone.Paste("99"),
            Type("0"),
            SimulatedPhone.NKBSimulatorDelete,
            SimulatedPhone.NKBSimulatorReturn,
            Wait(0.5)));
        Expect(
            "0.300 Shown",
            "0.300 HeightChanged 873",
            "0.500 TextChanged \"1\" 1 1",
            "0.500 TextChanged \"12\" 2 2",
            "0.500 TextChanged \"12\" 2 2",
            "0.500 TextChanged \"123\" 3 3",
            "0.500 TextChanged \"1234\" 4 4",
            "0.500 TextChanged \"123\" 3 3",
            "0.500 SpecialKeyPressed Delete",
            "0.500 TextChanged \"1239\" 4 4",
            "0.500 TextChanged \"123\" 3 3",
            "0.500 SpecialKeyPressed Delete",
            "0.500 Done",
            "0.900 Hidden",
            "0.900 HeightChanged 0");
    }

    static void ChatBox()
    {
        Play(
            () => NativeKeyboard.Show("", 0, 0, new KeyboardSettings { LineType = LineType.MultiLineNewline }),
            Wait(0.5),
            Type("hi"),
            SimulatedPhone.NKBSimulatorReturn,
            Type("ok \U0001F44D"),
            () => SimulatedPhone.Paste("\U0001F389"),
            Type("!"),
            () => SimulatedPhone.NKBSimulatorSelect(0, 2),
            Type("Hey"),
            NativeKeyboard.Hide,
            Wait(0.5));
        Expect(
            "0.400 Shown",
            "0.400 HeightChanged 873",
            "0.500 TextChanged \"h\" 1 1",
            "0.500 TextChanged \"hi\" 2 2",
            "0.500 TextChanged \"hi\\u000a\" 3 3",
            "0.500 TextChanged \"hi\\u000ao\" 4 4",
            "0.500 TextChanged \"hi\\u000aok\" 5 5",
            "0.500 TextChanged \"hi\\u000aok \" 6 6",
            "0.500 TextChanged \"hi\\u000aok !\" 7 7",
            "0.500 TextChanged \"H\\u000aok !\" 1 1",
            "0.500 TextChanged \"He\\u000aok !\" 2 2",
            "0.500 TextChanged \"Hey\\u000aok !\" 3 3",
            "0.900 Hidden",
            "0.900 HeightChanged 0");
    }

    // Quotation marks, backslashes and a tab in a rule travel as a string inside a string of the
    // configuration: an escaping fault would leave the field without rules.
    static void CustomRules()
    {
        var rules = new CharacterRules()
            .Add(new CharacterRule(CharacterAction.Block, 0, CharacterCondition.InString("\"\\\t")))
            .Add(new CharacterRule(CharacterAction.ToUpper, 0,
                new CharacterCondition(ConditionOperator.CharacterRangeInclusive, 'a', 'z')))
            .Add(new CharacterRule(CharacterAction.Replace, '_',
                new CharacterCondition(ConditionOperator.CharacterEqual, ' ')));
        Play(
            () => NativeKeyboard.Show("", 0, 0, new KeyboardSettings { CustomRules = rules }),
            Wait(0.5),
            Type("a\"b\\c\t d"),
            SimulatedPhone.NKBSimulatorReturn);
        Expect(
            "0.300 Shown",
            "0.300 HeightChanged 873",
            "0.500 TextChanged \"A\" 1 1",
            "0.500 TextChanged \"A\" 1 1",
            "0.500 TextChanged \"AB\" 2 2",
            "0.500 TextChanged \"AB\" 2 2",
            "0.500 TextChanged \"ABC\" 3 3",
            "0.500 TextChanged \"ABC\" 3 3",
            "0.500 TextChanged \"ABC_\" 4 4",
            "0.500 TextChanged \"ABC_D\" 5 5",
            "0.500 Done");
    }

    // Positions count UTF-16 units both ways: a surrogate pair is two.
    static void TextBeyondAscii()
    {
        Play(
            () => NativeKeyboard.Show("caf\u00e9 \U0001F600", 7, 7, new KeyboardSettings { EmojisAllowed = true }),
            Wait(0.5),
            Type("\U0001D11E"),
            Type("\u00fc"),
            () => SimulatedPhone.NKBSimulatorSelect(5, 7),
            SimulatedPhone.NKBSimulatorDelete,
            () => NativeKeyboard.UpdateText("na\u00efve \U0001F389", 8, 8),
            Wait(0.2),
            Type("!"));
        Expect(
            "0.300 Shown",
            "0.300 HeightChanged 873",
            "0.500 TextChanged \"caf\\u00e9 \\ud83d\\ude00\\ud834\\udd1e\" 9 9",
            "0.500 TextChanged \"caf\\u00e9 \\ud83d\\ude00\\ud834\\udd1e\\u00fc\" 10 10",
            "0.500 TextChanged \"caf\\u00e9 \\ud834\\udd1e\\u00fc\" 5 5",
            "0.500 SpecialKeyPressed Delete",
            "0.700 TextChanged \"na\\u00efve \\ud83c\\udf89!\" 9 9");
    }

    // Marked letters are reported as they are, their range right before each report; the commit
    // and the removal of the marked letters end the composition (-1, -1). A letter outside the
    // basic plane takes two units of the range.
    static void Composition()
    {
        Play(
            () => NativeKeyboard.Show("", 0, 0, null),
            Wait(0.5),
            Type("a"),
            () => SimulatedPhone.Compose("k"),
            () => SimulatedPhone.Compose("\u304b"),
            SimulatedPhone.NKBSimulatorCommit,
            () => SimulatedPhone.Compose("\U00020BB7"),
            () => SimulatedPhone.Compose(""));
        Expect(
            "0.300 Shown",
            "0.300 HeightChanged 873",
            "0.500 TextChanged \"a\" 1 1",
            "0.500 CompositionChanged 1 2",
            "0.500 TextChanged \"ak\" 2 2",
            "0.500 CompositionChanged 1 2",
            "0.500 TextChanged \"a\\u304b\" 2 2",
            "0.500 CompositionChanged -1 -1",
            "0.500 TextChanged \"a\\u304b\" 2 2",
            "0.500 CompositionChanged 2 4",
            "0.500 TextChanged \"a\\u304b\\ud842\\udfb7\" 4 4",
            "0.500 CompositionChanged -1 -1",
            "0.500 TextChanged \"a\\u304b\" 2 2");
    }

    static void CancelThenRestore()
    {
        Play(
            () => NativeKeyboard.Show("", 0, 0, null),
            Wait(1),
            SimulatedPhone.NKBSimulatorDismiss,
            Wait(0.5),
            NativeKeyboard.Restore,
            Wait(0.5));
        Expect(
            "0.300 Shown",
            "0.300 HeightChanged 873",
            "1.000 Cancelled",
            "1.300 HeightChanged 0",
            "1.700 Shown",
            "1.900 HeightChanged 873");
    }

    // Polling reports changes at its checks, every 3 s from the start; once disabled it makes one
    // last check (at 9 s) and then none.
    static void HardwareKeyboard()
    {
        Play(
            NativeKeyboard.EnableHardwareKeyboardUpdates,
            Wait(1),
            () => SimulatedPhone.NKBSimulatorHardwareKeyboard(1),
            Wait(3),
            () => SimulatedPhone.NKBSimulatorHardwareKeyboard(0),
            Wait(3),
            NativeKeyboard.DisableHardwareKeyboardUpdates,
            Wait(3),
            () => SimulatedPhone.NKBSimulatorHardwareKeyboard(1),
            Wait(4));
        Expect(
            "3.000 HardwareKeyboardChanged true",
            "6.000 HardwareKeyboardChanged false");
    }

    static void ThrowingHandler()
    {
        TextChangedHandler thrower = (text, start, end) => { throw new InvalidOperationException("boom " + text); };
        // Before the recorder, so that the recorder's handler comes after the one that throws.
        Recorder.Detach();
        NativeKeyboard.TextChanged += thrower;
        Recorder.Attach();
        try
        {
            Play(
                () => NativeKeyboard.Show("", 0, 0, null),
                Wait(0.5),
                Type("ab"));
        }
        finally
        {
            NativeKeyboard.TextChanged -= thrower;
        }
        Expect(
            "0.300 Shown",
            "0.300 HeightChanged 873",
            "0.500 CallbackFailed boom a",
            "0.500 TextChanged \"a\" 1 1",
            "0.500 CallbackFailed boom ab",
            "0.500 TextChanged \"ab\" 2 2");
    }

    static void AbiVersionCheck()
    {
        int version = NativeKeyboardImports.AbiVersion;
        Check(NativeKeyboardImports.NKBAbiVersion() == version, "libnkb's version is the binding's");
        var cases = new[]
        {
            new KeyValuePair<int, bool>(version, true),
            new KeyValuePair<int, bool>(version + 1, true),
            new KeyValuePair<int, bool>(version - 1, false),
            new KeyValuePair<int, bool>(0, false),
            new KeyValuePair<int, bool>(int.MinValue, false),
        };
        foreach (var check in cases)
        {
            bool accepted = true;
            try
            {
                NativeKeyboard.CheckAbiVersion(check.Key);
            }
            catch (NotSupportedException e)
            {
                accepted = false;
                Check(e.Message.Contains("version " + check.Key), "the message names the version: " + e.Message);
            }
            Check(accepted == check.Value, "version " + check.Key + (check.Value ? " accepted" : " refused"));
        }
    }

    // Mono's JIT calls a static method through a collected delegate all the same, so the forced
    // collections of the sessions cannot tell whether the delegates are kept, nor can they tell a
    // callback that an ahead-of-time compiler would refuse. These are checked here: one delegate
    // per callback of NKBInitialize, each in a static read-only field, each on a static method
    // marked with the delegate type.
    static void CallbacksFitForAheadOfTimeCompilers()
    {
        var kept = new List<FieldInfo>();
        foreach (FieldInfo field in typeof(NativeCallbacks).GetFields(BindingFlags.Static | BindingFlags.NonPublic))
        {
            // Not the compiler's own caches of method-group conversions: other compilers have none.
            if (field.FieldType.DeclaringType == typeof(NativeKeyboardImports) &&
                !field.IsDefined(typeof(CompilerGeneratedAttribute), false))
            {
                kept.Add(field);
            }
        }
        int callbacks = typeof(NativeKeyboardImports).GetMethod("NKBInitialize").GetParameters().Length +
            typeof(NativeKeyboardImports).GetMethod("NKBSetCompositionCallback").GetParameters().Length +
            typeof(NativeKeyboardImports).GetMethod("NKBSetFieldTappedCallback").GetParameters().Length +
            typeof(NativeKeyboardImports).GetMethod("NKBSetFieldCallbacks").GetParameters().Length;
        Check(kept.Count == callbacks, kept.Count + " delegates kept for " + callbacks + " callbacks");
        foreach (FieldInfo field in kept)
        {
            var callback = (Delegate)field.GetValue(null);
            Check(field.IsInitOnly && callback != null, field.Name + " holds its delegate for good");
            Check(callback.Method.IsStatic, field.Name + " calls a static method");
            var marks = callback.Method.GetCustomAttributes(typeof(AOT.MonoPInvokeCallbackAttribute), false);
            Check(marks.Length == 1 && ((AOT.MonoPInvokeCallbackAttribute)marks[0]).DelegateType == field.FieldType,
                callback.Method.Name + " is marked with " + field.FieldType.Name);
        }
    }

    // Bytes that are not UTF-8, and a phone acted on from inside one of its own callbacks.
    static void SimulatorRefusals()
    {
        OnDone(() => SimulatedPhone.Type("x"), () => Play(
            () => Check(SimulatedPhone.NKBSimulatorStart() == 0, "a second phone is refused"),
            () => NativeKeyboard.Show("", 0, 0, null),
            Wait(0.5),
            () => SimulatedPhone.NKBSimulatorType(new byte[] { 0x61, 0xff, 0 }),
            Type("a"),
            SimulatedPhone.NKBSimulatorReturn));
        Expect(
            "0.300 Shown",
            "0.300 HeightChanged 873",
            "0.500 TextChanged \"a\" 1 1",
            "0.500 Done");
    }

    // The exception that the call throws, or null.
    static Exception Thrown(Action call)
    {
        try
        {
            call();
            return null;
        }
        catch (Exception e)
        {
            return e;
        }
    }

    static Exception ThrownOnWorker(Action call)
    {
        Exception thrown = null;
        var worker = new Thread(() => thrown = Thrown(call));
        worker.Start();
        worker.Join();
        return thrown;
    }

    static void ExpectRefusal<T>(Exception thrown, string what, params string[] fragments) where T : Exception
    {
        Check(thrown is T, what + ": " + typeof(T).Name + " expected, got " + (thrown == null ? "none" : thrown.ToString()));
        foreach (string fragment in fragments)
        {
            Check(thrown.Message.Contains(fragment), what + ": the message names " + fragment + ": " + thrown.Message);
        }
    }

    static KeyValuePair<string, Action> Call(string name, Action call)
    {
        return new KeyValuePair<string, Action>(name, call);
    }

    static void State()
    {
        Recorder.Write("IsVisible " + NativeKeyboard.IsVisible + " KeyboardHeight " + NativeKeyboard.KeyboardHeight);
    }

    // Before Initialize every call but Initialize is refused; on a worker thread the main
    // thread's calls are refused and the requests go through.
    static void CallsOutOfPlace()
    {
        ExpectRefusal<InvalidOperationException>(Thrown(NativeKeyboard.Initialize), "a second Initialize", "Shutdown()");
        var mainThreadCalls = new[]
        {
            Call("Shutdown", NativeKeyboard.Shutdown),
            Call("EnableUpdates", NativeKeyboard.EnableUpdates),
            Call("DisableUpdates", NativeKeyboard.DisableUpdates),
            Call("EnableHardwareKeyboardUpdates", NativeKeyboard.EnableHardwareKeyboardUpdates),
            Call("DisableHardwareKeyboardUpdates", NativeKeyboard.DisableHardwareKeyboardUpdates),
        };
        var requests = new[]
        {
            Call("Show", () => NativeKeyboard.Show("", 0, 0, null)),
            Call("UpdateText", () => NativeKeyboard.UpdateText("", 0, 0)),
            Call("Hide", NativeKeyboard.Hide),
            Call("Restore", NativeKeyboard.Restore),
            Call("RequestTextEditUpdate", NativeKeyboard.RequestTextEditUpdate),
        };
        foreach (var call in mainThreadCalls)
        {
            ExpectRefusal<InvalidOperationException>(ThrownOnWorker(call.Value), call.Key + " on a worker thread",
                "NativeKeyboard." + call.Key, "main thread");
        }
        Check(NativeKeyboard.IsInitialized, "still initialized after the refusals");

        NativeKeyboard.Shutdown();
        Check(Thrown(NativeKeyboard.Shutdown) == null, "a second Shutdown does nothing");
        foreach (var call in requests)
        {
            ExpectRefusal<InvalidOperationException>(Thrown(call.Value), call.Key + " before Initialize",
                "NativeKeyboard." + call.Key, "Initialize()");
        }
        foreach (var call in mainThreadCalls)
        {
            if (call.Key != "Shutdown")
            {
                ExpectRefusal<InvalidOperationException>(Thrown(call.Value), call.Key + " before Initialize",
                    "NativeKeyboard." + call.Key, "Initialize()");
            }
        }
        ExpectRefusal<InvalidOperationException>(ThrownOnWorker(NativeKeyboard.Initialize), "Initialize on a worker thread",
            "NativeKeyboard.Initialize", "main thread");
        Check(!NativeKeyboard.IsInitialized, "not initialized by the refused calls");

        // The requests from a worker thread: the restore's focus comes 0.1 s after the call, and the
        // keyboard is up 0.3 s after the focus, as for a show.
        NativeKeyboard.Initialize();
        Recorder.Attach();
        Play(
            () => Check(ThrownOnWorker(requests[0].Value) == null, "Show is taken on a worker thread"),
            Wait(0.5),
            () => Check(ThrownOnWorker(() => NativeKeyboard.UpdateText("w", 1, 1)) == null, "UpdateText is taken on a worker thread"),
            Wait(0.1),
            Type("v"),
            () => Check(ThrownOnWorker(requests[2].Value) == null, "Hide is taken on a worker thread"),
            Wait(0.5),
            () => Check(ThrownOnWorker(requests[3].Value) == null, "Restore is taken on a worker thread"),
            Wait(0.5),
            () => Check(ThrownOnWorker(requests[4].Value) == null, "RequestTextEditUpdate is taken on a worker thread"));
        // Shutdown and Initialize keep the one update loop (a tick every 0.1 s from 0): the push is
        // applied at 0.6, and the "v" typed after that tick is reported at once, before the hide's
        // tick (0.7) takes the keyboard away.
        Expect(
            "0.300 Shown",
            "0.300 HeightChanged 873",
            "0.600 TextChanged \"wv\" 2 2",
            "1.000 Hidden",
            "1.000 HeightChanged 0",
            "1.500 Shown",
            "1.500 HeightChanged 873");
    }

    // Shown and Hidden or Cancelled decide whether the keyboard is up; the height is the last one
    // reported. A dismissal ends the visibility at once; its height goes when the keyboard has.
    static void VisibilityAndHeight()
    {
        Play(
            State,
            () => NativeKeyboard.Show("", 0, 0, null),
            Wait(1),
            State,
            SimulatedPhone.NKBSimulatorDismiss,
            State,
            Wait(0.5),
            State,
            NativeKeyboard.Restore,
            Wait(0.5),
            State,
            NativeKeyboard.Hide,
            Wait(0.5),
            State);
        Expect(
            "0.000 IsVisible False KeyboardHeight 0",
            "0.300 Shown",
            "0.300 HeightChanged 873",
            "1.000 IsVisible True KeyboardHeight 873",
            "1.000 Cancelled",
            "1.000 IsVisible False KeyboardHeight 873",
            "1.300 HeightChanged 0",
            "1.500 IsVisible False KeyboardHeight 0",
            "1.700 Shown",
            "1.900 HeightChanged 873",
            "2.000 IsVisible True KeyboardHeight 873",
            "2.400 Hidden",
            "2.400 HeightChanged 0",
            "2.500 IsVisible False KeyboardHeight 0");
    }

    // After Shutdown nothing is raised, also to handlers that subscribe again, and the text the
    // input still reports is freed; the keyboard's input loses the focus, so after a new
    // Initialize typing reaches nothing until the game shows a field again.
    static void ShutdownEndsTheSession()
    {
        Play(
            () => NativeKeyboard.Show("", 0, 0, null),
            Wait(0.5),
            Type("ab"),
            NativeKeyboard.Shutdown,
            () => Check(!NativeKeyboard.IsInitialized && !NativeKeyboard.IsVisible && NativeKeyboard.KeyboardHeight == 0,
                "after Shutdown: not initialized, no keyboard"),
            Type("c"),
            Wait(1),
            Recorder.Attach,
            Type("d"),
            NativeKeyboard.Initialize,
            Type("e"),
            () => NativeKeyboard.Show("x", 1, 1, null),
            Wait(0.5),
            Type("y"));
        Expect(
            "0.300 Shown",
            "0.300 HeightChanged 873",
            "0.500 TextChanged \"a\" 1 1",
            "0.500 TextChanged \"ab\" 2 2",
            // The show is applied by the update at 1.5; the keyboard, 0.25 s on its way, is seen
            // with its height by the update at 1.8.
            "1.800 Shown",
            "1.800 HeightChanged 873",
            "2.000 TextChanged \"xy\" 2 2");
    }

    // Shutdown inside a handler: the handlers of that event after it are not called (no event is
    // raised after Shutdown), nor is anything after it.
    static void ShutdownInsideAHandler()
    {
        var calls = new List<string>();
        Recorder.Detach();
        Play(
            () => NativeKeyboard.Show("", 0, 0, null),
            Wait(0.5),
            () =>
            {
                NativeKeyboard.TextChanged += (text, start, end) => calls.Add("first " + text);
                NativeKeyboard.TextChanged += (text, start, end) =>
                {
                    calls.Add("second " + text);
                    NativeKeyboard.Shutdown();
                };
                NativeKeyboard.TextChanged += (text, start, end) => calls.Add("third " + text);
                NativeKeyboard.Hidden += () => calls.Add("Hidden");
                NativeKeyboard.HeightChanged += pixels => calls.Add("HeightChanged " + pixels);
            },
            Type("ab"),
            Wait(1));
        string got = string.Join(", ", calls.ToArray());
        Check(got == "first a, second a", "handlers called: " + got);
    }

    // RequestTextEditUpdate on a hidden keyboard: the input has the focus from 0.1 s after the
    // request for 3.5 s and the game sees the edits, but neither Shown nor the keyboard's height:
    // a keyboard that comes up while the bridge holds it down is not reported.
    static void FocusHold()
    {
        Play(
            () => NativeKeyboard.Show("", 0, 0, null),
            Wait(0.5),
            NativeKeyboard.Hide,
            Wait(1),
            NativeKeyboard.RequestTextEditUpdate,
            Wait(0.5),
            Type("z"),
            State,
            Wait(4));
        Expect(
            "0.300 Shown",
            "0.300 HeightChanged 873",
            "0.900 Hidden",
            "0.900 HeightChanged 0",
            "2.000 TextChanged \"z\" 1 1",
            "2.000 IsVisible False KeyboardHeight 0");
    }

    static void TextsRefused()
    {
        var badSelections = new[]
        {
            new { Start = -1, End = 0, Parameter = "selectionStart" },
            new { Start = 5, End = 5, Parameter = "selectionStart" },
            new { Start = 3, End = 2, Parameter = "selectionEnd" },
            new { Start = 0, End = 5, Parameter = "selectionEnd" },
            new { Start = int.MinValue, End = int.MaxValue, Parameter = "selectionStart" },
        };
        Play(
            () => NativeKeyboard.Show("abcd", 4, 4, null),
            Wait(0.5),
            () =>
            {
                ExpectRefusal<ArgumentException>(Thrown(() => NativeKeyboard.Show("ab\0cd", 0, 0, null)),
                    "Show with a NUL", "U+0000", "index 2");
                ExpectRefusal<ArgumentException>(Thrown(() => NativeKeyboard.UpdateText("\0", 0, 0)),
                    "UpdateText with a NUL", "U+0000", "index 0");
                foreach (var selection in badSelections)
                {
                    string what = "selection " + selection.Start + ", " + selection.End;
                    Exception shown = Thrown(() => NativeKeyboard.Show("abcd", selection.Start, selection.End, null));
                    Exception pushed = Thrown(() => NativeKeyboard.UpdateText("abcd", selection.Start, selection.End));
                    ExpectRefusal<ArgumentOutOfRangeException>(shown, "Show, " + what, "chars");
                    ExpectRefusal<ArgumentOutOfRangeException>(pushed, "UpdateText, " + what, "chars");
                    Check(((ArgumentException)shown).ParamName == selection.Parameter, what + " names " + selection.Parameter);
                }
            },
            Type("X"));
        Expect(
            "0.300 Shown",
            "0.300 HeightChanged 873",
            "0.500 TextChanged \"abcdX\" 5 5");
    }

    static CharacterRules Rule(CharacterAction action, int value, params CharacterCondition[] conditions)
    {
        return new CharacterRules().Add(new CharacterRule(action, value, conditions));
    }

    // Each refusal names the setting and its value; the field shown before goes on. Rules judge
    // characters by code point, so a rule on U+10000 to U+10FFFF takes every character beyond
    // U+FFFF, both its units.
    // A log-in game that files every report by its field: the PIN (field 1), and on its Done the
    // password (field 2), shown at once. The player types on before the update switches fields:
    // those keys are the PIN's and say so, and the password gets only its own. Each InField
    // event follows its plain counterpart. A declared field's Show names it by its id, whatever
    // its settings say.
    static void ReportsNameTheirField()
    {
        var texts = new Dictionary<int, string>();
        var password = new KeyboardSettings { FieldId = 2, Autofill = AutofillType.Password, Secure = true };
        FieldTextChangedHandler onText = (field, text, start, end) =>
        {
            texts[field] = text;
            Recorder.Write("TextChangedInField " + field + " " + Recorder.Quote(text) + " " + start + " " + end);
        };
        Action<int> onDone = field =>
        {
            Recorder.Write("DoneInField " + field);
            if (field == 1)
            {
                NativeKeyboard.Show("", 0, 0, password);
            }
        };
        Action<int> onCancelled = field => Recorder.Write("CancelledInField " + field);
        Action<int, SpecialKey> onKey = (field, key) => Recorder.Write("SpecialKeyPressedInField " + field + " " + key);
        FieldCompositionChangedHandler onComposition = (field, start, end) =>
            Recorder.Write("CompositionChangedInField " + field + " " + start + " " + end);
        NativeKeyboard.TextChangedInField += onText;
        NativeKeyboard.DoneInField += onDone;
        NativeKeyboard.CancelledInField += onCancelled;
        NativeKeyboard.SpecialKeyPressedInField += onKey;
        NativeKeyboard.CompositionChangedInField += onComposition;
        var declared = new FieldDeclaration(5, 0, 0, 10, 10, "Nickname", new KeyboardSettings { FieldId = 9 });
        Play(
            () => NativeKeyboard.Show("", 0, 0, new KeyboardSettings { FieldId = 1, Validation = CharacterValidation.Integer }),
            Wait(0.35),
            Type("12"),
            SimulatedPhone.NKBSimulatorReturn,
            Type("3"),
            Wait(0.03),
            Type("4"),
            Wait(0.67),
            Type("pw"),
            SimulatedPhone.NKBSimulatorDelete,
            () => NativeKeyboard.Show(declared, "", 0, 0),
            Wait(1),
            () => SimulatedPhone.Compose("k"),
            () => NativeKeyboard.Show("", 0, 0, null),
            Wait(1),
            SimulatedPhone.NKBSimulatorDismiss,
            Wait(0.5));
        Expect(
            "0.300 Shown",
            "0.300 HeightChanged 873",
            "0.350 TextChanged \"1\" 1 1",
            "0.350 TextChangedInField 1 \"1\" 1 1",
            "0.350 TextChanged \"12\" 2 2",
            "0.350 TextChangedInField 1 \"12\" 2 2",
            "0.350 Done",
            "0.350 DoneInField 1",
            "0.350 TextChanged \"123\" 3 3",
            "0.350 TextChangedInField 1 \"123\" 3 3",
            "0.380 TextChanged \"1234\" 4 4",
            "0.380 TextChangedInField 1 \"1234\" 4 4",
            "1.000 Shown",
            "1.050 TextChanged \"p\" 1 1",
            "1.050 TextChangedInField 2 \"p\" 1 1",
            "1.050 TextChanged \"pw\" 2 2",
            "1.050 TextChangedInField 2 \"pw\" 2 2",
            "1.050 TextChanged \"p\" 1 1",
            "1.050 TextChangedInField 2 \"p\" 1 1",
            "1.050 SpecialKeyPressed Delete",
            "1.050 SpecialKeyPressedInField 2 Delete",
            "1.700 Shown",
            "2.050 CompositionChanged 0 1",
            "2.050 CompositionChangedInField 5 0 1",
            "2.050 TextChanged \"k\" 1 1",
            "2.050 TextChangedInField 5 \"k\" 1 1",
            "2.100 CompositionChanged -1 -1",
            "2.100 CompositionChangedInField 5 -1 -1",
            "2.100 TextChanged \"k\" 1 1",
            "2.100 TextChangedInField 5 \"k\" 1 1",
            "2.200 Shown",
            "3.050 Cancelled",
            "3.050 CancelledInField -1",
            "3.300 HeightChanged 0");
        Check(texts[1] == "1234" && texts[2] == "p" && texts[5] == "k", "each field holds its own text");
    }

    static void SettingsRefused()
    {
        var letter = new CharacterCondition(ConditionOperator.CharacterEqual, 'a');
        var refused = new[]
        {
            new { Settings = new KeyboardSettings { KeyboardType = (KeyboardType)7 }, Says = "KeyboardType is 7" },
            new { Settings = new KeyboardSettings { ReturnKey = (ReturnKey)(-1) }, Says = "ReturnKey is -1" },
            new { Settings = new KeyboardSettings { CharacterLimit = -1 }, Says = "CharacterLimit is -1" },
            new { Settings = new KeyboardSettings { FieldId = -1 }, Says = "FieldId is -1" },
            new { Settings = new KeyboardSettings { CustomRules = Rule(CharacterAction.Replace, -1, letter) },
                Says = "is -1, which no character has" },
            new { Settings = new KeyboardSettings { CustomRules = Rule(CharacterAction.Replace, 0x110000, letter) },
                Says = "is 1114112, which no character has" },
            new { Settings = new KeyboardSettings { CustomRules = Rule(CharacterAction.Replace, 0xDC00, letter) },
                Says = "0xDC00, a surrogate" },
            new { Settings = new KeyboardSettings { CustomRules = new CharacterRules
                    { OtherCharacterAction = CharacterAction.Replace, OtherCharacterActionValue = 0xD800 } },
                Says = "CustomRules.OtherCharacterAction (Replace) is 0xD800, a surrogate" },
            new { Settings = new KeyboardSettings { CustomRules = Rule((CharacterAction)5, 0, letter) },
                Says = "CustomRules.Rules[0].Action is 5" },
            new { Settings = new KeyboardSettings { CustomRules = Rule(CharacterAction.Block, 0,
                    new CharacterCondition(ConditionOperator.CharacterEqual, 0x110000)) },
                Says = "CustomRules.Rules[0].Conditions[0].Value1 is 1114112, which no character has" },
            new { Settings = new KeyboardSettings { CustomRules = Rule(CharacterAction.Block, 0, letter,
                    new CharacterCondition(ConditionOperator.CharacterRangeInclusive, 'a', -1)) },
                Says = "Conditions[1].Value2 is -1, which no character has" },
            new { Settings = new KeyboardSettings { CustomRules = Rule(CharacterAction.Block, 0,
                    new CharacterCondition(ConditionOperator.PositionGreater, -1)) },
                Says = "Value1 is -1, which no position is" },
            new { Settings = new KeyboardSettings { CustomRules = Rule(CharacterAction.Block, 0,
                    new CharacterCondition(ConditionOperator.OccurrencesLess, 0, -2)) },
                Says = "Value2 is -2, which no count of occurrences is" },
            new { Settings = new KeyboardSettings { CustomRules = Rule(CharacterAction.Block, 0,
                    new CharacterCondition((ConditionOperator)20)) },
                Says = "Conditions[0].Operator is 20" },
            new { Settings = new KeyboardSettings { CustomRules = Rule(CharacterAction.Block, 0, CharacterCondition.InString("")) },
                Says = "has no characters" },
            new { Settings = new KeyboardSettings { CustomRules = Rule(CharacterAction.Block, 0, CharacterCondition.InString(null)) },
                Says = "has no characters" },
            new { Settings = new KeyboardSettings { CustomRules = Rule(CharacterAction.Block, 0) },
                Says = "CustomRules.Rules[0] has no conditions" },
            new { Settings = new KeyboardSettings { CustomRules = new CharacterRules().Add(null) },
                Says = "CustomRules.Rules[0] is null" },
            new { Settings = new KeyboardSettings { CustomRules = new CharacterRules().Add(
                    new CharacterRule(CharacterAction.Block, 0, letter, null)) },
                Says = "CustomRules.Rules[0].Conditions[1] is null" },
        };
        var accepted = new[]
        {
            Rule(CharacterAction.Replace, 0, letter),
            Rule(CharacterAction.Replace, '\u00e9', letter),
            Rule(CharacterAction.Replace, 0xFFFF, letter),
            Rule(CharacterAction.Replace, 0xE000, letter),
            Rule(CharacterAction.Replace, 0x1F600, letter),
            Rule(CharacterAction.Block, 0, new CharacterCondition(ConditionOperator.CharacterEqual, 0x1F600)),
            Rule(CharacterAction.Block, -5, letter),
            Rule(CharacterAction.Allow, 0, new CharacterCondition(ConditionOperator.CharacterRangeInclusive, 0, 0xFFFF)),
            Rule(CharacterAction.Allow, 0, new CharacterCondition(ConditionOperator.OccurrencesLess, -7, 3)),
        };
        var beyondTheBasicPlane = Rule(CharacterAction.Block, 0,
            new CharacterCondition(ConditionOperator.CharacterRangeInclusive, 0x10000, 0x10FFFF));
        Play(
            () => NativeKeyboard.Show("", 0, 0, new KeyboardSettings { EmojisAllowed = true, CustomRules = beyondTheBasicPlane }),
            Wait(0.5),
            () =>
            {
                foreach (var settings in refused)
                {
                    Exception thrown = Thrown(() => NativeKeyboard.Show("", 0, 0, settings.Settings));
                    ExpectRefusal<ArgumentException>(thrown, settings.Says, settings.Says);
                    Check(((ArgumentException)thrown).ParamName == "settings", settings.Says + ": names settings");
                }
                foreach (var rules in accepted)
                {
                    Check(Thrown(() => new KeyboardSettings { CustomRules = rules }.ToJson()) == null,
                        "accepted: " + rules.ToJson());
                }
            },
            Type("a\U0001F600b"));
        Expect(
            "0.300 Shown",
            "0.300 HeightChanged 873",
            "0.500 TextChanged \"a\" 1 1",
            "0.500 TextChanged \"a\" 1 1",
            "0.500 TextChanged \"ab\" 2 2");
    }

    // Handlers run in the order they subscribed; removing one removes its last subscription, and
    // a combined delegate goes as a whole. A handler that unsubscribes during an event does not
    // keep the others from it.
    static void HandlerLists()
    {
        var calls = new List<string>();
        Action<string> note = name => calls.Add(name + " " + SimulatedPhone.NKBSimulatorTime().ToString("0.0", CultureInfo.InvariantCulture));
        TextChangedHandler a = (text, start, end) => note("a");
        TextChangedHandler b = (text, start, end) => note("b");
        TextChangedHandler c = (text, start, end) => note("c");
        TextChangedHandler d = (text, start, end) => note("d");
        TextChangedHandler once = null;
        once = (text, start, end) => { note("once"); NativeKeyboard.TextChanged -= once; };
        Recorder.Detach();
        Play(
            () => NativeKeyboard.Show("", 0, 0, null),
            Wait(0.5),
            () =>
            {
                NativeKeyboard.TextChanged += a;
                NativeKeyboard.TextChanged += b;
                NativeKeyboard.TextChanged += a;
                NativeKeyboard.TextChanged -= a;
                NativeKeyboard.TextChanged += c + d;
                NativeKeyboard.TextChanged += once;
                NativeKeyboard.TextChanged += c;
            },
            Type("1"),
            () =>
            {
                NativeKeyboard.TextChanged -= c + d;
                NativeKeyboard.TextChanged -= a;
            },
            Wait(0.1),
            Type("2"));
        string got = string.Join(", ", calls.ToArray());
        Check(got == "a 0.5, b 0.5, c 0.5, d 0.5, once 0.5, c 0.5, b 0.6, c 0.6", "handlers called: " + got);
    }

    // What a string of that length takes on the heap; the empty text is string.Empty.
    static long StringBytes(int length)
    {
        if (length == 0)
        {
            return 0;
        }
        long before = GC.GetAllocatedBytesForCurrentThread();
        string text = new string('a', length);
        long after = GC.GetAllocatedBytesForCurrentThread();
        GC.KeepAlive(text);
        return after - before;
    }

    // The user's keys with every event listened to, counted by handlers that allocate nothing:
    // the thread allocates the texts' strings and not a byte more. With nobody listening it
    // allocates nothing at all.
    static void NoAllocationPerEvent()
    {
        Recorder.Detach();
        var lengths = new int[4096];
        int texts = 0;
        int others = 0;
        TextChangedHandler onText = (text, start, end) => lengths[texts++] = text.Length;
        Action onEvent = () => others++;
        Action<SpecialKey> onKey = key => others++;
        Action<int> onHeight = pixels => others++;
        CompositionChangedHandler onComposition = (start, end) => others++;
        byte[] letter = NativeKeyboardImports.Utf8("\u00e9");
        byte[] marked = NativeKeyboardImports.Utf8("k");
        Action session = () =>
        {
            for (int round = 0; round < 50; round++)
            {
                SimulatedPhone.NKBSimulatorType(letter);
                SimulatedPhone.NKBSimulatorType(letter);
                SimulatedPhone.NKBSimulatorDelete();
                SimulatedPhone.NKBSimulatorCompose(marked);
                SimulatedPhone.NKBSimulatorCommit();
            }
            SimulatedPhone.NKBSimulatorDismiss();
            SimulatedPhone.NKBSimulatorWait(0.5);
            NativeKeyboard.Restore();
            // A dismissal counts 0.5 s after the keyboard came back.
            SimulatedPhone.NKBSimulatorWait(1);
        };
        Action subscribe = () =>
        {
            NativeKeyboard.TextChanged += onText;
            NativeKeyboard.Shown += onEvent;
            NativeKeyboard.Cancelled += onEvent;
            NativeKeyboard.SpecialKeyPressed += onKey;
            NativeKeyboard.HeightChanged += onHeight;
            NativeKeyboard.CompositionChanged += onComposition;
        };
        NativeKeyboard.Show("", 0, 0, null);
        SimulatedPhone.NKBSimulatorWait(1);
        subscribe();
        session();
        texts = 0;
        others = 0;

        long before = GC.GetAllocatedBytesForCurrentThread();
        session();
        long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        int textEvents = texts;
        long strings = 0;
        for (int index = 0; index < textEvents; index++)
        {
            strings += StringBytes(lengths[index]);
        }
        Check(textEvents == 250 && others == 154, textEvents + " texts and " + others + " other events");
        Check(allocated == strings, (allocated - strings) + " bytes beyond the texts' strings for " +
            (textEvents + others) + " events");

        NativeKeyboard.Shutdown();
        NativeKeyboard.Initialize();
        NativeKeyboard.Show("", 0, 0, null);
        SimulatedPhone.NKBSimulatorWait(1);
        before = GC.GetAllocatedBytesForCurrentThread();
        session();
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        Check(allocated == 0, allocated + " bytes for events nobody listens to");
    }

    // A game that shows its field again and again with one settings object: once the first show
    // has written them, shows allocate nothing, however many rules the settings hold. A change
    // anywhere in them, deep in a rule or through the rule list, reaches the bridge with the next
    // show, and one that makes them invalid is refused there.
    static void SettingsWrittenOnce()
    {
        Recorder.Detach();
        var rules = new CharacterRules();
        for (char digit = '0'; digit <= '9'; digit++)
        {
            rules.Add(new CharacterRule(CharacterAction.Block, 0,
                new CharacterCondition(ConditionOperator.CharacterEqual, digit)));
        }
        CharacterCondition inString = CharacterCondition.InString("#");
        rules.Add(new CharacterRule(CharacterAction.Block, 0, inString));
        var settings = new KeyboardSettings { CustomRules = rules };
        string last = null;
        TextChangedHandler onText = (text, start, end) => last = text;
        NativeKeyboard.TextChanged += onText;
        NativeKeyboard.Show("", 0, 0, settings);
        NativeKeyboard.Show("ab", 2, 2, settings);
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int round = 0; round < 50; round++)
        {
            NativeKeyboard.Show("ab", 2, 2, settings);
        }
        long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        Check(allocated == 0, allocated + " bytes for 50 shows with the same settings");
        SimulatedPhone.NKBSimulatorWait(1);

        var changes = new[]
        {
            new { What = "unchanged", Change = (Action)(() => { }), Typed = "0#a", Field = "a" },
            new { What = "a condition's value", Change = (Action)(() => rules.Rules[0].Conditions[0].Value1 = 'x'),
                  Typed = "0x", Field = "0" },
            new { What = "a rule added through the list", Change = (Action)(() => rules.Rules.Add(
                      new CharacterRule(CharacterAction.Replace, '_', new CharacterCondition(ConditionOperator.CharacterEqual, ' ')))),
                  Typed = "a b", Field = "a_b" },
            new { What = "a condition's characters", Change = (Action)(() => inString.StringValue = "a"), Typed = "#a", Field = "#" },
            new { What = "a rule's action", Change = (Action)(() => rules.Rules[1].Action = CharacterAction.Allow), Typed = "12", Field = "1" },
            new { What = "the settings' own limit", Change = (Action)(() => settings.CharacterLimit = 2), Typed = "bcd", Field = "bc" },
        };
        foreach (var change in changes)
        {
            change.Change();
            NativeKeyboard.Show("", 0, 0, settings);
            SimulatedPhone.NKBSimulatorWait(0.2);
            SimulatedPhone.Type(change.Typed);
            Check(last == change.Field, change.What + ": \"" + change.Typed + "\" typed leaves " + last);
        }
        NativeKeyboard.TextChanged -= onText;

        rules.Rules[2].Conditions[0].Operator = (ConditionOperator)99;
        ExpectRefusal<ArgumentException>(Thrown(() => NativeKeyboard.Show("", 0, 0, settings)),
            "an operator made invalid after the settings were shown", "CustomRules.Rules[2].Conditions[0].Operator", "99");
        NativeKeyboard.Hide();
        SimulatedPhone.NKBSimulatorWait(1);
    }

    // A game that hands each text back through UpdateText: after the first, longest push the
    // pushes allocate nothing, whatever their length and script, and the field holds the last.
    static void EchoAllocatesNothing()
    {
        Recorder.Detach();
        string[] texts = { new string('x', 300), "", "abc", "\u00e9t\u00e9 \ud83d\ude00", new string('y', 299) };
        NativeKeyboard.Show("", 0, 0, null);
        SimulatedPhone.NKBSimulatorWait(1);
        NativeKeyboard.UpdateText(texts[0], 0, 0);
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int round = 0; round < 20; round++)
        {
            foreach (string text in texts)
            {
                NativeKeyboard.UpdateText(text, text.Length, text.Length);
            }
        }
        long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        Check(allocated == 0, allocated + " bytes for 100 pushes");
        string last = null;
        TextChangedHandler onText = (text, start, end) => last = text;
        NativeKeyboard.TextChanged += onText;
        SimulatedPhone.NKBSimulatorWait(1);
        SimulatedPhone.NKBSimulatorType(NativeKeyboardImports.Utf8("z"));
        NativeKeyboard.TextChanged -= onText;
        Check(last == texts[4] + "z", "the field after the pushes and a key: " + last);
        NativeKeyboard.Hide();
        SimulatedPhone.NKBSimulatorWait(1);
    }

    // The fields' declaration as the bridge reads it, refusals that name what to fix, and a
    // session on the simulated phone that declarations leave as it was. The phone never reports a
    // tap (its keyboard comes for any focus), so the tap is raised through the binding's own
    // native entry point, as the web platform calls it: once per handler, without allocating,
    // and never after Shutdown.
    static void DeclaredFields()
    {
        var user = new FieldDeclaration(1, 20, 40.5f, 350, 44, "User name",
            new KeyboardSettings { Autofill = AutofillType.Username, HasNext = true });
        var pin = new FieldDeclaration(-2, 0, 1e6f, 0, 0, "PIN \"\u00e9\"\n", null);
        string json = FieldDeclaration.ListToJson(new[] { user, pin }, "fields");
        string defaults = new KeyboardSettings().ToJson();
        string expected = "[{\"id\":1,\"x\":20,\"y\":40.5,\"width\":350,\"height\":44,\"label\":\"User name\"," +
            "\"configuration\":" + user.Settings.ToJson() + "}," +
            "{\"id\":-2,\"x\":0,\"y\":1000000,\"width\":0,\"height\":0,\"label\":\"PIN \\\"\u00e9\\\"\\u000a\"," +
            "\"configuration\":" + defaults + "}]";
        Check(json == expected, "declaration: " + json);
        Check(FieldDeclaration.ListToJson(null, "fields") == "[]", "null declares no field");

        var refused = new[]
        {
            new { Fields = new[] { user, null }, Says = "fields[1] is null" },
            new { Fields = new[] { user, new FieldDeclaration(1, 0, 0, 1, 1, "again", null) }, Says = "fields[1] repeats the id 1" },
            new { Fields = new[] { new FieldDeclaration(3, float.NaN, 0, 1, 1, "", null) }, Says = "fields[0].X is NaN" },
            new { Fields = new[] { new FieldDeclaration(3, 0, float.PositiveInfinity, 1, 1, "", null) }, Says = "fields[0].Y is Infinity" },
            new { Fields = new[] { new FieldDeclaration(3, 0, 0, -1, 1, "", null) }, Says = "fields[0].Width is -1" },
            new { Fields = new[] { new FieldDeclaration(3, 0, 0, 1, float.NaN, "", null) }, Says = "fields[0].Height is NaN" },
            new { Fields = new[] { new FieldDeclaration(3, 0, 0, 1, 1, "a\0b", null) }, Says = "fields[0].Label holds U+0000 at index 1" },
            new { Fields = new[] { new FieldDeclaration(3, 0, 0, 1, 1, "", new KeyboardSettings { KeyboardType = (KeyboardType)7 }) },
                Says = "KeyboardType is 7" },
            new { Fields = new[] { user, new FieldDeclaration(2, 0, 0, 1, 1, "", new KeyboardSettings { CharacterLimit = -1 }) },
                Says = "fields[1].Settings.CharacterLimit is -1" },
            new { Fields = new[] { new FieldDeclaration(2, 0, 0, 1, 1, "", new KeyboardSettings { CustomRules = Rule((CharacterAction)5, 0,
                    new CharacterCondition(ConditionOperator.CharacterEqual, 'a')) }) },
                Says = "fields[0].Settings.CustomRules.Rules[0].Action is 5" },
        };

        MethodInfo onFieldTapped = typeof(NativeKeyboard).Assembly.GetType("Nkb.NativeCallbacks")
            .GetMethod("OnFieldTapped", BindingFlags.NonPublic | BindingFlags.Static);
        var tap = (Action<int>)Delegate.CreateDelegate(typeof(Action<int>), onFieldTapped);
        int taps = 0;
        Action<int> count = id => taps += id;
        Play(
            () => NativeKeyboard.DeclareFields(new[] { user, pin }),
            () => NativeKeyboard.Show("", 0, 0, user.Settings),
            Wait(0.5),
            Type("ab"),
            () =>
            {
                foreach (var declaration in refused)
                {
                    Exception thrown = Thrown(() => NativeKeyboard.DeclareFields(declaration.Fields));
                    ExpectRefusal<ArgumentException>(thrown, declaration.Says, declaration.Says);
                    Check(((ArgumentException)thrown).ParamName == "fields", declaration.Says + ": names fields");
                }
            },
            () => NativeKeyboard.DeclareFields(null),
            () => NativeKeyboard.DeclareFields(new FieldDeclaration[0]),
            Wait(0.1),
            Type("c"),
            () => tap(7),
            () =>
            {
                Recorder.Detach();
                NativeKeyboard.FieldTapped += count;
                tap(1);
                long before = GC.GetAllocatedBytesForCurrentThread();
                for (int round = 0; round < 100; round++)
                {
                    tap(1);
                }
                long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
                Check(taps == 101 && allocated == 0, taps + " taps counted, " + allocated + " bytes allocated");
                Recorder.Attach();
            },
            NativeKeyboard.Shutdown,
            () => tap(9));
        ExpectRefusal<InvalidOperationException>(Thrown(() => NativeKeyboard.DeclareFields(null)),
            "DeclareFields after Shutdown", "NativeKeyboard.DeclareFields was called while the keyboard is not initialized");
        Check(taps == 101, "no tap raised after Shutdown");
        Expect(
            "0.400 Shown",
            "0.400 HeightChanged 873",
            "0.500 TextChanged \"a\" 1 1",
            "0.500 TextChanged \"ab\" 2 2",
            "0.600 TextChanged \"abc\" 3 3",
            "0.600 FieldTapped 7");
    }
}
