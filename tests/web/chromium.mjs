// The browser suite's Chromium: headless over the DevTools pipe, a mobile viewport with touch,
// the protocol's virtual clock, and the keyboard's geometry through the virtual-keyboard
// override where the browser has it (Debian's Chromium 156 has, 150 has not), the visual
// viewport elsewhere.
import {Browser} from './cdp.mjs';
import {KeyboardPlayer} from './keyboard.mjs';

const settleMs = 50;

class ChromiumSession {
  constructor(page, keyboard) {
    this.page = page;
    this.keyboard = keyboard;
  }

  evaluate(expression, options) {
    return this.page.evaluate(expression, options);
  }

  async key(key, code, keyCode, {text, modifiers = 0} = {}) {
    const base = {key, code, windowsVirtualKeyCode: keyCode, modifiers};
    await this.page.send('Input.dispatchKeyEvent',
                         {...base, type: text === undefined ? 'rawKeyDown' : 'keyDown', text});
    await this.page.send('Input.dispatchKeyEvent', {...base, type: 'keyUp'});
  }

  async insertText(text) {
    await this.page.send('Input.insertText', {text});
  }

  // One insertion of the whole text. (A paste through the clipboard would wait on the
  // asynchronous clipboard, which a paused virtual clock never lets settle.)
  async paste(text) {
    await this.page.send('Input.insertText', {text});
  }

  async compose(text) {
    await this.page.send('Input.imeSetComposition',
                         {text, selectionStart: text.length, selectionEnd: text.length});
  }

  async commit(text) {
    await this.page.send('Input.insertText', {text});
  }

  // A tap: the press and release of a pointer. (Touch events wait for a compositor frame,
  // which a paused virtual clock never brings; the pointer's press takes the focus as a
  // finger's does and is a user's gesture as well.)
  async tap({x, y}) {
    const base = {x, y, button: 'left', clickCount: 1};
    await this.page.send('Input.dispatchMouseEvent', {...base, type: 'mousePressed'});
    await this.page.send('Input.dispatchMouseEvent', {...base, type: 'mouseReleased'});
  }

  hideButton() {
    return this.keyboard.hideButton();
  }

  advance(milliseconds) {
    return this.keyboard.advance(milliseconds);
  }

  async close() {
    this.keyboard.detach();
    await this.page.close();
  }
}

export class Chromium {
  constructor(executable) {
    this.executable = executable;
    this.name = 'chromium';
    this.geometry = true;
  }

  async launch(timeoutMs) {
    this.browser = await Browser.launch(this.executable, timeoutMs);
    const {product} = await this.browser.send('Browser.getVersion');
    this.version = product;
    // Older Chromium has no virtual-keyboard override: its keyboard is the visual viewport's.
    // (NKB_CHROMIUM_KEYBOARD=viewport plays it so in any Chromium.)
    if (process.env.NKB_CHROMIUM_KEYBOARD === 'viewport') {
      this.geometry = false;
      return `${product}, the keyboard played as the visual viewport`;
    }
    const probe = await this.browser.newPage();
    try {
      await probe.send('Emulation.setVirtualKeyboardGeometryOverride',
                       {keyboardRect: {x: 0, y: 0, width: 0, height: 0}});
    } catch (error) {
      if (!/not found|wasn't found/i.test(error.message)) throw error;
      this.geometry = false;
    } finally {
      await probe.close();
    }
    return this.geometry ? `${product}, keyboard geometry override` :
      `${product}: no Emulation.setVirtualKeyboardGeometryOverride (Chromium 156 has it); ` +
      'the keyboard is played as the visual viewport';
  }

  // What this engine cannot play, by command name, with the reason.
  unplayable() {
    return new Map([['unicode-entry', 'no GTK input method in Chromium']]);
  }

  // A fresh page on the mobile viewport with the test engine (on API, see page/harness.js)
  // loaded, its clock paused at 0.
  async openSession(origin, api = 'abi') {
    const page = await this.browser.newPage();
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
                    {width: 390, height: 844, deviceScaleFactor: 3, mobile: true});
    await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    const keyboard = new KeyboardPlayer(page, {geometry: this.geometry});
    await keyboard.attach();
    const loaded = page.waitFor('Page.loadEventFired', () => true, 'the test page to load');
    const query = this.geometry ? `?api=${api}` : `?api=${api}&keyboard=viewport`;
    await page.send('Page.navigate', {url: `${origin}/test/index.html${query}`});
    await loaded;
    await page.evaluate('harness.ready');
    await page.send('Emulation.setVirtualTimePolicy', {policy: 'pause'});
    // The first steps of a paused clock may still take up work left from loading: the session
    // starts once the clock has run a little.
    await keyboard.advance(settleMs);
    await page.evaluate('harness.start()');
    keyboard.now = 0;
    return new ChromiumSession(page, keyboard);
  }

  close() {
    return this.browser?.close();
  }
}
