// A canvas game in TypeScript on the keyboard bridge's JavaScript module: two fields drawn on the
// canvas, the keyboard shown for the one tapped, the validated text drawn back as it comes, and
// the canvas kept clear of the keyboard. Put it beside nkb-keyboard.js, nkb.js and nkb.wasm.
import {
  AutofillType, CharacterAction, CharacterValidation, ConditionOperator, KeyboardSettings,
  LineType, load, MarkedRange, NativeKeyboard, ReturnKey,
} from './nkb-keyboard.js';

interface Field {
  readonly id: number;
  readonly label: string;
  readonly settings: KeyboardSettings;
  readonly box: {x: number; y: number; width: number; height: number};
  text: string;
}

// A hexadecimal colour: digits and a to f (made upper case), nothing else.
const hexDigits: KeyboardSettings = {
  characterLimit: 6,
  customRules: {
    rules: [
      {conditions: [{operator: ConditionOperator.CharacterRangeInclusive, value1: 0x30, value2: 0x39}],
       action: CharacterAction.Allow},
      {conditions: [{operator: ConditionOperator.CharacterInString, stringValue: 'abcdef'}],
       action: CharacterAction.ToUpper},
      {conditions: [{operator: ConditionOperator.CharacterInString, stringValue: 'ABCDEF'}],
       action: CharacterAction.Allow},
    ],
    otherCharacterAction: CharacterAction.Block,
  },
};

const fields: Field[] = [
  {id: 1, label: 'Player', text: '', box: {x: 20, y: 60, width: 350, height: 40},
   settings: {validation: CharacterValidation.Name, autofill: AutofillType.Username, hasNext: true}},
  {id: 2, label: 'Colour', text: '', box: {x: 20, y: 140, width: 350, height: 40},
   settings: hexDigits},
  {id: 3, label: 'Chat', text: '', box: {x: 20, y: 220, width: 350, height: 100},
   settings: {lineType: LineType.MultiLineSubmit, returnKey: ReturnKey.Send, emojisAllowed: true}},
];

const canvas = document.querySelector<HTMLCanvasElement>('#game')!;
const context = canvas.getContext('2d')!;
let active: Field | null = null;
let marked: MarkedRange | null = null;
let keyboardHeight = 0;

function draw(): void {
  context.fillStyle = '#1d2030';
  context.fillRect(0, 0, canvas.width, canvas.height);
  for (const field of fields) {
    const {x, y, width, height} = field.box;
    context.fillStyle = field === active ? '#2b3350' : '#252838';
    context.fillRect(x, y, width, height);
    context.fillStyle = '#eef';
    context.fillText(`${field.label}: ${field.text}`, x + 8, y + 24);
    if (field === active && marked !== null) {
      const left = context.measureText(field.text.slice(0, marked.start)).width;
      const right = context.measureText(field.text.slice(0, marked.end)).width;
      context.fillRect(x + 8 + left, y + 28, right - left, 1);
    }
  }
  context.fillText(`keyboard: ${keyboardHeight} px`, 20, canvas.height - 10);
}

function focus(keyboard: NativeKeyboard, field: Field | null): void {
  active = field;
  marked = null;
  if (field === null) {
    keyboard.hide();
  } else {
    keyboard.show(field.text, field.text.length, field.text.length, field.settings);
  }
  draw();
}

const keyboard = await load({canvas, onLog: (line: string) => console.info(line)});
keyboard.on('text', (text: string, selectionStart: number, selectionEnd: number) => {
  if (active !== null) active.text = text;
  console.debug(`selection ${selectionStart}..${selectionEnd}`);
  draw();
});
keyboard.on('composition', (range) => {
  marked = range;
});
keyboard.on('height', (pixels) => {
  keyboardHeight = pixels;
  draw();
});
keyboard.on('done', () => {
  const next = active === null ? -1 : fields.indexOf(active) + 1;
  focus(keyboard, next > 0 && next < fields.length ? fields[next] : null);
});
keyboard.on('cancel', () => focus(keyboard, null));
if (keyboard.supportsFieldDeclarations) {
  keyboard.declareFields(fields.map(({id, label, box, settings}) => ({id, label, ...box, settings})));
  keyboard.on('fieldTapped', (id) => focus(keyboard, fields.find((field) => field.id === id) ?? null));
}

// A press on the game keeps the focus in the keyboard's input; the release is the tap.
canvas.addEventListener('mousedown', (event) => event.preventDefault());
canvas.addEventListener('pointerup', (event: PointerEvent) => {
  const scale = canvas.width / canvas.clientWidth;
  const [x, y] = [event.offsetX * scale, event.offsetY * scale];
  const hit = fields.find(({box}) => x >= box.x && x <= box.x + box.width &&
                                     y >= box.y && y <= box.y + box.height);
  if (hit !== active) focus(keyboard, hit ?? null);
});
draw();
