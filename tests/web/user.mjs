// The scenario's commands in a browser: the engine's through the C ABI in the page, the user's
// as Chromium input events on the focused hidden input.
const engineCommands = new Set(['init', 'enable-updates', 'disable-updates', 'show', 'hide',
  'restore', 'update', 'request-update', 'enable-hw-updates', 'disable-hw-updates', 'declare']);

// Where the test page puts its game canvas and the area outside it (CSS pixels).
const gamePoint = {x: 195, y: 200};
const outsidePoint = {x: 195, y: 600};

function codePoints(text) {
  const points = [];
  for (let index = 0; index < text.length; ++index) {
    const unit = text.charCodeAt(index);
    const next = text.charCodeAt(index + 1);
    const pair = unit >= 0xd800 && unit <= 0xdbff && next >= 0xdc00 && next <= 0xdfff;
    points.push(text.slice(index, index + (pair ? 2 : 1)));
    index += pair ? 1 : 0;
  }
  return points;
}

export class User {
  constructor(page, keyboard) {
    this.page = page;
    this.keyboard = keyboard;
    this.composition = '';
  }

  focused() {
    return this.page.evaluate('harness.focused()');
  }

  async key(key, code, keyCode, {text, modifiers = 0, commands = []} = {}) {
    const base = {key, code, windowsVirtualKeyCode: keyCode, modifiers};
    await this.page.send('Input.dispatchKeyEvent',
                         {...base, type: text === undefined ? 'rawKeyDown' : 'keyDown', text,
                          commands});
    await this.page.send('Input.dispatchKeyEvent', {...base, type: 'keyUp'});
  }

  // One key press: a key event for a printable ASCII character, otherwise the text as an
  // on-screen keyboard commits it.
  async press(character) {
    if (/^[ -~]$/.test(character)) {
      const upper = character.toUpperCase();
      const keyCode = /[A-Z0-9]/.test(upper) ? upper.charCodeAt(0) : 0;
      await this.key(character, '', keyCode, {text: character});
    } else {
      await this.page.send('Input.insertText', {text: character});
    }
  }

  // A tap: the press and release of a pointer. (Touch events wait for a compositor frame,
  // which a paused virtual clock never brings; the pointer's press takes the focus as a
  // finger's does and is a user's gesture as well.)
  async tap({x, y}) {
    const base = {x, y, button: 'left', clickCount: 1};
    await this.page.send('Input.dispatchMouseEvent', {...base, type: 'mousePressed'});
    await this.page.send('Input.dispatchMouseEvent', {...base, type: 'mouseReleased'});
  }

  // The user selects from start to end with the arrow keys, shift held for the selection.
  async select(start, end) {
    const field = await this.focused();
    if (!field) return;
    const points = codePoints(field.value);
    // Positions in units, met code point by code point, as the arrows move.
    const steps = [0];
    for (const point of points) steps.push(steps[steps.length - 1] + point.length);
    const clamp = (offset) => Math.max(0, Math.min(field.value.length, offset));
    const [from, to] = [clamp(Math.min(start, end)), clamp(Math.max(start, end))];
    const stepsTo = (offset) => steps.filter((position) => position > 0 && position <= offset).length;
    const control = 2;
    const shift = 8;
    await this.key('Home', 'Home', 36, {modifiers: control});
    for (let index = 0; index < stepsTo(from); ++index) {
      await this.key('ArrowRight', 'ArrowRight', 39);
    }
    for (let index = stepsTo(from); index < stepsTo(to); ++index) {
      await this.key('ArrowRight', 'ArrowRight', 39, {modifiers: shift});
    }
  }

  async run({name, args}) {
    if (engineCommands.has(name)) {
      await this.page.evaluate(`harness.engine(${JSON.stringify(name)}, ${JSON.stringify(args)})`);
      return;
    }
    switch (name) {
      case 'wait':
        await this.keyboard.advance(Math.round(args[0] * 1000));
        return;
      case 'composition-callback':
        await this.page.evaluate(`harness.compositionCallback(${args[0] === 'on'})`);
        return;
      case 'echo':
        await this.page.evaluate(`harness.echo(${JSON.stringify(args[0])})`);
        return;
      case 'state':
        await this.page.evaluate('harness.state()');
        return;
      case 'view':
        await this.page.evaluate('harness.view()');
        return;
      case 'field':
        await this.page.evaluate('harness.field()');
        return;
      case 'trace-focus':
        await this.page.evaluate('harness.traceFocus()');
        return;
      case 'tap-outside':
        await this.tap(outsidePoint);
        return;
      case 'tap-game':
        await this.tap(gamePoint);
        return;
      case 'tap':
        await this.tap({x: args[0], y: args[1]});
        return;
      case 'tap-field':
        await this.tap(await this.page.evaluate(`harness.fieldPoint(${args[0]})`));
        return;
      case 'fill':
        await this.page.evaluate(`harness.fill(${args[0]}, ${JSON.stringify(args[1])})`);
        return;
      case 'trace-tap-focus':
        await this.page.evaluate('harness.traceTapFocus()');
        return;
      case 'declared-fields':
        await this.page.evaluate('harness.declaredFields()');
        return;
      case 'keyboard-hide-button':
        await this.keyboard.hideButton();
        return;
    }
    // The user's commands act on the focused input only, as on the device.
    if (!(await this.focused())) return;
    switch (name) {
      case 'type':
        for (const character of codePoints(args[0])) {
          if (!(await this.focused())) return;
          await this.press(character);
        }
        return;
      case 'paste':
        // One insertion of the whole text. (A paste through the clipboard would wait on the
        // asynchronous clipboard, which a paused virtual clock never lets settle.)
        await this.page.send('Input.insertText', {text: args[0]});
        return;
      case 'return':
        await this.key('Enter', 'Enter', 13, {text: '\r'});
        return;
      case 'delete':
        await this.key('Backspace', 'Backspace', 8);
        return;
      case 'word-delete':
        await this.key('Backspace', 'Backspace', 8, {modifiers: 2});
        return;
      case 'select':
        await this.select(args[0], args[1]);
        return;
      case 'dismiss':
        // A tap outside the game takes the focus from the input.
        await this.tap(outsidePoint);
        return;
      case 'compose': {
        const text = args[0];
        this.composition = text;
        await this.page.send('Input.imeSetComposition',
                             {text, selectionStart: text.length, selectionEnd: text.length});
        return;
      }
      case 'commit':
        await this.page.send('Input.insertText', {text: this.composition});
        this.composition = '';
        return;
      default:
        throw new Error(`no browser action for ${name}`);
    }
  }
}
