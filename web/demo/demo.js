// A "game" that draws its own text fields on a canvas and uses the keyboard bridge through its
// C ABI only. It declares where it draws its fields (NKBDeclareFields): the bridge lays real,
// labelled inputs over them, so a tap on a field raises the phone's keyboard on the first tap,
// screen readers list the fields and password managers fill them. The bridge names the tapped
// field (onFieldTapped) and the game answers with its show; the callbacks bring the validated
// text back; the log panel shows every callback as the host's transcripts do.
'use strict';

const fields = [
  {label: 'User name', config: {autofillType: 1, returnKeyType: 4}, text: ''},
  {label: 'Password', config: {autofillType: 2, secure: true}, text: ''},
  {label: 'PIN (4 digits)', config: {characterValidation: 1, keyboardType: 4, characterLimit: 4},
   text: ''},
  {label: 'Chat', config: {lineType: 2, characterLimit: 120, emojisAllowed: true}, text: '',
   lines: 3},
];
const canvas = document.getElementById('game');
const logPanel = document.getElementById('log');
const context = canvas.getContext('2d');
const start = performance.now();
let nkb = null;
let active = -1;
let selection = [0, 0];
let keyboardPixels = 0;
let marked = null;

function log(line) {
  const seconds = ((performance.now() - start) / 1000).toFixed(3);
  logPanel.textContent += seconds + ' ' + line + '\n';
  logPanel.scrollTop = logPanel.scrollHeight;
}

function layout() {
  const width = canvas.clientWidth;
  const ratio = window.devicePixelRatio || 1;
  canvas.width = Math.round(width * ratio);
  canvas.height = Math.round(430 * ratio);
  canvas.style.height = '430px';
  context.setTransform(ratio, 0, 0, ratio, 0, 0);
  let y = 64;
  for (const field of fields) {
    const height = 22 * (field.lines ?? 1) + 16;
    field.box = {x: 20, y: y + 18, width: width - 40, height};
    y += height + 34;
  }
  declareFields(ratio);
  draw();
}

// Where the fields are drawn, in the canvas's backing-store pixels, with their labels and the
// configuration their shows use. Declared again whenever the layout changes.
function declareFields(ratio) {
  if (!nkb || !nkb._NKBDeclareFields) {
    return;
  }
  const declaration = fields.map((field, id) => ({
    id, label: field.label, configuration: field.config,
    x: field.box.x * ratio, y: field.box.y * ratio,
    width: field.box.width * ratio, height: field.box.height * ratio,
  }));
  withCString(JSON.stringify(declaration), (json) => nkb._NKBDeclareFields(json));
}

function shown(field) {
  return field.config.secure ? '\u2022'.repeat(field.text.length) : field.text;
}

function draw() {
  const width = canvas.clientWidth;
  context.fillStyle = '#1d2030';
  context.fillRect(0, 0, width, 430);
  context.fillStyle = '#8fd';
  context.font = 'bold 20px system-ui, sans-serif';
  context.fillText('Keyboard bridge demo', 20, 36);
  fields.forEach((field, index) => {
    const {x, y, width: boxWidth, height} = field.box;
    context.fillStyle = '#aab';
    context.font = '13px system-ui, sans-serif';
    context.fillText(field.label, x, y - 6);
    context.fillStyle = index === active ? '#2b3350' : '#252838';
    context.fillRect(x, y, boxWidth, height);
    context.strokeStyle = index === active ? '#8fd' : '#445';
    context.strokeRect(x + 0.5, y + 0.5, boxWidth - 1, height - 1);
    context.fillStyle = '#eef';
    context.font = '17px system-ui, sans-serif';
    const text = shown(field);
    const lines = text.split('\n');
    lines.forEach((line, row) => context.fillText(line, x + 8, y + 22 + row * 22));
    if (index === active) {
      // The caret after the selection's end, on its line; marked letters underlined.
      const before = text.slice(0, selection[1]).split('\n');
      const row = before.length - 1;
      const caretX = x + 8 + context.measureText(before[row]).width;
      context.fillStyle = '#8fd';
      context.fillRect(caretX, y + 7 + row * 22, 2, 20);
      if (marked) {
        const left = x + 8 + context.measureText(text.slice(0, marked[0]).split('\n').pop()).width;
        const right = x + 8 + context.measureText(text.slice(0, marked[1]).split('\n').pop()).width;
        context.fillRect(left, y + 27 + row * 22, right - left, 1);
      }
    }
  });
  context.fillStyle = '#667';
  context.font = '12px system-ui, sans-serif';
  context.fillText(`keyboard: ${keyboardPixels} px`, 20, 420);
}

function callbacks() {
  const text = nkb.addFunction((pointer, from, to) => {
    const value = nkb.UTF8ToString(pointer);
    nkb._NKBFree(pointer);
    log(`onTextEditUpdate ${JSON.stringify(active >= 0 && fields[active].config.secure ? '*'.repeat(value.length) : value)} ${from} ${to}`);
    if (active >= 0) {
      fields[active].text = value;
      selection = [from, to];
    }
    draw();
  }, 'viii');
  const simple = (name, action) => nkb.addFunction(() => {
    log(name);
    action?.();
    draw();
  }, 'v');
  return [
    text,
    simple('onKeyboardShow'),
    simple('onKeyboardHide', () => { active = -1; }),
    simple('onKeyboardDone', () => focusField(active + 1 < fields.length - 1 ? active + 1 : -1)),
    simple('onKeyboardNext'),
    simple('onKeyboardCancel', () => { active = -1; }),
    nkb.addFunction((key) => log(`onKeyboardDelete ${key}`), 'vi'),
    nkb.addFunction((pixels) => {
      keyboardPixels = Number(pixels);
      log(`onKeyboardHeightChanged ${pixels}`);
      draw();
    }, 'vj'),
    nkb.addFunction((attached) => log(`onHardwareKeyboardChanged ${attached}`), 'vi'),
  ];
}

function withCString(text, call) {
  const size = nkb.lengthBytesUTF8(text) + 1;
  const pointer = nkb._malloc(size);
  nkb.stringToUTF8(text, pointer, size);
  try {
    call(pointer);
  } finally {
    nkb._free(pointer);
  }
}

function focusField(index) {
  if (index < 0) {
    active = -1;
    nkb._NKBHideKeyboard();
    draw();
    return;
  }
  active = index;
  const field = fields[index];
  selection = [field.text.length, field.text.length];
  marked = null;
  withCString(field.text, (text) => withCString(JSON.stringify(field.config), (config) =>
    nkb._NKBShowKeyboard(text, field.text.length, field.text.length, config)));
  draw();
}

// Taps on the game never take the focus from the bridge's input.
canvas.addEventListener('mousedown', (event) => event.preventDefault());
// Taps on the declared fields reach the bridge's inputs over them, and the bridge names the field
// (onFieldTapped); a tap elsewhere on the canvas is the game's: it puts the keyboard away. (A
// bridge without declarations, before C ABI version 3, leaves every tap to the canvas.)
canvas.addEventListener('pointerup', (event) => {
  const rect = canvas.getBoundingClientRect();
  const x = event.clientX - rect.left;
  const y = event.clientY - rect.top;
  const index = fields.findIndex(({box}) => x >= box.x && x <= box.x + box.width &&
                                             y >= box.y && y <= box.y + box.height);
  if (index >= 0 && index !== active) {
    focusField(index);
  } else if (index < 0 && active >= 0) {
    focusField(-1);
  }
});
window.addEventListener('resize', layout);

NkbModule({canvas, printErr: (line) => log('log ' + line)}).then((module) => {
  nkb = module;
  const table = callbacks();
  nkb._NKBInitialize(...table);
  nkb._NKBSetCompositionCallback(nkb.addFunction((from, to) => {
    marked = from >= 0 ? [from, to] : null;
    log(`onComposition ${from} ${to}`);
  }, 'vii'));
  if (nkb._NKBSetFieldTappedCallback) {
    nkb._NKBSetFieldTappedCallback(nkb.addFunction((id) => {
      log(`onFieldTapped ${id}`);
      if (id !== active && id >= 0 && id < fields.length) {
        focusField(id);
      }
    }, 'vi'));
  }
  nkb._NKBEnableUpdates();
  log(`bridge ready (C ABI version ${nkb._NKBAbiVersion()}): tap a field`);
  layout();
});
