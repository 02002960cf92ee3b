// A small game on the installed package, imported by its name as any game would: one integer
// field drawn on a canvas and declared to the bridge, shown when tapped, hidden on return. Every
// event goes to window.transcript (and the page's log) for the driver to read.
import {CharacterValidation, load} from 'nkb-keyboard';

const canvas = document.getElementById('game');
const context = canvas.getContext('2d');
const box = {x: 20, y: 100, width: 350, height: 50};
const settings = {validation: CharacterValidation.Integer};
let score = '';

window.transcript = [];
function log(line) {
  window.transcript.push(line);
  document.getElementById('log').textContent += line + '\n';
}

function draw() {
  context.fillStyle = '#1d2030';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.strokeStyle = '#8fd';
  context.strokeRect(box.x, box.y, box.width, box.height);
  context.fillStyle = '#fff';
  context.font = '24px sans-serif';
  context.fillText(score, box.x + 8, box.y + 34);
}

window.gameReady = load({canvas}).then((keyboard) => {
  keyboard.declareFields([{id: 0, ...box, label: 'Score', settings}]);
  keyboard.on('fieldTapped', (id) => {
    log(`fieldTapped ${id}`);
    keyboard.show(score, score.length, score.length, settings);
  });
  keyboard.on('shown', () => log('shown'));
  keyboard.on('hidden', () => log('hidden'));
  keyboard.on('height', (pixels) => log(`height ${pixels}`));
  keyboard.on('text', (text, start, end) => {
    score = text;
    log(`text ${JSON.stringify(text)} ${start} ${end}`);
    draw();
  });
  keyboard.on('done', () => {
    log('done');
    keyboard.hide();
  });
  canvas.addEventListener('mousedown', (event) => event.preventDefault());
  draw();
  return keyboard.abiVersion;
});
