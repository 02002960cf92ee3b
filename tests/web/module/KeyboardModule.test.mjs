// The JavaScript module (web/module/nkb-keyboard.js) over a stand-in for the WebAssembly module:
// what crosses into the C ABI for each call (UTF-8 texts, selections, the configuration JSON),
// what comes back as events, which arguments are refused before anything crosses, and that a
// listener's error never unwinds into the bridge. The browser suite plays the real sessions.
import {test} from 'node:test';
import assert from 'node:assert/strict';

const modulePath = new URL('../../../web/module/nkb-keyboard.js', import.meta.url);
let instances = 0;

// A fresh copy of the module (load() answers one keyboard per copy).
function freshModule() {
  return import(`${modulePath}?copy=${++instances}`);
}

// The C ABI as the module sees it: every call recorded with its strings read from memory, the
// callbacks it registered in a table the test calls through.
function fakeWasm({abiVersion = 2} = {}) {
  const heap = new Uint8Array(1 << 16);
  let top = 16;
  const table = [null];
  const cString = (pointer) => new TextDecoder().decode(heap.subarray(pointer, heap.indexOf(0, pointer)));
  const wasm = {
    HEAPU8: heap,
    calls: [],
    freed: [],
    allocated: 0,
    engine: null,
    composition: 0,
    fieldTapped: 0,
    bytesAt: (pointer) => [...heap.subarray(pointer, heap.indexOf(0, pointer))],
    call: (pointer, ...args) => table[pointer](...args),
    _malloc(size) {
      ++wasm.allocated;
      const pointer = top;
      top += size;
      return pointer;
    },
    _free() {
      --wasm.allocated;
    },
    addFunction(callback) {
      table.push(callback);
      return table.length - 1;
    },
    _NKBAbiVersion: () => abiVersion,
    _NKBInitialize(...callbacks) {
      wasm.engine = callbacks;
      wasm.composition = 0;
      wasm.fieldTapped = 0;
      wasm.calls.push(['initialize']);
    },
    _NKBEnableUpdates: () => wasm.calls.push(['enableUpdates']),
    _NKBDisableUpdates: () => wasm.calls.push(['disableUpdates']),
    _NKBShowKeyboard(text, start, end, configuration) {
      wasm.calls.push(['show', wasm.bytesAt(text), start, end, JSON.parse(cString(configuration))]);
    },
    _NKBUpdateTextEdit(text, start, end) {
      wasm.calls.push(['update', wasm.bytesAt(text), start, end]);
    },
    _NKBHideKeyboard: () => wasm.calls.push(['hide']),
    _NKBRestoreKeyboard: () => wasm.calls.push(['restore']),
    _NKBRequestTextEditUpdate: () => wasm.calls.push(['requestTextEditUpdate']),
    _NKBEnableHardwareKeyboardUpdates: () => wasm.calls.push(['enableHardwareKeyboardUpdates']),
    _NKBDisableHardwareKeyboardUpdates: () => wasm.calls.push(['disableHardwareKeyboardUpdates']),
    _NKBSetCompositionCallback(callback) {
      wasm.composition = callback;
    },
    _NKBFree: (pointer) => wasm.freed.push(pointer),
  };
  if (abiVersion >= 4) {
    wasm._NKBSetFieldCallbacks = (...callbacks) => {
      wasm.field = callbacks;
    };
  }
  if (abiVersion >= 3) {
    wasm._NKBDeclareFields = (json) => wasm.calls.push(['declare', JSON.parse(cString(json))]);
    wasm._NKBSetFieldTappedCallback = (callback) => {
      wasm.fieldTapped = callback;
    };
  }
  return wasm;
}

async function loaded(options = {}) {
  const module = await freshModule();
  const wasm = fakeWasm(options);
  const keyboard = await module.load({factory: async () => wasm, ...(options.load ?? {})});
  wasm.calls.length = 0;
  return {module, wasm, keyboard};
}

const utf8 = (text) => [...new TextEncoder().encode(text)];

test('load makes the bridge once, starts its updates unless told not to, and checks its options',
     async () => {
  const module = await freshModule();
  const wasm = fakeWasm();
  let made = 0;
  const factory = async () => {
    ++made;
    return wasm;
  };
  const [first, second] = await Promise.all([module.load({factory}), module.load({factory})]);
  assert.equal(first, second);
  assert.equal(made, 1);
  assert.deepEqual(wasm.calls, [['initialize'], ['enableUpdates']]);

  const quiet = fakeWasm();
  await (await freshModule()).load({factory: async () => quiet, updates: false});
  assert.deepEqual(quiet.calls, [['initialize']]);

  const fresh = await freshModule();
  for (const [options, error, name] of [
    [{updates: 'no'}, TypeError, 'options.updates'],
    [{onLog: 'console'}, TypeError, 'options.onLog'],
    [{scriptUrl: 7}, TypeError, 'options.scriptUrl'],
    [{updats: false}, TypeError, 'options.updats'],
    [{canvas: '#game'}, TypeError, 'options.canvas'],
  ]) {
    assert.throws(() => fresh.load(options), (thrown) =>
      thrown instanceof error && thrown.message.includes(name), name);
  }
});

test('show and updateText send UTF-8 and the selection; settings become the bridge\'s configuration',
     async () => {
  const {module, wasm, keyboard} = await loaded();
  const {KeyboardType, CharacterValidation, LineType, Autocapitalization, AutofillType, ReturnKey,
         CharacterAction, ConditionOperator} = module;
  keyboard.show('h\u00e9\u{1F600}', 1, 4, {
    keyboardType: KeyboardType.EmailAddress, validation: CharacterValidation.Integer,
    lineType: LineType.MultiLineNewline, autocapitalization: Autocapitalization.Words,
    autofill: AutofillType.OneTimeCode, returnKey: ReturnKey.Send, autocorrection: true,
    secure: true, richTextEditing: true, emojisAllowed: true, hasNext: true, characterLimit: 12,
  });
  // A lone surrogate keeps its three-byte form, so that the bridge's rule for ill-formed text
  // applies (the push is dropped and the field stays as it was).
  keyboard.updateText('a\ud800', 2, 2);
  keyboard.show('', 0, 0);
  keyboard.show('x', 0, 1, {
    validation: CharacterValidation.Name,
    customRules: {
      rules: [{conditions: [{operator: ConditionOperator.CharacterRangeInclusive, value1: 48,
                             value2: 57}],
               action: CharacterAction.Allow},
              {conditions: [{operator: ConditionOperator.CharacterInString, stringValue: 'a"b'}],
               action: CharacterAction.Replace, actionValue: 95}],
      otherCharacterAction: CharacterAction.Block,
    },
  });
  const defaults = {keyboardType: 0, characterValidation: 0, lineType: 0,
                    autocapitalizationType: 0, autofillType: 0, returnKeyType: 0,
                    autocorrection: false, secure: false, richTextEditing: false,
                    emojisAllowed: false, hasNext: false, characterLimit: 0};
  assert.deepEqual(wasm.calls, [
    ['show', utf8('h\u00e9\u{1F600}'), 1, 4,
     {keyboardType: 6, characterValidation: 1, lineType: 2, autocapitalizationType: 2,
      autofillType: 4, returnKeyType: 2, autocorrection: true, secure: true,
      richTextEditing: true, emojisAllowed: true, hasNext: true, characterLimit: 12}],
    ['update', [0x61, 0xed, 0xa0, 0x80], 2, 2],
    ['show', [], 0, 0, defaults],
    ['show', utf8('x'), 0, 1, {
      ...defaults, characterValidation: 8,
      // The rules travel as a JSON text inside a string, as the bridge reads them.
      characterValidator: JSON.stringify({
        rules: [{conditions: [{conditionOperator: 5, conditionIntValue1: 48,
                               conditionIntValue2: 57}],
                 action: 0, actionIntValue: 0},
                {conditions: [{conditionOperator: 7, conditionIntValue1: 0, conditionIntValue2: 0,
                               conditionStringValue: 'a"b'}],
                 action: 4, actionIntValue: 95}],
        otherCharacterAction: 1, otherCharacterActionIntValue: 0}),
    }],
  ]);
  assert.equal(wasm.allocated, 0, 'every buffer the module allocated is freed');
});

test('a wrong argument throws a TypeError or RangeError naming it, and nothing crosses',
     async () => {
  const {wasm, keyboard} = await loaded();
  const rules = (condition) => ({customRules: {rules: [{conditions: [{operator: 0}, condition],
                                                        action: 0}]}});
  const cases = [
    [() => keyboard.show(5, 0, 0), TypeError, 'text'],
    [() => keyboard.show('a\0b', 0, 0), RangeError, 'text'],
    [() => keyboard.show('ab', 3, 3), RangeError, 'selectionStart'],
    [() => keyboard.show('ab', -1, 0), RangeError, 'selectionStart'],
    [() => keyboard.show('ab', 2, 1), RangeError, 'selectionEnd'],
    [() => keyboard.show('ab', 0, '1'), TypeError, 'selectionEnd'],
    [() => keyboard.updateText('ab', 0.5, 1), TypeError, 'selectionStart'],
    [() => keyboard.updateText(null, 0, 0), TypeError, 'text'],
    [() => keyboard.show('', 0, 0, 'secure'), TypeError, 'settings'],
    [() => keyboard.show('', 0, 0, {keyboardType: 7}), RangeError, 'settings.keyboardType'],
    [() => keyboard.show('', 0, 0, {validation: 1.5}), TypeError, 'settings.validation'],
    [() => keyboard.show('', 0, 0, {secure: 1}), TypeError, 'settings.secure'],
    [() => keyboard.show('', 0, 0, {characterLimit: -1}), RangeError, 'settings.characterLimit'],
    [() => keyboard.show('', 0, 0, {characterLimit: 2 ** 31}), RangeError,
     'settings.characterLimit'],
    [() => keyboard.show('', 0, 0, {validaton: 1}), TypeError, 'settings.validaton'],
    [() => keyboard.show('', 0, 0, {customRules: {rules: 'digits'}}), TypeError,
     'settings.customRules.rules'],
    [() => keyboard.show('', 0, 0, rules({operator: 20})), RangeError,
     'settings.customRules.rules[0].conditions[1].operator'],
    [() => keyboard.show('', 0, 0, rules({operator: 7, stringValue: 5})), TypeError,
     'settings.customRules.rules[0].conditions[1].stringValue'],
    [() => keyboard.show('', 0, 0, {customRules: {rules: [{conditions: [], action: 5}]}}),
     RangeError, 'settings.customRules.rules[0].action'],
    [() => keyboard.on('changed', () => {}), RangeError, 'event'],
    [() => keyboard.on('text', 'print'), TypeError, 'listener'],
    [() => keyboard.declareFields({id: 1}), TypeError, 'fields'],
    [() => keyboard.declareFields([{id: 1.5, x: 0, y: 0, width: 1, height: 1}]), TypeError,
     'fields[0].id'],
    [() => keyboard.declareFields([{id: 1, x: 0, y: NaN, width: 1, height: 1}]), RangeError,
     'fields[0].y'],
    [() => keyboard.declareFields([{id: 1, x: 0, y: 0, width: 1, height: 1, settings: {lineType: 3}}]),
     RangeError, 'fields[0].settings.lineType'],
  ];
  for (const [call, error, name] of cases) {
    assert.throws(call, (thrown) => {
      assert.ok(thrown instanceof error, `${name}: ${thrown}`);
      assert.match(thrown.message, new RegExp(`^${name.replace(/[[\].]/g, '\\$&')} `));
      return true;
    });
  }
  assert.deepEqual(wasm.calls, []);
  assert.equal(wasm.allocated, 0);
});

test('callbacks become events with JavaScript values; the text buffer goes back to the bridge',
     async () => {
  const {wasm, keyboard} = await loaded();
  const [text, shown, hidden, done, , cancel, special, height, hardware] = wasm.engine;
  const events = [];
  keyboard.on('text', (...args) => events.push(['text', ...args]));
  for (const name of ['shown', 'hidden', 'done', 'cancel', 'delete']) {
    keyboard.on(name, (...args) => events.push([name, ...args]));
  }
  keyboard.on('height', (pixels) => events.push(['height', pixels]));
  keyboard.on('hardwareKeyboard', (connected) => events.push(['hardwareKeyboard', connected]));
  keyboard.on('composition', (marked) => events.push(['composition', marked]));

  const buffer = 4096;
  wasm.HEAPU8.set([...utf8('\u00e9\u{1F600}'), 0], buffer);
  wasm.call(wasm.composition, 0, 1);
  wasm.call(text, buffer, 3, 3);
  wasm.call(wasm.composition, -1, -1);
  wasm.call(shown);
  wasm.call(hidden);
  wasm.call(done);
  wasm.call(cancel);
  wasm.call(special, 1);
  wasm.call(special, 2);  // Not a key the module knows: no event.
  wasm.call(height, 873n);
  wasm.call(hardware, 1);
  wasm.call(hardware, 0);
  assert.deepEqual(events, [
    ['composition', {start: 0, end: 1}], ['text', '\u00e9\u{1F600}', 3, 3], ['composition', null],
    ['shown'], ['hidden'], ['done'], ['cancel'], ['delete'], ['height', 873],
    ['hardwareKeyboard', true], ['hardwareKeyboard', false],
  ]);
  assert.deepEqual(wasm.freed, [buffer]);
});

test('a listener that throws leaves the others and the bridge alone; off and the remover remove',
     async () => {
  const {wasm, keyboard} = await loaded();
  const reported = [];
  const original = globalThis.reportError;
  globalThis.reportError = (error) => reported.push(error.message);
  try {
    const heard = [];
    keyboard.on('done', () => {
      throw new Error('the game broke');
    });
    const second = () => heard.push('second');
    const remove = keyboard.on('done', second);
    const third = () => heard.push('third');
    keyboard.on('done', third);
    assert.doesNotThrow(() => wasm.call(wasm.engine[3]));
    assert.deepEqual(heard, ['second', 'third']);
    assert.deepEqual(reported, ['the game broke']);
    remove();
    keyboard.off('done', third);
    wasm.call(wasm.engine[3]);
    assert.deepEqual(heard, ['second', 'third']);
  } finally {
    globalThis.reportError = original;
  }
});

test('the composition callback is set while someone listens, also on a fresh bridge', async () => {
  const {wasm, keyboard} = await loaded();
  assert.equal(wasm.composition, 0);
  const listener = () => {};
  keyboard.on('composition', listener);
  const callback = wasm.composition;
  assert.notEqual(callback, 0);
  keyboard.initialize();
  assert.equal(wasm.composition, callback);
  keyboard.off('composition', listener);
  assert.equal(wasm.composition, 0);
  keyboard.initialize();
  assert.equal(wasm.composition, 0);
});

test('field declarations need ABI version 3; there they cross as JSON and taps come back',
     async () => {
  const old = await loaded();
  assert.equal(old.keyboard.supportsFieldDeclarations, false);
  assert.throws(() => old.keyboard.declareFields([]), /C ABI version 2/);
  old.keyboard.on('fieldTapped', () => {});
  assert.deepEqual(old.wasm.calls, []);

  const {module, wasm, keyboard} = await loaded({abiVersion: 3});
  assert.equal(keyboard.supportsFieldDeclarations, true);
  const tapped = [];
  keyboard.on('fieldTapped', (id) => tapped.push(id));
  keyboard.declareFields([
    {id: 7, x: 10, y: 20.5, width: 300, height: 40, label: 'Name',
     settings: {autofill: module.AutofillType.Username}},
    {id: -1, x: 0, y: 0, width: 1, height: 1},
  ]);
  keyboard.declareFields(null);
  const configuration = module.configurationOf({autofill: module.AutofillType.Username});
  assert.deepEqual(wasm.calls, [
    ['declare', [{id: 7, x: 10, y: 20.5, width: 300, height: 40, label: 'Name', configuration},
                 {id: -1, x: 0, y: 0, width: 1, height: 1, label: '',
                  configuration: module.configurationOf({})}]],
    ['declare', []],
  ]);
  wasm.call(wasm.fieldTapped, 7);
  assert.deepEqual(tapped, [7]);
});

test('with ABI version 4 the reports made in a field carry its id; settings.fieldId names it',
     async () => {
  const {module, wasm, keyboard} = await loaded({abiVersion: 4});
  assert.equal(keyboard.supportsFieldIds, true);
  const [text, composition, done, cancel, key] = wasm.field;
  // The composition's field callback only while someone listens, as the plain one.
  assert.equal(composition, 0);
  const events = [];
  keyboard.on('text', (...args) => events.push(['text', ...args]));
  for (const name of ['done', 'cancel', 'delete', 'composition']) {
    keyboard.on(name, (...args) => events.push([name, ...args]));
  }
  const fieldComposition = wasm.field[1];
  assert.notEqual(fieldComposition, 0);
  const buffer = 4096;
  wasm.HEAPU8.set([...utf8('12'), 0], buffer);
  wasm.call(fieldComposition, 1, 0, 2);
  wasm.call(text, 1, buffer, 2, 2);
  wasm.call(fieldComposition, 1, -1, -1);
  wasm.call(done, 1);
  wasm.call(key, 2, 1);
  wasm.call(cancel, module.NoField);
  assert.deepEqual(events, [
    ['composition', {start: 0, end: 2}, 1], ['text', '12', 2, 2, 1], ['composition', null, 1],
    ['done', 1], ['delete', 2], ['cancel', -1],
  ]);
  assert.deepEqual(wasm.freed, [buffer]);
  // A fresh bridge gets them again.
  wasm.field = null;
  keyboard.initialize();
  assert.notEqual(wasm.field[1], 0);

  keyboard.show('', 0, 0, {fieldId: 0});
  keyboard.show('', 0, 0, {fieldId: 2147483647});
  assert.deepEqual(wasm.calls.filter((call) => call[0] === 'show').map((call) => call[4].fieldId),
                   [0, 2147483647]);
  wasm.calls.length = 0;
  for (const [fieldId, error] of [[-1, RangeError], [2147483648, RangeError], [1.5, TypeError],
                                  ['3', TypeError], [null, TypeError]]) {
    assert.throws(() => keyboard.show('', 0, 0, {fieldId}), (thrown) =>
      thrown instanceof error && thrown.message.startsWith('settings.fieldId'), String(fieldId));
  }
  assert.deepEqual(wasm.calls, []);
});

test('a declared field is shown with its settings and named by its id', async () => {
  const {module, wasm, keyboard} = await loaded({abiVersion: 4});
  const settings = {autofill: module.AutofillType.Password, secure: true};
  keyboard.declareFields([{id: 3, x: 0, y: 0, width: 10, height: 10, settings},
                          {id: -2, x: 0, y: 0, width: 10, height: 10}]);
  assert.throws(() => keyboard.declareFields([{id: 4, x: 0, y: 0, width: 1, height: 1,
                                               settings: {fieldId: 9}}]),
                (thrown) => thrown instanceof TypeError &&
                  thrown.message.startsWith('fields[0].settings.fieldId'));
  wasm.calls.length = 0;
  keyboard.showDeclaredField(3, 'pw', 2, 2);
  // A negative id names no field.
  keyboard.showDeclaredField(-2, '', 0, 0);
  assert.throws(() => keyboard.showDeclaredField(5, '', 0, 0), RangeError);
  assert.deepEqual(wasm.calls, [
    ['show', utf8('pw'), 2, 2, module.configurationOf({...settings, fieldId: 3})],
    ['show', [], 0, 0, module.configurationOf({})],
  ]);
});
