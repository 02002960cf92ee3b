// The keyboard bridge for JavaScript games: the phone's on-screen keyboard for the game's own text
// fields, with JavaScript strings, numbers and settings objects in and events out. It drives the
// WebAssembly module nkb.js / nkb.wasm (the C ABI of nkb.h) and keeps its memory, its function
// table and its UTF-8 to itself. Positions and selections count UTF-16 code units, which are the
// indices of a JavaScript string.

export const KeyboardType = Object.freeze({
  Default: 0, AsciiCapable: 1, DecimalPad: 2, Url: 3, NumberPad: 4, PhonePad: 5, EmailAddress: 6,
});

export const CharacterValidation = Object.freeze({
  None: 0, Integer: 1, Decimal: 2, Alphanumeric: 3, Name: 4, EmailAddress: 5, IPAddress: 6,
  Sentence: 7, Custom: 8,
});

export const LineType = Object.freeze({SingleLine: 0, MultiLineSubmit: 1, MultiLineNewline: 2});

export const Autocapitalization = Object.freeze({None: 0, Characters: 1, Words: 2, Sentences: 3});

export const AutofillType = Object.freeze({
  None: 0, Username: 1, Password: 2, NewPassword: 3, OneTimeCode: 4,
});

export const ReturnKey = Object.freeze({Default: 0, Go: 1, Send: 2, Search: 3});

export const CharacterAction = Object.freeze({
  Allow: 0, Block: 1, ToUpper: 2, ToLower: 3, Replace: 4,
});

export const ConditionOperator = Object.freeze({
  CharacterEqual: 0, CharacterLess: 1, CharacterLessOrEqual: 2, CharacterGreater: 3,
  CharacterGreaterOrEqual: 4, CharacterRangeInclusive: 5, CharacterRangeExclusive: 6,
  CharacterInString: 7, PositionEqual: 8, PositionLess: 9, PositionLessOrEqual: 10,
  PositionGreater: 11, PositionGreaterOrEqual: 12, PositionRangeInclusive: 13,
  PositionRangeExclusive: 14, OccurrencesLess: 15, OccurrencesLessOrEqual: 16,
  OccurrencesGreater: 17, OccurrencesGreaterOrEqual: 18, RepeatsPrevious: 19,
});

const int32Max = 2147483647;
const int32Min = -2147483648;

// ---- Argument checks: each names the argument it refuses. ----

function requireString(value, name) {
  if (typeof value !== 'string') {
    throw new TypeError(`${name} must be a string, not ${describe(value)}`);
  }
  return value;
}

function requireInteger(value, name, min = int32Min, max = int32Max) {
  if (typeof value !== 'number' || !Number.isInteger(value)) {
    throw new TypeError(`${name} must be an integer, not ${describe(value)}`);
  }
  if (value < min || value > max) {
    throw new RangeError(`${name} must be from ${min} to ${max}, not ${value}`);
  }
  return value;
}

function requireBoolean(value, name) {
  if (typeof value !== 'boolean') {
    throw new TypeError(`${name} must be true or false, not ${describe(value)}`);
  }
  return value;
}

function requireObject(value, name) {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) {
    throw new TypeError(`${name} must be an object, not ${describe(value)}`);
  }
  return value;
}

function requireArray(value, name) {
  if (!Array.isArray(value)) {
    throw new TypeError(`${name} must be an array, not ${describe(value)}`);
  }
  return value;
}

function requireFinite(value, name) {
  if (typeof value !== 'number') {
    throw new TypeError(`${name} must be a number, not ${describe(value)}`);
  }
  if (!Number.isFinite(value)) {
    throw new RangeError(`${name} must be a finite number, not ${value}`);
  }
  return value;
}

function requireFunction(value, name) {
  if (typeof value !== 'function') {
    throw new TypeError(`${name} must be a function, not ${describe(value)}`);
  }
  return value;
}

// One of an enumeration's values (the number, as the constants above give it).
function requireMember(value, enumeration, name) {
  requireInteger(value, name);
  const values = Object.values(enumeration);
  if (!values.includes(value)) {
    throw new RangeError(`${name} must be one of ${values.join(', ')}, not ${value}`);
  }
  return value;
}

function describe(value) {
  if (value === null || value === undefined) return String(value);
  if (Array.isArray(value)) return 'an array';
  if (typeof value === 'string') return `the string ${JSON.stringify(value.slice(0, 40))}`;
  if (typeof value === 'object') return 'an object';
  return `${typeof value} ${String(value)}`;
}

// A text the C interface carries: it ends at its first NUL, so a text with one is refused rather
// than cut.
function requireText(value, name) {
  requireString(value, name);
  const nul = value.indexOf('\0');
  if (nul >= 0) {
    throw new RangeError(`${name} holds U+0000 at index ${nul}; the bridge would cut the text there`);
  }
  return value;
}

// A selection inside the text: 0 <= start <= end <= its length in UTF-16 units.
function requireSelection(text, start, end) {
  requireInteger(start, 'selectionStart', 0, text.length);
  requireInteger(end, 'selectionEnd', start, text.length);
}

function checkKeys(object, known, name) {
  for (const key of Object.keys(object)) {
    if (!known.includes(key)) {
      throw new TypeError(`${name}.${key} is not a setting: one of ${known.join(', ')}`);
    }
  }
}

// ---- Settings: the configuration object of a field, as the bridge reads it. ----

const settingKinds = {
  keyboardType: ['keyboardType', KeyboardType],
  validation: ['characterValidation', CharacterValidation],
  lineType: ['lineType', LineType],
  autocapitalization: ['autocapitalizationType', Autocapitalization],
  autofill: ['autofillType', AutofillType],
  returnKey: ['returnKeyType', ReturnKey],
  autocorrection: ['autocorrection', 'boolean'],
  secure: ['secure', 'boolean'],
  richTextEditing: ['richTextEditing', 'boolean'],
  emojisAllowed: ['emojisAllowed', 'boolean'],
  hasNext: ['hasNext', 'boolean'],
  characterLimit: ['characterLimit', 'limit'],
  customRules: ['characterValidator', 'rules'],
  fieldId: ['fieldId', 'id'],
};

function conditionJson(condition, name) {
  requireObject(condition, name);
  checkKeys(condition, ['operator', 'value1', 'value2', 'stringValue'], name);
  const json = {
    conditionOperator: requireMember(condition.operator, ConditionOperator, `${name}.operator`),
    conditionIntValue1: requireInteger(condition.value1 ?? 0, `${name}.value1`),
    conditionIntValue2: requireInteger(condition.value2 ?? 0, `${name}.value2`),
  };
  if (condition.stringValue !== undefined) {
    json.conditionStringValue = requireText(condition.stringValue, `${name}.stringValue`);
  }
  return json;
}

function ruleJson(rule, name) {
  requireObject(rule, name);
  checkKeys(rule, ['conditions', 'action', 'actionValue'], name);
  return {
    conditions: requireArray(rule.conditions, `${name}.conditions`)
      .map((condition, index) => conditionJson(condition, `${name}.conditions[${index}]`)),
    action: requireMember(rule.action, CharacterAction, `${name}.action`),
    actionIntValue: requireInteger(rule.actionValue ?? 0, `${name}.actionValue`),
  };
}

function rulesJson(rules, name) {
  requireObject(rules, name);
  checkKeys(rules, ['rules', 'otherCharacterAction', 'otherCharacterActionValue'], name);
  return {
    rules: requireArray(rules.rules, `${name}.rules`)
      .map((rule, index) => ruleJson(rule, `${name}.rules[${index}]`)),
    otherCharacterAction: requireMember(rules.otherCharacterAction ?? CharacterAction.Allow,
                                        CharacterAction, `${name}.otherCharacterAction`),
    otherCharacterActionIntValue: requireInteger(rules.otherCharacterActionValue ?? 0,
                                                 `${name}.otherCharacterActionValue`),
  };
}

// The configuration object the bridge reads, every setting written (the defaults are the
// bridge's own). Custom rules make the validation Custom, since they apply only there.
export function configurationOf(settings = {}, name = 'settings') {
  requireObject(settings, name);
  checkKeys(settings, Object.keys(settingKinds), name);
  const configuration = {};
  for (const [key, [jsonKey, kind]] of Object.entries(settingKinds)) {
    const value = settings[key];
    const path = `${name}.${key}`;
    if (kind === 'rules') {
      if (value !== undefined && value !== null) {
        // After the validation: custom rules apply only under Custom.
        configuration.characterValidation = CharacterValidation.Custom;
        configuration[jsonKey] = JSON.stringify(rulesJson(value, path));
      }
    } else if (kind === 'boolean') {
      configuration[jsonKey] = value === undefined ? false : requireBoolean(value, path);
    } else if (kind === 'id') {
      // Written only when given: a field without an id reports NoField.
      if (value !== undefined) configuration[jsonKey] = requireInteger(value, path, 0);
    } else if (kind === 'limit') {
      configuration[jsonKey] = value === undefined ? 0 : requireInteger(value, path, 0);
    } else {
      configuration[jsonKey] = value === undefined ? 0 : requireMember(value, kind, path);
    }
  }
  return configuration;
}

function declarationJson(field, name) {
  requireObject(field, name);
  checkKeys(field, ['id', 'x', 'y', 'width', 'height', 'label', 'settings'], name);
  if (field.settings !== undefined && field.settings !== null &&
      typeof field.settings === 'object' && field.settings.fieldId !== undefined) {
    throw new TypeError(`${name}.settings.fieldId is the field's id: leave it out`);
  }
  return {
    id: requireInteger(field.id, `${name}.id`),
    x: requireFinite(field.x, `${name}.x`),
    y: requireFinite(field.y, `${name}.y`),
    width: requireFinite(field.width, `${name}.width`),
    height: requireFinite(field.height, `${name}.height`),
    label: requireText(field.label ?? '', `${name}.label`),
    configuration: configurationOf(field.settings ?? {}, `${name}.settings`),
  };
}

// ---- Strings across the boundary. ----

// The text as UTF-8, code point by code point; a lone surrogate keeps its three-byte form, so the
// bridge's own rule for ill-formed text applies to it (a show starts a field with U+FFFD in its
// place, a text push that holds one is dropped and leaves the field as it was).
function utf8Of(text) {
  const bytes = new Uint8Array(text.length * 3 + 1);
  let length = 0;
  for (let index = 0; index < text.length; ++index) {
    let point = text.charCodeAt(index);
    const next = text.charCodeAt(index + 1);
    if (point >= 0xd800 && point <= 0xdbff && next >= 0xdc00 && next <= 0xdfff) {
      point = 0x10000 + ((point - 0xd800) << 10) + (next - 0xdc00);
      ++index;
    }
    if (point < 0x80) {
      bytes[length++] = point;
    } else if (point < 0x800) {
      bytes[length++] = 0xc0 | (point >> 6);
      bytes[length++] = 0x80 | (point & 0x3f);
    } else if (point < 0x10000) {
      bytes[length++] = 0xe0 | (point >> 12);
      bytes[length++] = 0x80 | ((point >> 6) & 0x3f);
      bytes[length++] = 0x80 | (point & 0x3f);
    } else {
      bytes[length++] = 0xf0 | (point >> 18);
      bytes[length++] = 0x80 | ((point >> 12) & 0x3f);
      bytes[length++] = 0x80 | ((point >> 6) & 0x3f);
      bytes[length++] = 0x80 | (point & 0x3f);
    }
  }
  bytes[length++] = 0;
  return bytes.subarray(0, length);
}

const decoder = new TextDecoder();

// ---- The keyboard. ----

const eventNames = ['text', 'shown', 'hidden', 'done', 'cancel', 'delete', 'height',
                    'hardwareKeyboard', 'composition', 'fieldTapped'];
const specialKeyDelete = 1;

// The field id of a report made in a field shown without one (settings.fieldId).
export const NoField = -1;

class NativeKeyboard {
  #wasm;
  #listeners = new Map(eventNames.map((event) => [event, new Set()]));
  #callbacks;
  #composition = 0;
  #fieldTapped = 0;
  #fieldComposition = null;
  // The settings of the declared fields by their ids, for showDeclaredField.
  #declared = new Map();

  constructor(wasm) {
    this.#wasm = wasm;
    this.#callbacks = this.#makeCallbacks();
  }

  // The C ABI version of the loaded bridge (NKB_ABI_VERSION).
  get abiVersion() {
    return this.#wasm._NKBAbiVersion();
  }

  // Whether the loaded bridge takes field declarations (ABI version 3).
  get supportsFieldDeclarations() {
    return this.abiVersion >= 3 && typeof this.#wasm._NKBDeclareFields === 'function';
  }

  // A fresh bridge in place of the current one (load() made the first), which takes the keyboard
  // over as it stands (NKBInitialize in nkb.h); the listeners stay.
  initialize() {
    const wasm = this.#wasm;
    wasm._NKBInitialize(...this.#callbacks.engine);
    // A new bridge starts without these two: they come back for the listeners there are.
    if (this.#composition !== 0) wasm._NKBSetCompositionCallback(this.#composition);
    if (this.#fieldTapped !== 0) wasm._NKBSetFieldTappedCallback(this.#fieldTapped);
    this.#fieldComposition = null;
    this.#syncOptionalCallbacks();
  }

  // Whether the loaded bridge names the field of each report (ABI version 4): without it the
  // events give NoField.
  get supportsFieldIds() {
    return this.abiVersion >= 4 && typeof this.#wasm._NKBSetFieldCallbacks === 'function';
  }

  enableUpdates() {
    this.#wasm._NKBEnableUpdates();
  }

  disableUpdates() {
    this.#wasm._NKBDisableUpdates();
  }

  show(text, selectionStart, selectionEnd, settings = {}) {
    requireText(text, 'text');
    requireSelection(text, selectionStart, selectionEnd);
    const configuration = JSON.stringify(configurationOf(settings));
    this.#withUtf8(text, (textPointer) => this.#withUtf8(configuration, (configPointer) =>
      this.#wasm._NKBShowKeyboard(textPointer, selectionStart, selectionEnd, configPointer)));
  }

  // Shows a declared field (the last declareFields) with its settings, named by its id: the
  // answer to fieldTapped.
  showDeclaredField(fieldId, text, selectionStart, selectionEnd) {
    requireInteger(fieldId, 'fieldId');
    const settings = this.#declared.get(fieldId);
    if (settings === undefined) {
      throw new RangeError(`fieldId must be the id of a declared field, not ${fieldId}`);
    }
    this.show(text, selectionStart, selectionEnd,
              fieldId >= 0 ? {...settings, fieldId} : settings);
  }

  hide() {
    this.#wasm._NKBHideKeyboard();
  }

  restore() {
    this.#wasm._NKBRestoreKeyboard();
  }

  updateText(text, selectionStart, selectionEnd) {
    requireText(text, 'text');
    requireSelection(text, selectionStart, selectionEnd);
    this.#withUtf8(text, (pointer) =>
      this.#wasm._NKBUpdateTextEdit(pointer, selectionStart, selectionEnd));
  }

  requestTextEditUpdate() {
    this.#wasm._NKBRequestTextEditUpdate();
  }

  enableHardwareKeyboardUpdates() {
    this.#wasm._NKBEnableHardwareKeyboardUpdates();
  }

  disableHardwareKeyboardUpdates() {
    this.#wasm._NKBDisableHardwareKeyboardUpdates();
  }

  declareFields(fields) {
    const declarations = fields === null ? [] : requireArray(fields, 'fields')
      .map((field, index) => declarationJson(field, `fields[${index}]`));
    if (!this.supportsFieldDeclarations) {
      throw new Error(`the loaded bridge (C ABI version ${this.abiVersion}) takes no field ` +
                      'declarations: version 3 does');
    }
    this.#withUtf8(JSON.stringify(declarations),
                   (pointer) => this.#wasm._NKBDeclareFields(pointer));
    this.#declared = new Map((fields ?? []).map((field) => [field.id, field.settings ?? {}]));
  }

  // Adds a listener; answers a function that removes it.
  on(event, listener) {
    this.#listenersOf(event).add(requireFunction(listener, 'listener'));
    this.#syncOptionalCallbacks();
    return () => this.off(event, listener);
  }

  off(event, listener) {
    this.#listenersOf(event).delete(listener);
    this.#syncOptionalCallbacks();
  }

  #listenersOf(event) {
    const listeners = this.#listeners.get(event);
    if (listeners === undefined) {
      throw new RangeError(`event must be one of ${eventNames.join(', ')}, not ${describe(event)}`);
    }
    return listeners;
  }

  // The composition and field-tap callbacks are set while someone listens: without them the
  // bridge reports the same texts, only not where marked letters lie, and taps not at all.
  #syncOptionalCallbacks() {
    const wasm = this.#wasm;
    const composition = this.#listeners.get('composition').size > 0 ? this.#callbacks.composition : 0;
    if (composition !== this.#composition) {
      this.#composition = composition;
      wasm._NKBSetCompositionCallback(composition);
    }
    const tapped = this.#listeners.get('fieldTapped').size > 0 && this.supportsFieldDeclarations
      ? this.#callbacks.fieldTapped : 0;
    if (tapped !== this.#fieldTapped) {
      this.#fieldTapped = tapped;
      wasm._NKBSetFieldTappedCallback(tapped);
    }
    // The field callbacks take the field's reports over; the composition among them only while
    // someone listens, as above.
    const field = this.#callbacks.field;
    if (field !== null && this.supportsFieldIds && this.#fieldComposition !== composition) {
      this.#fieldComposition = composition;
      wasm._NKBSetFieldCallbacks(field.text, composition === 0 ? 0 : field.composition, field.done,
                                 field.cancel, field.specialKey);
    }
  }

  // Every listener of the event, each on its own: one that throws does not stop the others, and
  // its error never unwinds through the bridge (it goes to the page's error reporting).
  #emit(event, ...args) {
    for (const listener of [...this.#listeners.get(event)]) {
      try {
        listener(...args);
      } catch (error) {
        if (typeof globalThis.reportError === 'function') {
          globalThis.reportError(error);
        } else {
          console.error(error);
        }
      }
    }
  }

  #makeCallbacks() {
    const wasm = this.#wasm;
    const add = (signature, callback) => wasm.addFunction(callback, signature);
    const emitter = (event) => add('v', () => this.#emit(event));
    // Each report made in a field, with the field's id (NoField without one) last; from a bridge
    // older than version 4, which cannot name the field, without it.
    const withField = (fieldId) => (fieldId === undefined ? [] : [fieldId]);
    const onText = (fieldId, pointer, start, end) => {
      const heap = wasm.HEAPU8;
      const length = heap.indexOf(0, pointer) - pointer;
      const value = decoder.decode(heap.subarray(pointer, pointer + length));
      wasm._NKBFree(pointer);
      this.#emit('text', value, start, end, ...withField(fieldId));
    };
    const onKey = (fieldId, key) => {
      if (key === specialKeyDelete) this.#emit('delete', ...withField(fieldId));
    };
    const onComposition = (fieldId, start, end) =>
      this.#emit('composition', start < 0 ? null : {start, end}, ...withField(fieldId));
    const text = add('viii', (pointer, start, end) => onText(undefined, pointer, start, end));
    const next = add('v', () => {});
    const specialKey = add('vi', (key) => onKey(undefined, key));
    const height = add('vj', (pixels) => this.#emit('height', Number(pixels)));
    const hardware = add('vi', (connected) => this.#emit('hardwareKeyboard', connected !== 0));
    const composition = add('vii', (start, end) => onComposition(undefined, start, end));
    const fieldTapped = typeof wasm._NKBSetFieldTappedCallback === 'function'
      ? add('vi', (id) => this.#emit('fieldTapped', id)) : 0;
    const field = typeof wasm._NKBSetFieldCallbacks === 'function' ? {
      text: add('viiii', onText),
      composition: add('viii', onComposition),
      done: add('vi', (fieldId) => this.#emit('done', fieldId)),
      cancel: add('vi', (fieldId) => this.#emit('cancel', fieldId)),
      specialKey: add('vii', onKey),
    } : null;
    return {
      engine: [text, emitter('shown'), emitter('hidden'), emitter('done'), next, emitter('cancel'),
               specialKey, height, hardware],
      composition,
      fieldTapped,
      field,
    };
  }

  #withUtf8(text, call) {
    const wasm = this.#wasm;
    const bytes = utf8Of(text);
    const pointer = wasm._malloc(bytes.length);
    if (pointer === 0) {
      throw new RangeError('the text does not fit in the bridge\'s memory');
    }
    try {
      wasm.HEAPU8.set(bytes, pointer);
      return call(pointer);
    } finally {
      wasm._free(pointer);
    }
  }
}

// ---- Loading. ----

let loading = null;

function loadScript(url) {
  if (typeof globalThis.NkbModule === 'function') {
    return Promise.resolve(globalThis.NkbModule);
  }
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = String(url);
    script.async = true;
    script.onload = () => {
      if (typeof globalThis.NkbModule === 'function') {
        resolve(globalThis.NkbModule);
      } else {
        reject(new Error(`${url} did not define NkbModule: is it the bridge's nkb.js?`));
      }
    };
    script.onerror = () => reject(new Error(`could not load ${url}`));
    document.head.append(script);
  });
}

async function create(options) {
  const factory = options.factory ??
    await loadScript(options.scriptUrl ?? new URL('./nkb.js', import.meta.url));
  const moduleOptions = {};
  // Both files are named by literal URLs relative to this module, which bundlers (Vite, webpack)
  // follow: they copy them to the output and rewrite the URLs. nkb.js on its own would look for
  // the wasm beside its own (possibly renamed) copy.
  if (options.scriptUrl === undefined && options.factory === undefined) {
    const wasmUrl = new URL('./nkb.wasm', import.meta.url).href;
    moduleOptions.locateFile = (path, prefix) => (path.endsWith('.wasm') ? wasmUrl : prefix + path);
  }
  if (options.onLog) moduleOptions.printErr = options.onLog;
  if (options.canvas) moduleOptions.canvas = options.canvas;
  const keyboard = new NativeKeyboard(await factory(moduleOptions));
  keyboard.initialize();
  if (options.updates ?? true) keyboard.enableUpdates();
  return keyboard;
}

// Loads the bridge once (nkb.js and nkb.wasm beside this file, unless options say otherwise),
// creates it and starts its updates. Later calls answer the same keyboard; their options are not
// looked at.
export function load(options = {}) {
  if (loading === null) {
    requireObject(options, 'options');
    checkKeys(options, ['canvas', 'scriptUrl', 'onLog', 'updates', 'factory'], 'options');
    if (options.canvas !== undefined) requireObject(options.canvas, 'options.canvas');
    if (options.scriptUrl !== undefined && !(options.scriptUrl instanceof URL)) {
      requireString(options.scriptUrl, 'options.scriptUrl');
    }
    if (options.onLog !== undefined) requireFunction(options.onLog, 'options.onLog');
    if (options.updates !== undefined) requireBoolean(options.updates, 'options.updates');
    if (options.factory !== undefined) requireFunction(options.factory, 'options.factory');
    loading = create(options).catch((error) => {
      loading = null;
      throw error;
    });
  }
  return loading;
}
