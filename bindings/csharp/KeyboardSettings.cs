// The settings of one text field, as NativeKeyboard.Show sends them to the bridge (a JSON object).
// Every setting has a default that is also the bridge's: a plain single-line field with the
// default keyboard, no validation and no limit.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace Nkb
{
    public enum KeyboardType
    {
        Default = 0,
        AsciiCapable = 1,
        DecimalPad = 2,
        Url = 3,
        NumberPad = 4,
        PhonePad = 5,
        EmailAddress = 6,
    }

    // What the bridge lets into the field after every edit; what each kind keeps, with examples,
    // is in the README's "Validation kinds".
    public enum CharacterValidation
    {
        None = 0,
        Integer = 1,
        Decimal = 2,
        Alphanumeric = 3,
        Name = 4,
        EmailAddress = 5,
        IPAddress = 6,
        Sentence = 7,
        // The rules of KeyboardSettings.CustomRules.
        Custom = 8,
    }

    public enum LineType
    {
        // Return reports Done.
        SingleLine = 0,
        // Several lines; return reports Done.
        MultiLineSubmit = 1,
        // Several lines; return inserts a line feed.
        MultiLineNewline = 2,
    }

    public enum Autocapitalization
    {
        None = 0,
        Characters = 1,
        Words = 2,
        Sentences = 3,
    }

    // The kind of content, for the phone's autofill.
    public enum AutofillType
    {
        None = 0,
        Username = 1,
        Password = 2,
        NewPassword = 3,
        OneTimeCode = 4,
    }

    public enum ReturnKey
    {
        // Done, or Next when HasNext is set; a new line for LineType.MultiLineNewline.
        Default = 0,
        Go = 1,
        Send = 2,
        Search = 3,
    }

    public sealed class KeyboardSettings
    {
        public KeyboardType KeyboardType { get; set; }
        public CharacterValidation Validation { get; set; }
        public LineType LineType { get; set; }
        public Autocapitalization Autocapitalization { get; set; }
        public AutofillType Autofill { get; set; }
        public ReturnKey ReturnKey { get; set; }
        // Autocorrection and the shortcut bar (off for secure and rich-text fields in any case).
        public bool Autocorrection { get; set; }
        // Masked entry.
        public bool Secure { get; set; }
        public bool RichTextEditing { get; set; }
        public bool EmojisAllowed { get; set; }
        // The field has a following one: the default return key reads Next.
        public bool HasNext { get; set; }
        // A maximum for the player's edits in UTF-16 units (chars): an insertion is cut to what
        // fits; the game's own texts keep their length. 0 for no limit.
        public int CharacterLimit { get; set; }
        // The game's id of the field (0 or more): every report made in it carries the id
        // (TextChangedInField, DoneInField, ...). Null: the field has none, and those events give
        // NativeKeyboard.NoField. A declared field's Show takes its declared id (Show with a
        // FieldDeclaration).
        public int? FieldId { get; set; }
        // Rules of the field's own. Setting them makes the field's validation Custom, whatever
        // Validation says, since the rules apply only there.
        public CharacterRules CustomRules { get; set; }

        // The JSON last sent and what it was written from: sent again while nothing in the
        // settings, their rules included, has changed.
        SerialisedSettings serialised;

        // The JSON object the bridge reads. Throws ArgumentException for a setting the bridge
        // cannot act on (see Check).
        public string ToJson()
        {
            return ToJson("settings");
        }

        // Throws ArgumentException, naming the setting, for a value that is not in its enum, a
        // negative CharacterLimit, or custom rules that CharacterRules.Check refuses.
        public void Check()
        {
            Check("settings");
        }

        // `path` goes before each setting's name in the messages ("fields[2].Settings.").
        internal void Check(string parameter, string path)
        {
            Refuse.UnlessDefined(KeyboardType, parameter, path + "KeyboardType");
            Refuse.UnlessDefined(Validation, parameter, path + "Validation");
            Refuse.UnlessDefined(LineType, parameter, path + "LineType");
            Refuse.UnlessDefined(Autocapitalization, parameter, path + "Autocapitalization");
            Refuse.UnlessDefined(Autofill, parameter, path + "Autofill");
            Refuse.UnlessDefined(ReturnKey, parameter, path + "ReturnKey");
            if (CharacterLimit < 0)
            {
                throw Refuse.Because(parameter, "{0}CharacterLimit is {1}: give the longest text in chars, or 0 for no limit.",
                    path, CharacterLimit);
            }
            if (FieldId < 0)
            {
                throw Refuse.Because(parameter, "{0}FieldId is {1}: give 0 or more, or null for a field without an id.",
                    path, FieldId);
            }
            if (CustomRules != null)
            {
                CustomRules.Check(parameter, path + "CustomRules.");
            }
        }

        internal void Check(string parameter)
        {
            Check(parameter, "");
        }

        // The JSON as NUL-terminated UTF-8, written again only when something in the settings has
        // changed since the last call; the caller must not write into it. Throws as ToJson.
        internal byte[] Utf8Json(string parameter)
        {
            SerialisedSettings last = serialised;
            if (last != null && last.Describes(this))
            {
                return last.Utf8;
            }
            // Read before the JSON is written: a change made meanwhile is written by the next call.
            SettingsWalk walk = SettingsWalk.Recording();
            Describe(ref walk);
            byte[] utf8 = NativeKeyboardImports.Utf8(ToJson(parameter));
            serialised = new SerialisedSettings(walk, utf8);
            return utf8;
        }

        // Every value the JSON is written from, in a fixed order.
        internal void Describe(ref SettingsWalk walk)
        {
            walk.Value((int)KeyboardType);
            walk.Value((int)Validation);
            walk.Value((int)LineType);
            walk.Value((int)Autocapitalization);
            walk.Value((int)Autofill);
            walk.Value((int)ReturnKey);
            walk.Flag(Autocorrection);
            walk.Flag(Secure);
            walk.Flag(RichTextEditing);
            walk.Flag(EmojisAllowed);
            walk.Flag(HasNext);
            walk.Value(CharacterLimit);
            walk.Flag(FieldId.HasValue);
            walk.Value(FieldId ?? 0);
            if (CustomRules == null)
            {
                walk.Absent();
            }
            else
            {
                CustomRules.Describe(ref walk);
            }
        }

        internal string ToJson(string parameter)
        {
            return ToJson(parameter, "", FieldId);
        }

        // The JSON with `fieldId` in place of FieldId (a declared field's id).
        internal string ToJson(string parameter, string path, int? fieldId)
        {
            Check(parameter, path);
            var json = new JsonObjectWriter();
            json.Number("keyboardType", (int)KeyboardType);
            json.Number("characterValidation",
                (int)(CustomRules != null ? CharacterValidation.Custom : Validation));
            json.Number("lineType", (int)LineType);
            json.Number("autocapitalizationType", (int)Autocapitalization);
            json.Number("autofillType", (int)Autofill);
            json.Number("returnKeyType", (int)ReturnKey);
            json.Boolean("autocorrection", Autocorrection);
            json.Boolean("secure", Secure);
            json.Boolean("richTextEditing", RichTextEditing);
            json.Boolean("emojisAllowed", EmojisAllowed);
            json.Boolean("hasNext", HasNext);
            json.Number("characterLimit", CharacterLimit);
            if (fieldId.HasValue)
            {
                json.Number("fieldId", fieldId.Value);
            }
            if (CustomRules != null)
            {
                // The rules travel as a JSON text inside a string, not as a nested object.
                json.String("characterValidator", CustomRules.Json());
            }
            return json.Finish();
        }
    }

    public enum CharacterAction
    {
        Allow = 0,
        // The character is removed.
        Block = 1,
        // ASCII letters only.
        ToUpper = 2,
        ToLower = 3,
        // The character becomes the action's value, a character from U+0001 to U+10FFFF that is
        // not a surrogate (0 removes the character).
        Replace = 4,
    }

    // Value1 and Value2 are the operands: a character's code point (0 to 0x10FFFF; a character
    // beyond U+FFFF is judged whole, as one), a position (the UTF-16 index the character takes in
    // the accepted text, 0 or more) or, for the occurrence tests, Value2 alone (a count, 0 or
    // more).
    public enum ConditionOperator
    {
        CharacterEqual = 0,
        CharacterLess = 1,
        CharacterLessOrEqual = 2,
        CharacterGreater = 3,
        CharacterGreaterOrEqual = 4,
        CharacterRangeInclusive = 5,
        CharacterRangeExclusive = 6,
        CharacterInString = 7,
        PositionEqual = 8,
        PositionLess = 9,
        PositionLessOrEqual = 10,
        PositionGreater = 11,
        PositionGreaterOrEqual = 12,
        PositionRangeInclusive = 13,
        PositionRangeExclusive = 14,
        OccurrencesLess = 15,
        OccurrencesLessOrEqual = 16,
        OccurrencesGreater = 17,
        OccurrencesGreaterOrEqual = 18,
        RepeatsPrevious = 19,
    }

    // A field's own character policy: each character (a code point: a surrogate pair is judged
    // whole) goes to the first rule whose conditions all hold (a rule without conditions never
    // matches); characters no rule takes get OtherCharacterAction. The rules in full: the README,
    // "Reference: field configuration".
    public sealed class CharacterRules
    {
        readonly List<CharacterRule> rules = new List<CharacterRule>();

        public IList<CharacterRule> Rules { get { return rules; } }
        public CharacterAction OtherCharacterAction { get; set; }
        public int OtherCharacterActionValue { get; set; }

        // Adds a rule at the end; returns this, so that rules can be chained.
        public CharacterRules Add(CharacterRule rule)
        {
            rules.Add(rule);
            return this;
        }

        // Throws ArgumentException for what no character could meet or the bridge cannot do: a rule or
        // condition that is null, an action or operator outside its enum, a replacement that is
        // not one character of U+0001 to U+10FFFF (nor a surrogate; 0 removes), a character
        // operand outside 0 to 0x10FFFF, a negative position or count, a rule without conditions (it never
        // matches) and an in-string test without characters.
        public void Check()
        {
            Check("rules", "");
        }

        internal void Check(string parameter, string path)
        {
            Refuse.UnlessAction(OtherCharacterAction, OtherCharacterActionValue, parameter,
                path + "OtherCharacterAction");
            for (int index = 0; index < rules.Count; index++)
            {
                string rulePath = string.Format("{0}Rules[{1}]", path, index);
                if (rules[index] == null)
                {
                    throw Refuse.Because(parameter, "{0} is null.", rulePath);
                }
                rules[index].Check(parameter, rulePath);
            }
        }

        // The rule JSON the bridge reads; throws as Check does.
        public string ToJson()
        {
            Check();
            return Json();
        }

        internal void Describe(ref SettingsWalk walk)
        {
            walk.Value(rules.Count);
            for (int index = 0; index < rules.Count; index++)
            {
                if (rules[index] == null)
                {
                    walk.Absent();
                }
                else
                {
                    rules[index].Describe(ref walk);
                }
            }
            walk.Value((int)OtherCharacterAction);
            walk.Value(OtherCharacterActionValue);
        }

        internal string Json()
        {
            var json = new JsonObjectWriter();
            json.Array("rules", rules, rule => rule.ToJson());
            json.Number("otherCharacterAction", (int)OtherCharacterAction);
            json.Number("otherCharacterActionIntValue", OtherCharacterActionValue);
            return json.Finish();
        }
    }

    public sealed class CharacterRule
    {
        readonly List<CharacterCondition> conditions = new List<CharacterCondition>();

        public CharacterRule(CharacterAction action, int actionValue, params CharacterCondition[] conditions)
        {
            Action = action;
            ActionValue = actionValue;
            this.conditions.AddRange(conditions);
        }

        public IList<CharacterCondition> Conditions { get { return conditions; } }
        public CharacterAction Action { get; set; }
        // The code point of CharacterAction.Replace (0 removes the character); other actions
        // ignore it.
        public int ActionValue { get; set; }

        internal void Check(string parameter, string path)
        {
            Refuse.UnlessAction(Action, ActionValue, parameter, path + ".Action");
            if (conditions.Count == 0)
            {
                throw Refuse.Because(parameter,
                    "{0} has no conditions and would never match: give it one, or use OtherCharacterAction for every unit no rule takes.",
                    path);
            }
            for (int index = 0; index < conditions.Count; index++)
            {
                string conditionPath = string.Format("{0}.Conditions[{1}]", path, index);
                if (conditions[index] == null)
                {
                    throw Refuse.Because(parameter, "{0} is null.", conditionPath);
                }
                conditions[index].Check(parameter, conditionPath);
            }
        }

        internal void Describe(ref SettingsWalk walk)
        {
            walk.Value((int)Action);
            walk.Value(ActionValue);
            walk.Value(conditions.Count);
            for (int index = 0; index < conditions.Count; index++)
            {
                if (conditions[index] == null)
                {
                    walk.Absent();
                }
                else
                {
                    conditions[index].Describe(ref walk);
                }
            }
        }

        public string ToJson()
        {
            var json = new JsonObjectWriter();
            json.Array("conditions", conditions, condition => condition.ToJson());
            json.Number("action", (int)Action);
            json.Number("actionIntValue", ActionValue);
            return json.Finish();
        }
    }

    public sealed class CharacterCondition
    {
        public CharacterCondition(ConditionOperator conditionOperator, int value1 = 0, int value2 = 0)
        {
            Operator = conditionOperator;
            Value1 = value1;
            Value2 = value2;
        }

        // The character is one of the text's characters (code points).
        public static CharacterCondition InString(string characters)
        {
            return new CharacterCondition(ConditionOperator.CharacterInString) { StringValue = characters };
        }

        public ConditionOperator Operator { get; set; }
        public int Value1 { get; set; }
        public int Value2 { get; set; }
        // The operand of CharacterInString; null for none.
        public string StringValue { get; set; }

        internal void Check(string parameter, string path)
        {
            Refuse.UnlessDefined(Operator, parameter, path + ".Operator");
            switch (Operator)
            {
                case ConditionOperator.CharacterRangeInclusive:
                case ConditionOperator.CharacterRangeExclusive:
                    Refuse.UnlessUnit(Value1, parameter, path + ".Value1");
                    Refuse.UnlessUnit(Value2, parameter, path + ".Value2");
                    break;
                case ConditionOperator.CharacterInString:
                    if (string.IsNullOrEmpty(StringValue))
                    {
                        throw Refuse.Because(parameter,
                            "{0} tests whether the character is in StringValue but has no characters there: it would never hold.",
                            path);
                    }
                    break;
                case ConditionOperator.PositionRangeInclusive:
                case ConditionOperator.PositionRangeExclusive:
                    Refuse.UnlessNotNegative(Value1, parameter, path + ".Value1", "position");
                    Refuse.UnlessNotNegative(Value2, parameter, path + ".Value2", "position");
                    break;
                case ConditionOperator.OccurrencesLess:
                case ConditionOperator.OccurrencesLessOrEqual:
                case ConditionOperator.OccurrencesGreater:
                case ConditionOperator.OccurrencesGreaterOrEqual:
                    Refuse.UnlessNotNegative(Value2, parameter, path + ".Value2", "count of occurrences");
                    break;
                case ConditionOperator.RepeatsPrevious:
                    break;
                default:
                    if (Operator < ConditionOperator.PositionEqual)
                    {
                        Refuse.UnlessUnit(Value1, parameter, path + ".Value1");
                    }
                    else
                    {
                        Refuse.UnlessNotNegative(Value1, parameter, path + ".Value1", "position");
                    }
                    break;
            }
        }

        internal void Describe(ref SettingsWalk walk)
        {
            walk.Value((int)Operator);
            walk.Value(Value1);
            walk.Value(Value2);
            walk.Text(StringValue);
        }

        public string ToJson()
        {
            var json = new JsonObjectWriter();
            json.Number("conditionOperator", (int)Operator);
            json.Number("conditionIntValue1", Value1);
            json.Number("conditionIntValue2", Value2);
            if (StringValue != null)
            {
                json.String("conditionStringValue", StringValue);
            }
            return json.Finish();
        }
    }

    // A walk through the values of a settings object, rules included: it either records them or
    // compares them with values recorded before, allocating nothing. Objects that are absent
    // (rules, a rule or a condition that is null) are written as -1 where a count or an enum
    // value would stand; settings that were serialised hold neither, so they never compare equal
    // to settings that do.
    struct SettingsWalk
    {
        List<int> recordedValues;
        List<string> recordedTexts;
        int[] values;
        string[] texts;
        int valueIndex;
        int textIndex;
        bool differs;

        public static SettingsWalk Recording()
        {
            return new SettingsWalk { recordedValues = new List<int>(), recordedTexts = new List<string>() };
        }

        public static SettingsWalk Comparing(int[] values, string[] texts)
        {
            return new SettingsWalk { values = values, texts = texts };
        }

        public int[] RecordedValues { get { return recordedValues.ToArray(); } }
        public string[] RecordedTexts { get { return recordedTexts.ToArray(); } }

        // True when the walk met exactly the values it compared with.
        public bool Matched
        {
            get { return !differs && valueIndex == values.Length && textIndex == texts.Length; }
        }

        public void Value(int value)
        {
            if (recordedValues != null)
            {
                recordedValues.Add(value);
                return;
            }
            differs |= valueIndex >= values.Length || values[valueIndex] != value;
            valueIndex++;
        }

        public void Flag(bool value)
        {
            Value(value ? 1 : 0);
        }

        public void Absent()
        {
            Value(-1);
        }

        public void Text(string text)
        {
            if (recordedTexts != null)
            {
                recordedTexts.Add(text);
                return;
            }
            differs |= textIndex >= texts.Length || !string.Equals(texts[textIndex], text);
            textIndex++;
        }
    }

    // Settings as they were serialised: their values and their JSON as NUL-terminated UTF-8.
    sealed class SerialisedSettings
    {
        readonly int[] values;
        readonly string[] texts;

        public SerialisedSettings(SettingsWalk recorded, byte[] utf8)
        {
            values = recorded.RecordedValues;
            texts = recorded.RecordedTexts;
            Utf8 = utf8;
        }

        public byte[] Utf8 { get; private set; }

        // Whether the settings hold the values this JSON was written from.
        public bool Describes(KeyboardSettings settings)
        {
            SettingsWalk walk = SettingsWalk.Comparing(values, texts);
            settings.Describe(ref walk);
            return walk.Matched;
        }
    }

    // The ArgumentExceptions of the settings: each names the setting, its value and what to give.
    static class Refuse
    {
        public static ArgumentException Because(string parameter, string format, params object[] arguments)
        {
            return new ArgumentException(string.Format(CultureInfo.InvariantCulture, format, arguments), parameter);
        }

        public static void UnlessDefined<T>(T value, string parameter, string setting)
        {
            if (!Enum.IsDefined(typeof(T), value))
            {
                throw Because(parameter, "{0} is {1}, which is no {2}: give one of {3}.", setting,
                    Convert.ToInt32(value, CultureInfo.InvariantCulture), typeof(T).Name,
                    string.Join(", ", Enum.GetNames(typeof(T))));
            }
        }

        public static void UnlessAction(CharacterAction action, int value, string parameter, string setting)
        {
            UnlessDefined(action, parameter, setting);
            if (action != CharacterAction.Replace || value == 0)
            {
                return;
            }
            string what = value < 0 || value > 0x10FFFF
                ? string.Format(CultureInfo.InvariantCulture, "{0}, which no character has", value)
                : value >= 0xD800 && value <= 0xDFFF
                ? string.Format(CultureInfo.InvariantCulture, "0x{0:X4}, a surrogate, which alone is no character", value)
                : null;
            if (what != null)
            {
                throw Because(parameter,
                    "The value of {0} (Replace) is {1}. Give a character from U+0001 to U+10FFFF that is not a surrogate (0xD800 to 0xDFFF), or 0 to remove the character.",
                    setting, what);
            }
        }

        public static void UnlessUnit(int value, string parameter, string setting)
        {
            if (value < 0 || value > 0x10FFFF)
            {
                throw Because(parameter,
                    "{0} is {1}, which no character has: the rules compare code points, 0 to 0x10FFFF (a character beyond U+FFFF is judged whole, as one).",
                    setting, value);
            }
        }

        public static void UnlessNotNegative(int value, string parameter, string setting, string what)
        {
            if (value < 0)
            {
                throw Because(parameter, "{0} is {1}, which no {2} is: give 0 or more.", setting, value, what);
            }
        }
    }

    // Writes one JSON object, member by member.
    sealed class JsonObjectWriter
    {
        readonly StringBuilder text = new StringBuilder("{");

        public void Number(string key, int value)
        {
            Raw(key, value.ToString(CultureInfo.InvariantCulture));
        }

        // A finite number, written so that it reads back as the same float.
        public void Number(string key, float value)
        {
            Raw(key, value.ToString("R", CultureInfo.InvariantCulture));
        }

        public void Boolean(string key, bool value)
        {
            Raw(key, value ? "true" : "false");
        }

        public void String(string key, string value)
        {
            Raw(key, Quote(value));
        }

        // An array of the items, each written as JSON by toJson.
        public void Array<T>(string key, IEnumerable<T> items, Func<T, string> toJson)
        {
            var texts = new List<string>();
            foreach (T item in items)
            {
                texts.Add(toJson(item));
            }
            Raw(key, "[" + string.Join(",", texts.ToArray()) + "]");
        }

        // A member whose value is JSON already.
        public void Raw(string key, string json)
        {
            if (text.Length > 1)
            {
                text.Append(',');
            }
            text.Append(Quote(key)).Append(':').Append(json);
        }

        public string Finish()
        {
            return text.Append('}').ToString();
        }

        // The string as a JSON literal: quotation mark, backslash and control characters
        // escaped; everything else as it is (a lone surrogate becomes U+FFFD on the way to UTF-8).
        static string Quote(string value)
        {
            var quoted = new StringBuilder(value.Length + 2);
            quoted.Append('"');
            foreach (char c in value)
            {
                if (c == '"' || c == '\\')
                {
                    quoted.Append('\\').Append(c);
                }
                else if (c < ' ')
                {
                    quoted.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                }
                else
                {
                    quoted.Append(c);
                }
            }
            return quoted.Append('"').ToString();
        }
    }
}
