// A log-in form on the simulated phone, written from the README's C# section alone: a user name,
// then a password with a limit, then a PIN with custom rules, played by the simulated player. The
// game files every report under the field it names (KeyboardSettings.FieldId), so a quick
// player's key typed after the game moved on to the next field, before the keyboard did, lands
// where the player typed it.
// Exits with 0 when the game saw what the player typed, 1 otherwise. It times the session with
// System.Diagnostics.Stopwatch, a framework class from System.dll: under full AOT that assembly and
// those it references must be compiled too (the README's recipe).
using System;
using System.Diagnostics;
using System.Runtime.InteropServices;
using System.Text;
using Nkb;

static class Phone
{
    [DllImport("nkb")] public static extern int NKBSimulatorStart();
    [DllImport("nkb")] public static extern void NKBSimulatorStop();
    [DllImport("nkb")] public static extern void NKBSimulatorWait(double seconds);
    [DllImport("nkb")] static extern void NKBSimulatorType(byte[] utf8);
    [DllImport("nkb")] public static extern void NKBSimulatorReturn();
    [DllImport("nkb")] public static extern void NKBSimulatorDelete();
    [DllImport("nkb")] public static extern void NKBSimulatorDismiss();

    public static void Type(string text) { NKBSimulatorType(Encoding.UTF8.GetBytes(text + "\0")); }
}

static class LogInExample
{
    const int User = 0, Password = 1, Pin = 2;
    static readonly string[] texts = { "", "", "" };
    static bool hidden;

    static int Main()
    {
        if (Phone.NKBSimulatorStart() != 1)
        {
            Console.WriteLine("the simulated phone did not start");
            return 1;
        }
        var realTime = Stopwatch.StartNew();
        NativeKeyboard.Initialize();
        NativeKeyboard.TextChangedInField += (field, text, start, end) => texts[field] = text;
        NativeKeyboard.DoneInField += OnDone;
        NativeKeyboard.Hidden += () => hidden = true;
        NativeKeyboard.HeightChanged += pixels => Console.WriteLine("keyboard: " + pixels + " px");
        NativeKeyboard.CallbackFailed += failure => Console.WriteLine("a handler failed: " + failure);

        NativeKeyboard.Show("", 0, 0, new KeyboardSettings { FieldId = User, Autofill = AutofillType.Username, HasNext = true });
        Phone.NKBSimulatorWait(0.5);
        bool upWhenShown = NativeKeyboard.IsVisible && NativeKeyboard.KeyboardHeight > 0;
        Phone.Type("ada");
        Phone.NKBSimulatorReturn();
        // Quick: still the user name's input, so still the user name.
        Phone.Type("x");
        Phone.NKBSimulatorWait(1);
        Phone.Type("s3cret-that-is-far-too-long");
        Phone.NKBSimulatorReturn();
        Phone.NKBSimulatorWait(1);
        Phone.Type("12a34");
        Phone.NKBSimulatorDelete();
        Phone.NKBSimulatorReturn();
        Phone.NKBSimulatorWait(1);

        bool gone = hidden && !NativeKeyboard.IsVisible && NativeKeyboard.KeyboardHeight == 0;
        NativeKeyboard.Shutdown();
        Phone.NKBSimulatorStop();

        // Virtual time: 3.5 s of the phone's clock take a few milliseconds.
        Console.WriteLine("played in {0} ms", realTime.ElapsedMilliseconds);
        Console.WriteLine("user {0}, password of {1} chars, PIN {2}", texts[User], texts[Password].Length, texts[Pin]);
        bool ok = upWhenShown && gone && texts[User] == "adax" && texts[Password] == "s3cret-t" &&
                  texts[Pin] == "#12" && !NativeKeyboard.IsInitialized;
        Console.WriteLine(ok ? "as the player typed" : "NOT as the player typed");
        return ok ? 0 : 1;
    }

    static void OnDone(int field)
    {
        if (field == User)
        {
            NativeKeyboard.Show("", 0, 0, new KeyboardSettings
            {
                FieldId = Password, Autofill = AutofillType.Password, Secure = true, CharacterLimit = 8,
            });
        }
        else if (field == Password)
        {
            // A '#' the game puts first, then digits only, at most three.
            var rules = new CharacterRules { OtherCharacterAction = CharacterAction.Block }
                .Add(new CharacterRule(CharacterAction.Allow, 0,
                    new CharacterCondition(ConditionOperator.CharacterEqual, '#'),
                    new CharacterCondition(ConditionOperator.PositionEqual, 0)))
                .Add(new CharacterRule(CharacterAction.Allow, 0,
                    new CharacterCondition(ConditionOperator.CharacterRangeInclusive, '0', '9'),
                    new CharacterCondition(ConditionOperator.PositionRangeInclusive, 1, 3)));
            NativeKeyboard.Show("#", 1, 1, new KeyboardSettings
            {
                FieldId = Pin, KeyboardType = KeyboardType.NumberPad, CustomRules = rules,
            });
        }
        else
        {
            NativeKeyboard.Hide();
        }
    }
}
