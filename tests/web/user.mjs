// The scenario's commands in a browser: the engine's through the C ABI in the page, the user's
// as the browser's input events on the focused hidden input (the engine's session: chromium.mjs,
// firefox.mjs, webkit.mjs).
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
  constructor(session) {
    this.session = session;
    this.composition = '';
  }

  focused() {
    return this.session.evaluate('harness.focused()');
  }

  key(key, code, keyCode, options) {
    return this.session.key(key, code, keyCode, options);
  }

  // One key press: a key event for a printable ASCII character, otherwise the text as an
  // on-screen keyboard commits it.
  async press(character) {
    if (/^[ -~]$/.test(character)) {
      const upper = character.toUpperCase();
      const keyCode = /[A-Z0-9]/.test(upper) ? upper.charCodeAt(0) : 0;
      await this.key(character, '', keyCode, {text: character});
    } else {
      await this.session.insertText(character);
    }
  }

  tap(point) {
    return this.session.tap(point);
  }

  // The return and delete keys while the input method composes: a phone's keyboard commits the
  // letters first, then sends the key. (A browser keeps its composition when the page writes the
  // element, so a key sent into it would stay the input method's.)
  async commitFirst() {
    if (this.composition !== '' && await this.session.evaluate('harness.composing()')) {
      await this.session.commit(this.composition);
    }
    this.composition = '';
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
      await this.session.evaluate(`harness.engine(${JSON.stringify(name)}, ${JSON.stringify(args)})`);
      return;
    }
    switch (name) {
      case 'wait':
        await this.session.advance(Math.round(args[0] * 1000));
        return;
      case 'composition-callback':
        await this.session.evaluate(`harness.compositionCallback(${args[0] === 'on'})`);
        return;
      case 'echo':
        await this.session.evaluate(`harness.echo(${JSON.stringify(args[0])})`);
        return;
      case 'state':
        await this.session.evaluate('harness.state()');
        return;
      case 'view':
        await this.session.evaluate('harness.view()');
        return;
      case 'timers':
        await this.session.evaluate('harness.timers()');
        return;
      case 'composition-writes':
        await this.session.evaluate('harness.compositionWritesLine()');
        return;
      case 'field':
        await this.session.evaluate('harness.field()');
        return;
      case 'trace-focus':
        await this.session.evaluate('harness.traceFocus()');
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
        await this.tap(await this.session.evaluate(`harness.fieldPoint(${args[0]})`));
        return;
      case 'fill':
        await this.session.evaluate(`harness.fill(${args[0]}, ${JSON.stringify(args[1])})`);
        return;
      case 'trace-tap-focus':
        await this.session.evaluate('harness.traceTapFocus()');
        return;
      case 'declared-fields':
        await this.session.evaluate('harness.declaredFields()');
        return;
      case 'keyboard-hide-button':
        await this.session.hideButton();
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
        await this.session.paste(args[0]);
        return;
      case 'return':
        await this.commitFirst();
        await this.key('Enter', 'Enter', 13, {text: '\r'});
        return;
      case 'delete':
        await this.commitFirst();
        await this.key('Backspace', 'Backspace', 8);
        return;
      case 'word-delete':
        await this.commitFirst();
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
        await this.session.compose(text);
        return;
      }
      case 'replay':
        await this.session.evaluate(`nkbImeEvents.replay(${JSON.stringify(args[0])})`);
        return;
      case 'unicode-entry':
        await this.session.unicodeEntry(args[0]);
        return;
      case 'commit':
        // Only letters still composed: a page's write ends the composition, and a phone's
        // keyboard then has nothing left to commit.
        if (await this.session.evaluate('harness.composing()')) {
          await this.session.commit(this.composition);
        }
        this.composition = '';
        return;
      default:
        throw new Error(`no browser action for ${name}`);
    }
  }
}

// The commands played by a user, one after the other, in a session (SessionPlayer's `play`).
export const playing = (commands) => async (session) => {
  const user = new User(session);
  for (const command of commands) {
    await user.run(command);
  }
};
