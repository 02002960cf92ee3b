// One of the game's editable fields where the game draws it, for NativeKeyboard.DeclareFields.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace Nkb
{
    public sealed class FieldDeclaration
    {
        public FieldDeclaration(int id, float x, float y, float width, float height, string label,
            KeyboardSettings settings)
        {
            Id = id;
            X = x;
            Y = y;
            Width = width;
            Height = height;
            Label = label;
            Settings = settings;
        }

        // Chosen by the game; FieldTapped gives it back, and the reports made in the field shown
        // with Show(FieldDeclaration, ...) carry it when it is 0 or more. Unique within one
        // declaration.
        public int Id { get; set; }

        // Where the field is drawn, in the game's pixels (on the web: the canvas's backing store),
        // origin at the top left. Finite; width and height 0 or more.
        public float X { get; set; }
        public float Y { get; set; }
        public float Width { get; set; }
        public float Height { get; set; }

        // What a screen reader says for the field ("User name"); null: none.
        public string Label { get; set; }

        // The settings the game's Show of this field uses (null: every setting at its default):
        // the input laid over the field raises the keyboard with them. The field's id is Id,
        // whatever Settings.FieldId says.
        public KeyboardSettings Settings { get; set; }

        // The declaration as the bridge reads it: a JSON array with one object per field. Throws
        // ArgumentException (naming `parameter`) for a null field, a repeated id, a place that is
        // not finite, a negative size, a label with U+0000, or settings that Show would refuse;
        // the message names the field and the member ("fields[2].Settings.CharacterLimit").
        internal static string ListToJson(IList<FieldDeclaration> fields, string parameter)
        {
            var json = new StringBuilder("[");
            if (fields == null)
            {
                return json.Append(']').ToString();
            }
            // A Dictionary, not a HashSet: HashSet lives in System.Core, which a full ahead-of-time
            // build would have to compile as well.
            var ids = new Dictionary<int, bool>();
            for (int index = 0; index < fields.Count; index++)
            {
                FieldDeclaration field = fields[index];
                string name = string.Format(CultureInfo.InvariantCulture, "[{0}]", index);
                if (field == null)
                {
                    throw Refuse.Because(parameter, "fields{0} is null: give a FieldDeclaration for each field.", name);
                }
                if (ids.ContainsKey(field.Id))
                {
                    throw Refuse.Because(parameter, "fields{0} repeats the id {1}: give each field an id of its own.",
                        name, field.Id);
                }
                ids.Add(field.Id, true);
                if (index > 0)
                {
                    json.Append(',');
                }
                json.Append(field.ToJson(parameter, "fields" + name));
            }
            return json.Append(']').ToString();
        }

        string ToJson(string parameter, string name)
        {
            Finite(X, parameter, name, "X");
            Finite(Y, parameter, name, "Y");
            Size(Width, parameter, name, "Width");
            Size(Height, parameter, name, "Height");
            string label = Label ?? string.Empty;
            int nul = label.IndexOf('\0');
            if (nul >= 0)
            {
                throw Refuse.Because(parameter, "{0}.Label holds U+0000 at index {1}: remove or replace it.", name, nul);
            }
            var json = new JsonObjectWriter();
            json.Number("id", Id);
            json.Number("x", X);
            json.Number("y", Y);
            json.Number("width", Width);
            json.Number("height", Height);
            json.String("label", label);
            json.Raw("configuration", (Settings ?? new KeyboardSettings()).ToJson(parameter, name + ".Settings.", null));
            return json.Finish();
        }

        // The JSON of the field's Show: its settings, named by its id (none for a negative id,
        // which no report can carry).
        internal string ShowJson(string parameter)
        {
            return (Settings ?? new KeyboardSettings()).ToJson(parameter, "Settings.", Id >= 0 ? Id : (int?)null);
        }

        static void Finite(float value, string parameter, string name, string member)
        {
            if (float.IsNaN(value) || float.IsInfinity(value))
            {
                throw Refuse.Because(parameter, "{0}.{1} is {2}: give a finite number of pixels.", name, member, value);
            }
        }

        static void Size(float value, string parameter, string name, string member)
        {
            Finite(value, parameter, name, member);
            if (value < 0)
            {
                throw Refuse.Because(parameter, "{0}.{1} is {2}: give 0 or more pixels.", name, member, value);
            }
        }
    }
}
