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
        lines.Clear();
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
            "0.500 TextChanged \"12399\" 5 5",
            "0.500 TextChanged \"1239\" 4 4",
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
            typeof(NativeKeyboardImports).GetMethod("NKBSetCompositionCallback").GetParameters().Length;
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
}
