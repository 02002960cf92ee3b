// A "game" that draws its own text fields on a canvas and edits them with the phone's keyboard
// through the bridge's JavaScript module. It declares where it draws its fields: the bridge lays
// real, labelled inputs over them, so a tap on a field raises the phone's keyboard on the first
// tap, screen readers list the fields and password managers fill them. The bridge names the
// tapped field and the game answers with its show; the events bring the validated text back; the
// log panel shows every event.
import {AutofillType, CharacterValidation, KeyboardType, LineType, ReturnKey, load}
  from './nkb-keyboard.js';

const fields = [
  {label: 'User name', settings: {autofill: AutofillType.Username, returnKey: ReturnKey.Go}},
  {label: 'Password', settings: {autofill: AutofillType.Password, secure: true}},
  {label: 'PIN (4 digits)', settings: {validation: CharacterValidation.Integer,
                                       keyboardType: KeyboardType.NumberPad, characterLimit: 4}},
  {label: 'Chat', lines: 3, settings: {lineType: LineType.MultiLineNewline, characterLimit: 120,
                                       emojisAllowed: true}},
].map((field) => ({...field, text: ''}));
// The log-in button under the fields: a tap reports what the form holds (the password masked).
const button = {label: 'Log in', box: null};
const canvasHeight = 480;
const canvas = document.getElementById('game');
const logPanel = document.getElementById('log');
const context = canvas.getContext('2d');
const start = performance.now();
let active = -1;
let caret = 0;
let marked = null;
let keyboardPixels = 0;

function log(line) {
  logPanel.textContent += `${((performance.now() - start) / 1000).toFixed(3)} ${line}\n`;
  logPanel.scrollTop = logPanel.scrollHeight;
}

function layout() {
  const ratio = window.devicePixelRatio || 1;
  canvas.width = Math.round(canvas.clientWidth * ratio);
  canvas.height = Math.round(canvasHeight * ratio);
  canvas.style.height = `${canvasHeight}px`;
  context.setTransform(ratio, 0, 0, ratio, 0, 0);
  let y = 64;
  for (const field of fields) {
    const height = 22 * (field.lines ?? 1) + 16;
    field.box = {x: 20, y: y + 18, width: canvas.clientWidth - 40, height};
    y += height + 34;
  }
  button.box = {x: 20, y: y - 8, width: 120, height: 40};
  // Where the fields are drawn, in the canvas's backing-store pixels, again at every layout.
  if (keyboard.supportsFieldDeclarations) {
    keyboard.declareFields(fields.map(({label, settings, box}, id) => ({
      id, label, settings, x: box.x * ratio, y: box.y * ratio,
      width: box.width * ratio, height: box.height * ratio,
    })));
  }
  draw();
}

function draw() {
  context.fillStyle = '#1d2030';
  context.fillRect(0, 0, canvas.clientWidth, canvasHeight);
  context.fillStyle = '#8fd';
  context.font = 'bold 20px system-ui, sans-serif';
  context.fillText('Keyboard bridge demo', 20, 36);
  fields.forEach((field, index) => {
    const {x, y, width, height} = field.box;
    const text = field.settings.secure ? '\u2022'.repeat(field.text.length) : field.text;
    context.fillStyle = '#aab';
    context.font = '13px system-ui, sans-serif';
    context.fillText(field.label, x, y - 6);
    context.fillStyle = index === active ? '#2b3350' : '#252838';
    context.fillRect(x, y, width, height);
    context.strokeStyle = index === active ? '#8fd' : '#445';
    context.strokeRect(x + 0.5, y + 0.5, width - 1, height - 1);
    context.fillStyle = '#eef';
    context.font = '17px system-ui, sans-serif';
    text.split('\n').forEach((line, row) => context.fillText(line, x + 8, y + 22 + row * 22));
    if (index !== active) return;
    // The caret on its line; marked letters underlined.
    const before = text.slice(0, caret).split('\n');
    const row = before.length - 1;
    const left = (offset) => x + 8 + context.measureText(text.slice(0, offset).split('\n').pop()).width;
    context.fillStyle = '#8fd';
    context.fillRect(left(caret), y + 7 + row * 22, 2, 20);
    if (marked) {
      context.fillRect(left(marked.start), y + 27 + row * 22, left(marked.end) - left(marked.start), 1);
    }
  });
  const {x, y, width, height} = button.box;
  context.fillStyle = '#2e6b5a';
  context.fillRect(x, y, width, height);
  context.fillStyle = '#eef';
  context.font = 'bold 15px system-ui, sans-serif';
  context.fillText(button.label, x + 34, y + 25);
  context.fillStyle = '#667';
  context.font = '12px system-ui, sans-serif';
  context.fillText(`keyboard: ${keyboardPixels} px`, 20, canvasHeight - 12);
}

const keyboard = await load({canvas, onLog: (line) => log(`log ${line}`)});

function focusField(index) {
  active = index;
  marked = null;
  if (index < 0) {
    keyboard.hide();
  } else {
    const {text, settings} = fields[index];
    caret = text.length;
    keyboard.show(text, caret, caret, settings);
  }
  draw();
}

keyboard.on('text', (text, selectionStart, selectionEnd) => {
  const secure = active >= 0 && fields[active].settings.secure;
  log(`text ${JSON.stringify(secure ? '*'.repeat(text.length) : text)} ${selectionStart} ${selectionEnd}`);
  if (active >= 0) fields[active].text = text;
  caret = selectionEnd;
  draw();
});
keyboard.on('done', () => {
  log('done');
  focusField(active + 1 < fields.length - 1 ? active + 1 : -1);
});
for (const event of ['shown', 'hidden', 'cancel', 'delete', 'hardwareKeyboard']) {
  keyboard.on(event, (...values) => log([event, ...values].join(' ')));
}
// The keyboard went away (asked for, or put away by the player): no field is edited.
for (const event of ['hidden', 'cancel']) {
  keyboard.on(event, () => {
    active = -1;
    draw();
  });
}
keyboard.on('height', (pixels) => {
  log(`height ${pixels}`);
  keyboardPixels = pixels;
  draw();
});
keyboard.on('fieldTapped', (id) => {
  log(`fieldTapped ${id}`);
  if (id !== active && id >= 0 && id < fields.length) focusField(id);
});
keyboard.on('composition', (range) => {
  log(`composition ${range ? `${range.start} ${range.end}` : 'ended'}`);
  marked = range;
});

// Taps on the game never take the focus from the bridge's input. Taps on the declared fields
// reach the bridge's inputs over them (fieldTapped); a tap elsewhere on the canvas is the game's.
// (A bridge without declarations, before C ABI version 3, leaves every tap to the canvas.)
canvas.addEventListener('mousedown', (event) => event.preventDefault());
const inside = (box, x, y) => x >= box.x && x <= box.x + box.width &&
                               y >= box.y && y <= box.y + box.height;
canvas.addEventListener('pointerup', (event) => {
  const rect = canvas.getBoundingClientRect();
  const [x, y] = [event.clientX - rect.left, event.clientY - rect.top];
  if (inside(button.box, x, y)) {
    const [user, password] = fields;
    log(`log in: user name ${JSON.stringify(user.text)}, password ` +
        `${JSON.stringify('*'.repeat(password.text.length))}`);
  }
  const index = fields.findIndex(({box}) => inside(box, x, y));
  if (index !== active) focusField(index);
});
window.addEventListener('resize', layout);
log(`bridge ready (C ABI version ${keyboard.abiVersion}): tap a field`);
layout();
