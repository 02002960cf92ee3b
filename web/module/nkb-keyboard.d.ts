// Types of nkb-keyboard.js: the keyboard bridge for JavaScript and TypeScript games.
// Positions and selections count UTF-16 code units (the indices of a JavaScript string).

export declare const KeyboardType: {
  readonly Default: 0; readonly AsciiCapable: 1; readonly DecimalPad: 2; readonly Url: 3;
  readonly NumberPad: 4; readonly PhonePad: 5; readonly EmailAddress: 6;
};
export type KeyboardType = (typeof KeyboardType)[keyof typeof KeyboardType];

/**
 * What the bridge lets into the field after every edit; what each kind keeps, with examples, is
 * in the README's "Validation kinds".
 */
export declare const CharacterValidation: {
  readonly None: 0; readonly Integer: 1; readonly Decimal: 2; readonly Alphanumeric: 3;
  readonly Name: 4; readonly EmailAddress: 5; readonly IPAddress: 6; readonly Sentence: 7;
  /** The rules of KeyboardSettings.customRules. */
  readonly Custom: 8;
};
export type CharacterValidation = (typeof CharacterValidation)[keyof typeof CharacterValidation];

export declare const LineType: {
  /** Return reports done. */
  readonly SingleLine: 0;
  /** Several lines; return reports done. */
  readonly MultiLineSubmit: 1;
  /** Several lines; return inserts a line feed. */
  readonly MultiLineNewline: 2;
};
export type LineType = (typeof LineType)[keyof typeof LineType];

export declare const Autocapitalization: {
  readonly None: 0; readonly Characters: 1; readonly Words: 2; readonly Sentences: 3;
};
export type Autocapitalization = (typeof Autocapitalization)[keyof typeof Autocapitalization];

/** The kind of content, for the browser's autofill. */
export declare const AutofillType: {
  readonly None: 0; readonly Username: 1; readonly Password: 2; readonly NewPassword: 3;
  readonly OneTimeCode: 4;
};
export type AutofillType = (typeof AutofillType)[keyof typeof AutofillType];

export declare const ReturnKey: {
  /** Done, or Next with hasNext; a new line for LineType.MultiLineNewline. */
  readonly Default: 0; readonly Go: 1; readonly Send: 2; readonly Search: 3;
};
export type ReturnKey = (typeof ReturnKey)[keyof typeof ReturnKey];

export declare const CharacterAction: {
  readonly Allow: 0;
  /** The character is removed. */
  readonly Block: 1;
  readonly ToUpper: 2; readonly ToLower: 3;
  /** The character becomes the code point actionValue (0 removes it). */
  readonly Replace: 4;
};
export type CharacterAction = (typeof CharacterAction)[keyof typeof CharacterAction];

/**
 * value1 and value2 are the operands: a character's code point, a position (the UTF-16 index the
 * character takes in the accepted text) or, for the occurrence tests, value2 alone.
 */
export declare const ConditionOperator: {
  readonly CharacterEqual: 0; readonly CharacterLess: 1; readonly CharacterLessOrEqual: 2;
  readonly CharacterGreater: 3; readonly CharacterGreaterOrEqual: 4;
  readonly CharacterRangeInclusive: 5; readonly CharacterRangeExclusive: 6;
  readonly CharacterInString: 7; readonly PositionEqual: 8; readonly PositionLess: 9;
  readonly PositionLessOrEqual: 10; readonly PositionGreater: 11;
  readonly PositionGreaterOrEqual: 12; readonly PositionRangeInclusive: 13;
  readonly PositionRangeExclusive: 14; readonly OccurrencesLess: 15;
  readonly OccurrencesLessOrEqual: 16; readonly OccurrencesGreater: 17;
  readonly OccurrencesGreaterOrEqual: 18; readonly RepeatsPrevious: 19;
};
export type ConditionOperator = (typeof ConditionOperator)[keyof typeof ConditionOperator];

export interface CharacterCondition {
  operator: ConditionOperator;
  /** Default 0. */
  value1?: number;
  /** Default 0. */
  value2?: number;
  /** The characters of ConditionOperator.CharacterInString. */
  stringValue?: string;
}

export interface CharacterRule {
  /** All must hold; a rule without conditions never matches. */
  conditions: CharacterCondition[];
  action: CharacterAction;
  /** The code point of CharacterAction.Replace. Default 0. */
  actionValue?: number;
}

/**
 * A field's own character policy: each character (a code point: a surrogate pair is judged whole)
 * goes to the first rule whose conditions all hold; characters no rule takes get
 * otherCharacterAction. The rules in full: the README, "Reference: field configuration".
 */
export interface CharacterRules {
  rules: CharacterRule[];
  /** Default CharacterAction.Allow. */
  otherCharacterAction?: CharacterAction;
  /** Default 0. */
  otherCharacterActionValue?: number;
}

/** A field's settings. Every one is optional: the default is a plain single-line field. */
export interface KeyboardSettings {
  keyboardType?: KeyboardType;
  validation?: CharacterValidation;
  lineType?: LineType;
  autocapitalization?: Autocapitalization;
  autofill?: AutofillType;
  returnKey?: ReturnKey;
  /** Autocorrection (off for secure fields in any case). */
  autocorrection?: boolean;
  /** Masked entry. */
  secure?: boolean;
  richTextEditing?: boolean;
  emojisAllowed?: boolean;
  /** The field has a following one: the default return key reads Next. */
  hasNext?: boolean;
  /** The longest text in UTF-16 units; 0 (the default) for no limit. */
  characterLimit?: number;
  /** Rules of the field's own; they make the validation Custom, whatever validation says. */
  customRules?: CharacterRules | null;
  /**
   * The field's id, an integer from 0 to 2^31 - 1 of the game's choosing: the reports made in the
   * field carry it (ABI version 4). Absent: they carry NoField. Not in a declared field's
   * settings, whose id is its own.
   */
  fieldId?: number;
}

/** The field id of a report made in a field shown without settings.fieldId. */
export const NoField: -1;

/** A field that the game draws, for platforms that lay an input over it (ABI version 3). */
export interface FieldDeclaration {
  /** Chosen by the game; fieldTapped reports it. An int32. */
  id: number;
  /** In the canvas's backing-store pixels, origin top left. */
  x: number;
  y: number;
  width: number;
  height: number;
  /** The field's name for assistive technology. Default "". */
  label?: string;
  settings?: KeyboardSettings;
}

/** The letters an input method holds marked, [start, end) in UTF-16 units. */
export interface MarkedRange {
  start: number;
  end: number;
}

/**
 * The events and their listeners' arguments. The reports made in a field (text, done, cancel,
 * delete, composition) end with the id of the field they were made in (settings.fieldId, or
 * NoField); a bridge older than ABI version 4 gives none. Keys typed after a show of another field
 * and before the update that applies it are the old field's, and say so.
 */
export interface KeyboardEvents {
  /** The validated text and its selection, after every edit the user makes. */
  text: (text: string, selectionStart: number, selectionEnd: number, fieldId: number) => void;
  /** The keyboard is up (after show or restore). */
  shown: () => void;
  /** The keyboard is down after hide. */
  hidden: () => void;
  /** The return key in a field whose line type does not take new lines. */
  done: (fieldId: number) => void;
  /** The keyboard went away without the game asking (the user put it away). */
  cancel: (fieldId: number) => void;
  /** Each press of the delete key. */
  delete: (fieldId: number) => void;
  /** The keyboard's height in device pixels whenever it changes (0 once it is gone). */
  height: (pixels: number) => void;
  /** A hardware keyboard came (true) or went (false). */
  hardwareKeyboard: (connected: boolean) => void;
  /**
   * Before each text report while an input method holds letters marked: their range; null once,
   * before the report that follows the composition's end.
   */
  composition: (marked: MarkedRange | null, fieldId: number) => void;
  /** The player tapped a declared field: the game answers with show for it (ABI version 3). */
  fieldTapped: (fieldId: number) => void;
}

export type KeyboardEventName = keyof KeyboardEvents;

export interface NativeKeyboard {
  /** The C ABI version of the loaded bridge. */
  readonly abiVersion: number;
  /** Whether declareFields and fieldTapped work (ABI version 3 and later). */
  readonly supportsFieldDeclarations: boolean;
  /** Whether the events name the field of each report (ABI version 4 and later). */
  readonly supportsFieldIds: boolean;

  /**
   * A fresh bridge in place of the current one; it takes the keyboard over as it stands and the
   * updates go on as they were enabled (NKBInitialize in nkb.h). The listeners stay.
   */
  initialize(): void;
  /** Starts the bridge's update (every 0.1 s) that applies the requests and reports. */
  enableUpdates(): void;
  /** Lets the update stop once every request is applied. */
  disableUpdates(): void;
  /**
   * Shows the keyboard for a field with its text and selection
   * (0 <= selectionStart <= selectionEnd <= text.length). Applied by the next update.
   */
  show(text: string, selectionStart: number, selectionEnd: number,
       settings?: KeyboardSettings): void;
  /**
   * Shows a field of the last declareFields with its declared settings, named by its id (when 0
   * or more): the answer to fieldTapped. Throws a RangeError for an id not declared.
   */
  showDeclaredField(fieldId: number, text: string, selectionStart: number,
                    selectionEnd: number): void;
  /** Hides the keyboard; hidden follows. */
  hide(): void;
  /** Brings the keyboard back for the last field, as it stood. */
  restore(): void;
  /**
   * Pushes the field's text and selection into the keyboard's input. The player's letters typed
   * meanwhile are kept; `text` reports the field whenever it ends other than pushed (the rule:
   * NKBUpdateTextEdit in nkb.h).
   */
  updateText(text: string, selectionStart: number, selectionEnd: number): void;
  /** Lets the keyboard's input hold the focus for 3.5 s, from 0.1 s on. */
  requestTextEditUpdate(): void;
  /** Starts polling for a hardware keyboard (a browser cannot tell: nothing is reported). */
  enableHardwareKeyboardUpdates(): void;
  disableHardwareKeyboardUpdates(): void;
  /**
   * Tells the bridge where the game draws its fields (null or [] clears). Throws an Error when
   * the bridge is older than ABI version 3 (see supportsFieldDeclarations).
   */
  declareFields(fields: readonly FieldDeclaration[] | null): void;

  /** Adds a listener; answers a function that removes it. */
  on<E extends KeyboardEventName>(event: E, listener: KeyboardEvents[E]): () => void;
  off<E extends KeyboardEventName>(event: E, listener: KeyboardEvents[E]): void;
}

/** The emscripten module factory of nkb.js (NkbModule), for pages that load it themselves. */
export type ModuleFactory =
  (options: { printErr?: (line: string) => void; canvas?: HTMLCanvasElement }) => Promise<unknown>;

export interface LoadOptions {
  /** The game's canvas, over which declared fields are laid. Default: the page's first canvas. */
  canvas?: HTMLCanvasElement;
  /** Where nkb.js is. Default: beside this module. */
  scriptUrl?: string | URL;
  /** The bridge's log lines. Default: the console. */
  onLog?: (line: string) => void;
  /** Whether to start the bridge's update. Default true. */
  updates?: boolean;
  /** Makes the WebAssembly module instead of nkb.js's NkbModule. */
  factory?: ModuleFactory;
}

/**
 * Loads and starts the bridge once; later calls answer the same keyboard (their options are not
 * looked at).
 */
export declare function load(options?: LoadOptions): Promise<NativeKeyboard>;

/** The configuration object that show sends for these settings (for tools and tests). */
export declare function configurationOf(settings?: KeyboardSettings,
                                        name?: string): Record<string, unknown>;
