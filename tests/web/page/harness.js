// The browser tests' engine, every callback written as a transcript line as the native scenario
// runner writes it, stamped with the page's clock. The page's query picks how the engine reaches
// the bridge: api=abi (the default) calls the C ABI of nkb.js, api=module goes through the
// JavaScript module (nkb-keyboard.js), api=game loads the C++ game example, which is its own
// engine and prints its callbacks, api=demo loads the web demo, whose log panel is the transcript.
'use strict';

const transcript = [];
let origin = 0;
let nkb = null;
const api = new URLSearchParams(location.search).get('api') ?? 'abi';

// A JSON-like literal: printable ASCII as it is, every other UTF-16 unit as a \u escape.
function quote(text) {
  let quoted = '"';
  for (let index = 0; index < text.length; ++index) {
    const unit = text.charCodeAt(index);
    if (unit === 0x22 || unit === 0x5c) {
      quoted += '\\' + text[index];
    } else if (unit >= 0x20 && unit <= 0x7e) {
      quoted += text[index];
    } else {
      quoted += '\\u' + unit.toString(16).padStart(4, '0');
    }
  }
  return quoted + '"';
}

function write(body) {
  const seconds = (performance.now() - origin) / 1000;
  transcript.push(seconds.toFixed(3) + ' ' + body);
}

// UTF-8 of the text unit by unit, so that a lone surrogate reaches the bridge as the bad bytes
// it is (its three-byte form), as the native runner sends it.
function utf8(text) {
  const bytes = [];
  for (let index = 0; index < text.length; ++index) {
    let codePoint = text.charCodeAt(index);
    const next = text.charCodeAt(index + 1);
    if (codePoint >= 0xd800 && codePoint <= 0xdbff && next >= 0xdc00 && next <= 0xdfff) {
      codePoint = 0x10000 + ((codePoint - 0xd800) << 10) + (next - 0xdc00);
      ++index;
    }
    if (codePoint < 0x80) {
      bytes.push(codePoint);
    } else if (codePoint < 0x800) {
      bytes.push(0xc0 | (codePoint >> 6), 0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
      bytes.push(0xe0 | (codePoint >> 12), 0x80 | ((codePoint >> 6) & 0x3f), 0x80 | (codePoint & 0x3f));
    } else {
      bytes.push(0xf0 | (codePoint >> 18), 0x80 | ((codePoint >> 12) & 0x3f),
                 0x80 | ((codePoint >> 6) & 0x3f), 0x80 | (codePoint & 0x3f));
    }
  }
  return bytes;
}

// Calls the function with the text as a NUL-terminated UTF-8 string in the module's memory.
function withCString(text, call) {
  const bytes = utf8(text);
  const pointer = nkb._malloc(bytes.length + 1);
  nkb.HEAPU8.set(bytes, pointer);
  nkb.HEAPU8[pointer + bytes.length] = 0;
  try {
    return call(pointer);
  } finally {
    nkb._free(pointer);
  }
}

// The platform's state of the hidden input that serves the engine's field, or null.
function currentView() {
  if (nkb === null) {
    return null;
  }
  const pointer = nkb._nkbWebInspectCurrentView();
  const view = JSON.parse(nkb.UTF8ToString(pointer));
  nkb._NKBFree(pointer);
  return view;
}

// Text of a secure field is written as one '*' per UTF-16 unit, as the native runner does. A
// report that names a declared field is that field's, which may not be the one being edited.
function masked(text, fieldId) {
  const declared = fieldId === undefined || fieldId < 0 ? null :
    document.querySelector('[data-nkb-field="' + fieldId + '"]');
  const view = currentView();
  const secure = declared ? declared.type === 'password' : view && view.secure;
  return secure ? '*'.repeat(text.length) : text;
}

const decoder = new TextDecoder();

// A report made in a field ends with " field=N" when the field's show named it, as the native
// runner writes it; NO_FIELD (-1) and an engine that does not name fields add nothing.
function inField(line, fieldId) {
  return fieldId === undefined || fieldId < 0 ? line : line + ' field=' + fieldId;
}

function makeCallbacks() {
  const on = (name) => nkb.addFunction(() => write(name), 'v');
  const text = (fieldId, pointer, start, end) => {
    let length = 0;
    while (nkb.HEAPU8[pointer + length] !== 0) {
      ++length;
    }
    const decoded = decoder.decode(nkb.HEAPU8.subarray(pointer, pointer + length));
    write(inField('onTextEditUpdate ' + quote(masked(decoded, fieldId)) + ' ' + start + ' ' + end,
                  fieldId));
    nkb._NKBFree(pointer);
  };
  return [
    nkb.addFunction((pointer, start, end) => text(undefined, pointer, start, end), 'viii'),
    on('onKeyboardShow'),
    on('onKeyboardHide'),
    on('onKeyboardDone'),
    on('onKeyboardNext'),
    on('onKeyboardCancel'),
    nkb.addFunction((key) => write('onKeyboardDelete ' + key), 'vi'),
    nkb.addFunction((height) => write('onKeyboardHeightChanged ' + height), 'vj'),
    nkb.addFunction((attached) => write('onHardwareKeyboardChanged ' + attached), 'vi'),
    nkb.addFunction((start, end) => write('onComposition ' + start + ' ' + end), 'vii'),
    nkb.addFunction((id) => write('onFieldTapped ' + id), 'vi'),
    // The field callbacks (C ABI version 4): text, composition, done, cancel, delete.
    nkb.addFunction(text, 'viiii'),
    nkb.addFunction((fieldId, start, end) =>
      write(inField('onComposition ' + start + ' ' + end, fieldId)), 'viii'),
    nkb.addFunction((fieldId) => write(inField('onKeyboardDone', fieldId)), 'vi'),
    nkb.addFunction((fieldId) => write(inField('onKeyboardCancel', fieldId)), 'vi'),
    nkb.addFunction((fieldId, key) => write(inField('onKeyboardDelete ' + key, fieldId)), 'vii'),
  ];
}

// The field callbacks, the composition's among them only while it is on.
function setFieldCallbacks(composition) {
  if (nkb._NKBSetFieldCallbacks) {
    nkb._NKBSetFieldCallbacks(callbacks[11], composition ? callbacks[12] : 0, callbacks[13],
                              callbacks[14], callbacks[15]);
  }
}

let callbacks = null;
let tracingFocus = false;
let tracingTapFocus = false;
// The engine's last declaration, as it gave it.
let declaration = [];

// The game's canvas and where it draws a declared field, in CSS pixels of the page: the
// declaration's backing-store pixels scaled to the canvas's box.
function fieldRect(id) {
  const field = declaration.find((candidate) => candidate && candidate.id === id);
  if (!field) {
    throw new Error('no declared field ' + id);
  }
  const canvas = document.getElementById('game');
  const box = canvas.getBoundingClientRect();
  const scaleX = box.width / canvas.width;
  const scaleY = box.height / canvas.height;
  return {x: box.left + field.x * scaleX, y: box.top + field.y * scaleY,
          width: field.width * scaleX, height: field.height * scaleY};
}

// The events of a tap that a phone browser counts as the player's gesture, and the one being
// dispatched now (window.event is the event whose listeners run).
const gestureEvents = new Set(['pointerdown', 'pointerup', 'touchstart', 'touchend', 'mousedown',
                               'mouseup', 'click']);
let focusCall = null;
const plainFocus = HTMLElement.prototype.focus;
HTMLElement.prototype.focus = function (...args) {
  const outer = window.event;
  const previous = focusCall;
  focusCall = outer && outer.isTrusted && gestureEvents.has(outer.type) ? outer.type : 'none';
  try {
    return plainFocus.apply(this, args);
  } finally {
    focusCall = previous;
  }
};

// The engine's commands through the C ABI.
function abiEngine() {
  // The platform's log lines reach the transcript as the native runner writes them.
  return NkbModule({canvas: document.getElementById('game'),
                    printErr: (line) => write('log ' + quote(line))}).then((module) => {
    nkb = module;
    callbacks = makeCallbacks();
    return {command: abiCommand,
            compositionCallback: (on) => {
              nkb._NKBSetCompositionCallback(on ? callbacks[9] : 0);
              setFieldCallbacks(on);
            }};
  });
}

function abiCommand(command, args) {
  switch (command) {
    case 'init':
      nkb._NKBInitialize(...callbacks.slice(0, 9));
      nkb._NKBSetCompositionCallback(callbacks[9]);
      if (nkb._NKBSetFieldTappedCallback) {
        nkb._NKBSetFieldTappedCallback(callbacks[10]);
      }
      setFieldCallbacks(true);
      break;
    case 'declare':
      if (nkb._NKBDeclareFields) {
        withCString(args[0], (json) => nkb._NKBDeclareFields(json));
      }
      break;
    case 'enable-updates':
      nkb._NKBEnableUpdates();
      break;
    case 'disable-updates':
      nkb._NKBDisableUpdates();
      break;
    case 'show':
      withCString(args[0], (text) => withCString(args[3], (config) =>
        nkb._NKBShowKeyboard(text, args[1], args[2], config)));
      break;
    case 'hide':
      nkb._NKBHideKeyboard();
      break;
    case 'restore':
      nkb._NKBRestoreKeyboard();
      break;
    case 'update':
      withCString(args[0], (text) => nkb._NKBUpdateTextEdit(text, args[1], args[2]));
      break;
    case 'request-update':
      nkb._NKBRequestTextEditUpdate();
      break;
    case 'enable-hw-updates':
      nkb._NKBEnableHardwareKeyboardUpdates();
      break;
    case 'disable-hw-updates':
      nkb._NKBDisableHardwareKeyboardUpdates();
      break;
    default:
      throw new Error('not an engine command: ' + command);
  }
}

// A scenario's configuration JSON as the module's settings: the same keys under the module's
// names, custom rules as objects.
function settingsOf(configurationJson) {
  const names = {keyboardType: 'keyboardType', characterValidation: 'validation',
                 lineType: 'lineType', autocapitalizationType: 'autocapitalization',
                 autofillType: 'autofill', returnKeyType: 'returnKey',
                 autocorrection: 'autocorrection', secure: 'secure',
                 richTextEditing: 'richTextEditing', emojisAllowed: 'emojisAllowed',
                 hasNext: 'hasNext', characterLimit: 'characterLimit', fieldId: 'fieldId'};
  const settings = {};
  for (const [key, value] of Object.entries(JSON.parse(configurationJson))) {
    if (key === 'characterValidator') {
      const rules = JSON.parse(value);
      settings.customRules = {
        rules: rules.rules.map((rule) => ({
          conditions: rule.conditions.map((condition) => ({
            operator: condition.conditionOperator, value1: condition.conditionIntValue1,
            value2: condition.conditionIntValue2, stringValue: condition.conditionStringValue,
          })),
          action: rule.action, actionValue: rule.actionIntValue,
        })),
        otherCharacterAction: rules.otherCharacterAction,
        otherCharacterActionValue: rules.otherCharacterActionIntValue,
      };
    } else if (names[key] === undefined) {
      throw new Error('no setting of the module for ' + key);
    } else {
      settings[names[key]] = value;
    }
  }
  return settings;
}

// A scenario's declaration JSON through the module, each field's configuration as settings. The
// module refuses what the C ABI would skip (JSON that is not an array, elements without an
// integer id or with values of the wrong types): such a declaration changes nothing, as there.
function declareThroughModule(keyboard, json) {
  let fields;
  try {
    fields = JSON.parse(json).map(({configuration, ...field}) => ({
      ...field, settings: settingsOf(JSON.stringify(configuration ?? {})),
    }));
  } catch (error) {
    return;
  }
  try {
    keyboard.declareFields(fields);
  } catch (error) {
    if (!(error instanceof TypeError || error instanceof RangeError)) throw error;
  }
}

// The engine's commands through the JavaScript module; the C ABI's module only for the
// inspections (view, state).
async function moduleEngine() {
  const {load} = await import('../nkb-keyboard.js');
  const keyboard = await load({
    canvas: document.getElementById('game'),
    updates: false,
    onLog: (line) => write('log ' + quote(line)),
    factory: (options) => NkbModule(options).then((module) => (nkb = module)),
  });
  keyboard.on('text', (text, start, end, fieldId) =>
    write(inField('onTextEditUpdate ' + quote(masked(text, fieldId)) + ' ' + start + ' ' + end,
                  fieldId)));
  for (const [event, name] of [['shown', 'onKeyboardShow'], ['hidden', 'onKeyboardHide'],
                               ['done', 'onKeyboardDone'], ['cancel', 'onKeyboardCancel'],
                               ['delete', 'onKeyboardDelete 1']]) {
    keyboard.on(event, (fieldId) => write(inField(name, fieldId)));
  }
  keyboard.on('height', (pixels) => write('onKeyboardHeightChanged ' + pixels));
  keyboard.on('hardwareKeyboard', (connected) =>
    write('onHardwareKeyboardChanged ' + (connected ? 1 : 0)));
  keyboard.on('fieldTapped', (id) => write('onFieldTapped ' + id));
  const composition = (marked, fieldId) =>
    write(inField('onComposition ' + (marked ? marked.start + ' ' + marked.end : '-1 -1'), fieldId));
  const compositionCallback = (on) => {
    if (on) keyboard.on('composition', composition);
    else keyboard.off('composition', composition);
  };
  const methods = {
    'enable-updates': 'enableUpdates', 'disable-updates': 'disableUpdates', 'hide': 'hide',
    'restore': 'restore', 'request-update': 'requestTextEditUpdate',
    'enable-hw-updates': 'enableHardwareKeyboardUpdates',
    'disable-hw-updates': 'disableHardwareKeyboardUpdates',
  };
  const command = (name, args) => {
    if (name === 'init') {
      keyboard.initialize();
      compositionCallback(true);
    } else if (name === 'show') {
      keyboard.show(args[0], args[1], args[2], settingsOf(args[3]));
    } else if (name === 'update') {
      keyboard.updateText(args[0], args[1], args[2]);
    } else if (name === 'declare') {
      declareThroughModule(keyboard, args[0]);
    } else if (methods[name] !== undefined) {
      keyboard[methods[name]]();
    } else {
      throw new Error('not an engine command: ' + name);
    }
  };
  return {command, compositionCallback};
}

// The C++ game example: its printed lines are the transcript.
function gameEngine() {
  return new Promise((resolve, reject) => {
    window.Module = {
      canvas: document.getElementById('game'),
      print: (line) => write(line),
      printErr: (line) => write('log ' + quote(line)),
      onRuntimeInitialized: () => resolve({
        command: (name) => {
          throw new Error('the game is its own engine: no ' + name);
        },
        compositionCallback: () => {
          throw new Error('the game is its own engine');
        },
      }),
    };
    const script = document.createElement('script');
    script.src = '../cpp-game/game.js';
    script.onerror = () => reject(new Error('no C++ game in the site'));
    document.body.append(script);
  });
}

// The web demo on this page's canvas, with the log panel it writes into.
async function demoEngine() {
  const panel = document.createElement('div');
  panel.id = 'log';
  document.body.append(panel);
  // The module's evaluation ends once the demo's bridge is ready.
  await import('../demo.js');
  return {
    command: (name) => {
      throw new Error('the demo is its own engine: no ' + name);
    },
    compositionCallback: () => {
      throw new Error('the demo is its own engine');
    },
    lines: () => panel.textContent.split('\n').filter((line) => line !== ''),
    start: () => {
      panel.textContent = '';
    },
  };
}

const engines = {abi: abiEngine, module: moduleEngine, game: gameEngine, demo: demoEngine};
let engine = null;

// Whether anything woke the page: the timer callbacks that have run since the last count. And
// how late the latest timer ran that came later than its time (a browser may clamp a delay
// below 4 ms to 4): a clock that moves only when the driver moves it runs every timer on time.
let timersRun = 0;
let timerLateness = 0;
const pageSetTimeout = window.setTimeout;
window.setTimeout = (callback, delay = 0, ...rest) => {
  const due = performance.now() + Math.max(Number(delay) || 0, 4);
  return pageSetTimeout((...args) => {
    ++timersRun;
    const late = performance.now() - due;
    if (late >= 1) timerLateness = late;
    callback(...args);
  }, delay, ...rest);
};

window.harness = {
  ready: engines[api]().then((made) => {
    engine = made;
    return true;
  }),

  // Starts a session: the transcript's clock reads 0 from here.
  start() {
    origin = performance.now();
    transcript.length = 0;
    timersRun = 0;
    timerLateness = 0;
    compositionWrites.length = 0;
    engine.start?.();
  },

  timers() {
    write('timers ' + (timersRun > 0 ? 'some' : 'none'));
    timersRun = 0;
  },

  // How late, in milliseconds, a timer of this session ran, if any ran 1 ms late or more.
  timerLateness() {
    return timerLateness;
  },

  now() {
    return performance.now() - origin;
  },

  lines() {
    return engine.lines?.() ?? transcript.slice();
  },

  compositionCallback(on) {
    engine.compositionCallback(on);
  },

  echo(text) {
    write('echo ' + quote(text));
  },

  view() {
    const view = currentView();
    if (!view) {
      write('view none');
      return;
    }
    write('view ' + view.name + ' ' + quote(masked(view.text)) + ' ' + view.start + ' ' + view.end +
          ' focus=' + view.focus + ' keyboardType=' + view.keyboardType + ' autocorrection=' +
          view.autocorrection + ' autocapitalization=' + view.autocapitalization +
          ' returnKeyType=' + view.returnKeyType + ' secure=' + view.secure + ' shortcuts=' +
          view.shortcuts);
  },

  state() {
    const names = ['Hidden', 'PendingShow', 'Visible', 'PendingHide', 'PendingReshow'];
    const state = nkb._NKBInspectKeyboardState();
    write('state ' + (names[state] ?? 'None') + ' visible=' + nkb._NKBInspectKeyboardVisible() +
          ' height=' + nkb._NKBInspectKeyboardHeight());
  },

  // From now on each focus of a hidden input is a transcript line, with whether it came inside
  // a user's gesture.
  traceFocus() {
    tracingFocus = true;
  },

  // From now on each focus of a hidden input or a declared field is a transcript line with the
  // trusted event of a tap whose handling made it: "inside=pointerdown", say, or "inside=none"
  // for a focus made outside any (the bridge's update) and "inside=browser" for one the browser
  // made on its own. Phone browsers raise the keyboard only for the first kind.
  traceTapFocus() {
    tracingTapFocus = true;
  },

  // The centre of the place where the game draws the declared field, in CSS pixels.
  fieldPoint(id) {
    const rect = fieldRect(id);
    return {x: rect.x + rect.width / 2, y: rect.y + rect.height / 2};
  },

  // A password manager fills the field the page has where the game draws field ID: the value
  // is set and announced with an input event, as browsers' autofill does. Nothing when the page
  // has no input there.
  fill(id, text) {
    const {x, y} = harness.fieldPoint(id);
    const target = document.elementFromPoint(x, y);
    if (!target || !('value' in target) || !(target instanceof HTMLInputElement ||
                                              target instanceof HTMLTextAreaElement)) {
      return;
    }
    target.value = text;
    target.dispatchEvent(new Event('input', {bubbles: true}));
    target.dispatchEvent(new Event('change', {bubbles: true}));
  },

  // The declared fields the page has laid over the canvas: label, kind and place in CSS pixels
  // relative to where the game draws them (0 0 when they match).
  declaredFields() {
    const fields = [];
    for (const element of document.querySelectorAll('[data-nkb-field]')) {
      const id = Number(element.getAttribute('data-nkb-field'));
      const rect = element.getBoundingClientRect();
      const drawn = fieldRect(id);
      fields.push('declared ' + id + ' ' + quote(element.getAttribute('aria-label') ?? '') + ' ' +
                  element.localName + (element.type ? ' type=' + element.type : '') +
                  ' autocomplete=' + element.getAttribute('autocomplete') + ' offset=' +
                  Math.round(rect.x - drawn.x) + ',' + Math.round(rect.y - drawn.y) + ' size=' +
                  Math.round(rect.width) + 'x' + Math.round(rect.height));
    }
    if (fields.length === 0) {
      write('declared none');
    }
    for (const line of fields) {
      write(line);
    }
  },

  emojiRanges() {
    const pointer = nkb._nkbWebEmojiRanges();
    const ranges = nkb.UTF8ToString(pointer);
    nkb._NKBFree(pointer);
    return ranges;
  },

  // One engine command of a scenario, with its arguments as the scenario gives them.
  engine(command, args) {
    if (command === 'declare') {
      // Kept as the engine gave it, to find where a declared field is drawn.
      try {
        declaration = JSON.parse(args[0]);
      } catch (error) {
        declaration = [];
      }
      if (!Array.isArray(declaration)) {
        declaration = [];
      }
    }
    engine.command(command, args);
  },

  // The hidden input that has the focus as a transcript line: its kind, text, selection and the
  // attributes that carry the traits.
  field() {
    const active = document.activeElement;
    if (!active || !nkbKind(active)) {
      write('field none');
      return;
    }
    const attribute = (name) => ' ' + name + '=' + active.getAttribute(name);
    write('field ' + nkbKind(active) + ' ' + quote(masked(active.value)) +
          ' ' + active.selectionStart + ' ' + active.selectionEnd + ' type=' + active.type +
          attribute('inputmode') + attribute('enterkeyhint') + attribute('autocomplete') +
          attribute('autocapitalize'));
  },

  // The hidden input that has the focus: its kind, text and selection.
  focused() {
    const active = document.activeElement;
    if (!active || !nkbKind(active)) {
      return null;
    }
    return {kind: nkbKind(active), type: active.type, value: active.value,
            start: active.selectionStart, end: active.selectionEnd,
            inputMode: active.getAttribute('inputmode'),
            enterKeyHint: active.getAttribute('enterkeyhint'),
            autocomplete: active.getAttribute('autocomplete')};
  },
};

// The user's input events the page has seen, by kind: a driver whose input reaches the page on
// the browser's own time (Firefox's, from its privileged side) waits for them.
const inputCounts = {keyup: 0, composition: 0, paste: 0};
for (const [type, kind] of [['keyup', 'keyup'], ['compositionupdate', 'composition'],
                            ['compositionend', 'composition'], ['paste', 'paste']]) {
  window.addEventListener(type, () => ++inputCounts[kind], true);
}
window.harness.inputCounts = () => ({...inputCounts});

// Whether the browser's input method composes in a hidden input now. The element's blur ends a
// composition (WebKit's, played on the page, ends without an event); a window losing the focus
// leaves the element active and its composition going.
let composing = false;
window.addEventListener('compositionstart', () => { composing = true; }, true);
window.addEventListener('compositionend', () => { composing = false; }, true);
window.addEventListener('blur', (event) => {
  if (nkbKind(event.target) && document.activeElement !== event.target) composing = false;
}, true);
window.harness.composing = () => composing;

// The page's writes into the bridge's elements (the value, a range of it, the selection) while
// the browser's input method composes there. A write that leaves the element as it was, or moves
// only the selection of letters the input method composes, is needless: the browser may end its
// composition for any write. The browser's own edits, which the page plays for WebKit
// (ime-events.js), are not the bridge's.
const compositionWrites = [];
let textWritten = false;
function watchWrites(prototype) {
  const property = (name) => Object.getOwnPropertyDescriptor(prototype, name);
  const record = (element, what, write) => {
    if (!composing || !nkbKind(element) || window.nkbImeEvents?.editing) {
      return write();
    }
    const before = [element.value, element.selectionStart, element.selectionEnd];
    const result = write();
    const textChanged = element.value !== before[0];
    const selectionChanged = element.selectionStart !== before[1] ||
      element.selectionEnd !== before[2];
    // A selection placed right after the text it belongs with is part of that write.
    const needless = textChanged ? false : !(selectionChanged && textWritten);
    if (textChanged && !textWritten) {
      textWritten = true;
      queueMicrotask(() => { textWritten = false; });
    }
    compositionWrites.push({what, text: element.value, needless});
    return result;
  };
  const value = property('value');
  Object.defineProperty(prototype, 'value', {...value, set(text) {
    record(this, 'value', () => value.set.call(this, text));
  }});
  for (const name of ['selectionStart', 'selectionEnd', 'selectionDirection']) {
    const selection = property(name);
    Object.defineProperty(prototype, name, {...selection, set(position) {
      record(this, name, () => selection.set.call(this, position));
    }});
  }
  for (const name of ['setRangeText', 'setSelectionRange', 'select']) {
    const method = prototype[name];
    prototype[name] = function (...args) {
      return record(this, name, () => method.apply(this, args));
    };
  }
}
watchWrites(HTMLInputElement.prototype);
watchWrites(HTMLTextAreaElement.prototype);
// The writes so far (each {what, text: the element's value after it, needless}), and from now
// on none.
window.harness.compositionWrites = () => compositionWrites.splice(0);
window.harness.compositionWritesLine = () => {
  const writes = window.harness.compositionWrites();
  write('composition-writes ' + (writes.length === 0 ? 'none' : writes.map(
    ({what, needless}) => what + (needless ? ' (needless)' : '')).join(' ')));
};

// The bridge's element: a hidden input ("single-line", "multiline") or a declared field
// ("field ID"); null for any other.
function nkbKind(element) {
  if (!element || !element.getAttribute) {
    return null;
  }
  if (element.hasAttribute('data-nkb-input')) {
    return element.getAttribute('data-nkb-input');
  }
  if (element.hasAttribute('data-nkb-field')) {
    return 'field ' + element.getAttribute('data-nkb-field');
  }
  return null;
}

// The on-screen keyboard is played by the test driver (where it plays it: Chromium's geometry
// override): it hears of every focus and blur of the bridge's elements, with the page's time.
for (const kind of ['focusin', 'focusout']) {
  document.addEventListener(kind, (event) => {
    const nkb = nkbKind(event.target);
    if (!nkb) {
      return;
    }
    if (tracingFocus && kind === 'focusin') {
      write('focus ' + nkb + ' gesture=' + (navigator.userActivation.isActive ? 1 : 0));
    }
    if (tracingTapFocus && kind === 'focusin') {
      write('focus ' + nkb + ' inside=' + (focusCall ?? 'browser'));
    }
    if (typeof window.nkbKeyboardPlayer === 'function') {
      window.nkbKeyboardPlayer(JSON.stringify({
        kind, time: performance.now() - origin,
        gesture: navigator.userActivation ? navigator.userActivation.isActive : null,
      }));
    }
  });
}
