// The browser suite's WebKitGTK: WebKitWebDriver driving MiniBrowser --automation over WebDriver
// (HTTP), on the X display the caller gives (xvfb-run), GDK_SCALE=3 for a device pixel ratio of 3.
// The page runs on the driver's clock (page/clock.js) with the keyboard as the visual viewport
// (page/keyboard.js). Keys and taps are WebDriver actions; a character that is no key of its own,
// and a paste, is one insertion of the text (execCommand), which WebKit announces with the same
// cancelable beforeinput as a keyboard's commit.
import {spawn} from 'node:child_process';
import {createServer} from 'node:net';
import {PageClockSession, pageQuery, tapActions} from './pageclock.mjs';
export const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// WebDriver's codes of the keys the suite presses.
const keyCodes = {Enter: '\uE007', Backspace: '\uE003', Home: '\uE011', ArrowRight: '\uE014'};
const modifierCodes = [[1, '\uE00A'], [2, '\uE009'], [4, '\uE03D'], [8, '\uE008']];

function freePort() {
  return new Promise((resolve) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

class WebDriver {
  constructor(base, timeoutMs) {
    this.base = base;
    this.timeoutMs = timeoutMs;
    this.session = null;
  }

  async call(method, path, body) {
    const url = `${this.base}${this.session ? `/session/${this.session}` : ''}${path}`;
    const response = await fetch(url, {
      method, headers: {'content-type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(this.timeoutMs),
    }).catch((error) => {
      throw new Error(`${method} ${path}: ${error.message}`);
    });
    const {value} = await response.json();
    if (!response.ok) {
      throw new Error(`${method} ${path}: ${value?.error} ${value?.message}`);
    }
    return value;
  }

  async evaluate(expression) {
    const value = await this.call('POST', '/execute/sync', {
      script: `return (async () => JSON.stringify(await (${expression})))();`, args: [],
    }).catch((error) => {
      throw new Error(`the page threw on ${expression.slice(0, 80)}: ${error.message}`);
    });
    return value === null || value === undefined ? undefined : JSON.parse(value);
  }
}

class WebKitSession extends PageClockSession {
  constructor(driver) {
    super();
    this.driver = driver;
  }

  evaluate(expression) {
    return this.driver.evaluate(expression);
  }

  async key(key, code, keyCode, {modifiers = 0} = {}) {
    const value = keyCodes[key] ?? key;
    const held = modifierCodes.filter(([bit]) => modifiers & bit).map(([, code]) => code);
    const actions = [...held.map((code) => ({type: 'keyDown', value: code})),
                     {type: 'keyDown', value}, {type: 'keyUp', value},
                     ...held.reverse().map((code) => ({type: 'keyUp', value: code}))];
    await this.driver.call('POST', '/actions', {actions: [{type: 'key', id: 'keys', actions}]});
  }

  // Each code point through GTK's Unicode entry: ctrl+shift+U, its code in hex, space.
  async unicodeEntry(text) {
    const press = (value) => [{type: 'keyDown', value}, {type: 'keyUp', value}];
    const actions = [];
    for (const character of text) {
      actions.push({type: 'keyDown', value: '\uE009'}, {type: 'keyDown', value: '\uE008'},
                   ...press('u'), {type: 'keyUp', value: '\uE008'}, {type: 'keyUp', value: '\uE009'});
      for (const digit of character.codePointAt(0).toString(16)) actions.push(...press(digit));
      actions.push(...press(' '));
    }
    await this.driver.call('POST', '/actions', {actions: [{type: 'key', id: 'keys', actions}]});
  }

  insertText(text) {
    return this.evaluate(`document.execCommand('insertText', false, ${JSON.stringify(text)})`);
  }

  paste(text) {
    return this.insertText(text);
  }

  // WebDriver composes nothing in WebKitGTK: the page plays WebKit's composition events, as its
  // input method sends them (page/ime-events.js).
  compose(text) {
    return this.evaluate(`nkbImeEvents.compose(${JSON.stringify(text)})`);
  }

  commit(text) {
    return this.evaluate(`nkbImeEvents.commit(${JSON.stringify(text)})`);
  }

  async tap(point) {
    await this.driver.call('POST', '/actions', {actions: tapActions(point)});
  }

  async close() {
    await this.driver.call('DELETE', '/actions').catch(() => {});
  }
}

export class WebKit {
  constructor(executable) {
    this.executable = executable ?? miniBrowser;
    this.name = 'webkit';
  }

  async launch(timeoutMs) {
    if (!process.env.DISPLAY) {
      throw new Error('WebKitGTK needs an X display: run under xvfb-run');
    }
    const port = await freePort();
    this.process = spawn('WebKitWebDriver', [`--port=${port}`],
                         {stdio: ['ignore', 'ignore', 'pipe'],
                          // GTK's own input method, whose Unicode entry composes.
                          env: {...process.env, GDK_SCALE: '3',
                                GTK_IM_MODULE: 'gtk-im-context-simple'}});
    this.driver = new WebDriver(`http://127.0.0.1:${port}`, timeoutMs);
    const started = Date.now();
    let answer = null;
    while (!answer) {
      answer = await this.driver.call('GET', '/status').catch(() => null);
      if (!answer) {
        if (Date.now() - started > timeoutMs) throw new Error('WebKitWebDriver did not start');
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
    const {sessionId, capabilities} = await this.driver.call('POST', '/session', {capabilities: {
      alwaysMatch: {'webkitgtk:browserOptions': {binary: this.executable, args: ['--automation']}},
    }});
    this.driver.session = sessionId;
    await this.driver.call('POST', '/window/rect', {width: 390, height: 844});
    return `WebKitGTK ${capabilities.browserVersion}`;
  }

  // A withdrawn composition is one that ended empty with no commit after it, which WebKit tells
  // only by the wait for a commit: the bridge reports it later than a device does.
  unplayable() {
    return new Map([['compose ""', 'WebKit withdraws a composition only after the wait for a commit']]);
  }

  async openSession(origin, api = 'abi') {
    await this.driver.call('POST', '/url', {url: `${origin}/test/index.html${pageQuery(api)}`});
    return new WebKitSession(this.driver).start();
  }

  async close() {
    if (this.driver?.session) {
      await this.driver.call('DELETE', '').catch(() => {});
    }
    this.process?.kill();
  }
}
