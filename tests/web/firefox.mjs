// The browser suite's Firefox ESR: headless over WebDriver BiDi, a 390 × 844 viewport at a device
// pixel ratio of 3, the page on the driver's clock (page/clock.js) and the keyboard as the visual
// viewport (page/keyboard.js). Keys, pastes and compositions go through Firefox's own
// text-input processor from the browser window's privileged context, as a platform input method
// would send them.
import {BiDiBrowser} from './bidi.mjs';
import {PageClockSession, pageQuery, tapActions} from './pageclock.mjs';

// The privileged side: one text-input processor on the browser window, whose events reach the
// focused element of the active tab.
const chromeInput = `window.nkbInput ??= (() => {
  const tip = Cc['@mozilla.org/text-input-processor;1'].createInstance(Ci.nsITextInputProcessor);
  const clipboard = Cc['@mozilla.org/widget/clipboardhelper;1'].getService(Ci.nsIClipboardHelper);
  // As a platform's input method does, it ends its composition when the page asks (the page
  // writes the element while letters are composed).
  const requests = (processor, notification) => {
    if (notification.type === 'request-to-commit') processor.commitComposition();
    else if (notification.type === 'request-to-cancel') processor.cancelComposition();
    return true;
  };
  const begin = () => {
    if (!tip.beginInputTransactionForTests(window, requests)) {
      throw new Error('the text-input processor is busy');
    }
  };
  const event = ([key, code, keyCode]) => new KeyboardEvent('', {key, code, keyCode});
  const modifiers = [[1, 'Alt', 'AltLeft', 18], [2, 'Control', 'ControlLeft', 17],
                     [4, 'Meta', 'MetaLeft', 91], [8, 'Shift', 'ShiftLeft', 16]];
  const input = {
    key(key, code, keyCode, held) {
      begin();
      const down = modifiers.filter(([bit]) => held & bit).map(([, ...names]) => event(names));
      for (const modifier of down) tip.keydown(modifier);
      const pressed = event([key, code, keyCode]);
      tip.keydown(pressed);
      tip.keyup(pressed);
      for (const modifier of down.reverse()) tip.keyup(modifier);
    },
    paste(text) {
      clipboard.copyString(text);
      input.key('v', 'KeyV', 86, 2);
    },
    // Answers how many composition events the page is to see: none for the same letters again.
    letters: null,
    compose(text) {
      begin();
      if (!tip.hasComposition) input.letters = null;
      if (input.letters === text) return 0;
      input.letters = text;
      tip.setPendingCompositionString(text);
      if (text !== '') {
        tip.appendClauseToPendingComposition(text.length, tip.ATTR_RAW_CLAUSE);
        tip.setCaretInPendingComposition(text.length);
      }
      tip.flushPendingComposition();
      return 1;
    },
    commit() {
      begin();
      input.letters = null;
      if (!tip.hasComposition) return 0;
      tip.commitComposition();
      return 1;
    },
    // Between sessions: no composition goes on into the next page.
    reset() {
      begin();
      input.letters = null;
      if (tip.hasComposition) tip.cancelComposition();
    },
  };
  return input;
})(), true`;

class FirefoxSession extends PageClockSession {
  constructor(browser, chrome, context) {
    super();
    this.browser = browser;
    this.chrome = chrome;
    this.context = context;
  }

  evaluate(expression, {userGesture = false} = {}) {
    return this.browser.evaluate(this.context, expression, {userActivation: userGesture});
  }

  // Runs the call on the privileged side, then waits (in real time; the page's clock stands
  // still meanwhile) until the page has seen the input events of the kind it sends: they reach
  // the page's process on the browser's own time.
  async input(call, kind, count = 1) {
    const before = (await this.evaluate('harness.inputCounts()'))[kind];
    const sent = await this.browser.evaluate(this.chrome, `nkbInput.${call}`);
    if (typeof sent === 'number') count = sent;
    const started = Date.now();
    while ((await this.evaluate('harness.inputCounts()'))[kind] < before + count) {
      if (Date.now() - started > this.browser.timeoutMs) {
        throw new Error(`waited ${this.browser.timeoutMs} ms for the page to see ${call}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 2));
    }
  }

  key(key, code, keyCode, {modifiers = 0} = {}) {
    const held = [1, 2, 4, 8].filter((bit) => modifiers & bit).length;
    return this.input(`key(${JSON.stringify(key)}, ${JSON.stringify(code)}, ${keyCode}, ${modifiers})`,
                      'keyup', 1 + held);
  }

  // A character the on-screen keyboard commits: a key of its own when it is one UTF-16 unit,
  // otherwise one insertion (a key event carries one unit at a time here).
  insertText(text) {
    const unit = text.charCodeAt(0);
    if (text.length === 1 && unit >= 0x20 && (unit < 0xd800 || unit > 0xdfff)) {
      return this.key(text, '', 0);
    }
    return this.paste(text);
  }

  // Through the clipboard and ctrl+V, as a paste from the keyboard's menu is.
  paste(text) {
    return this.input(`paste(${JSON.stringify(text)})`, 'paste');
  }

  compose(text) {
    return this.input(`compose(${JSON.stringify(text)})`, 'composition');
  }

  commit() {
    return this.input('commit()', 'composition');
  }

  tap(point) {
    return this.browser.send('input.performActions',
                             {context: this.context, actions: tapActions(point)});
  }

  // The tab stays for the next session, which loads the page anew in it. (Closing a tab after
  // many sessions has left Firefox unanswering.)
  async close() {
    await this.browser.send('input.releaseActions', {context: this.context}).catch(() => {});
    await this.browser.evaluate(this.chrome, 'nkbInput.reset()');
  }
}

export class Firefox {
  constructor(executable) {
    this.executable = executable;
    this.name = 'firefox';
  }

  async launch(timeoutMs) {
    this.browser = await BiDiBrowser.launch(this.executable, timeoutMs);
    this.chrome = await this.browser.chromeContext();
    await this.browser.evaluate(this.chrome, chromeInput);
    return `Firefox ${await this.browser.evaluate(this.chrome, 'Services.appinfo.version')}`;
  }

  // What this engine cannot play, by command name, with the reason.
  unplayable() {
    return new Map([['unicode-entry', 'no GTK input method in Firefox']]);
  }

  async openSession(origin, api = 'abi') {
    // A tab of its own, activated: it has the focus, which the first headless one does not.
    if (!this.context) {
      const {context} = await this.browser.send('browsingContext.create', {type: 'tab'});
      await this.browser.send('browsingContext.activate', {context});
      await this.browser.send('browsingContext.setViewport',
                              {context, viewport: {width: 390, height: 844}, devicePixelRatio: 3});
      this.context = context;
    }
    const context = this.context;
    await this.browser.send('browsingContext.navigate', {
      context, url: `${origin}/test/index.html${pageQuery(api)}`, wait: 'complete',
    });
    return new FirefoxSession(this.browser, this.chrome, context).start();
  }

  close() {
    return this.browser?.close();
  }
}
