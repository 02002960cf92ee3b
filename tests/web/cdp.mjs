// A DevTools protocol client for the system's Chromium over --remote-debugging-pipe: no socket,
// no download. Every wait is bounded and fails with a message that names what was awaited.
import {PendingCalls} from './calls.mjs';
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {endProcess} from './process.mjs';

const browserFlags = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--no-first-run', '--disable-sync', '--mute-audio',
  '--remote-debugging-pipe',
];

export class Browser {
  static async launch(executable, timeoutMs) {
    const profile = mkdtempSync(join(tmpdir(), 'nkb-chromium-'));
    const child = spawn(executable, [...browserFlags, `--user-data-dir=${profile}`, 'about:blank'],
                        {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    const browser = new Browser(child, profile, timeoutMs);
    await browser.send('Target.setDiscoverTargets', {discover: true});
    return browser;
  }

  constructor(child, profile, timeoutMs) {
    this.child = child;
    this.profile = profile;
    this.timeoutMs = timeoutMs;
    this.calls = new PendingCalls(timeoutMs);
    this.listeners = new Set();
    this.stderr = '';
    this.exited = false;
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        this.dispatch(JSON.parse(buffer.subarray(0, end).toString('utf8')));
        buffer = buffer.subarray(end + 1);
      }
    });
    child.stderr.on('data', (chunk) => {
      this.stderr = (this.stderr + chunk.toString()).slice(-4000);
    });
    child.on('exit', () => {
      this.exited = true;
      this.calls.failAll((method) => `the browser exited during ${method}:\n${this.stderr}`);
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      this.calls.answer(message.id, message.error ? message.error.message : null, message.result);
      return;
    }
    for (const listener of [...this.listeners]) {
      listener(message);
    }
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.exited) {
      return Promise.reject(new Error(`the browser has exited; cannot send ${method}`));
    }
    return this.calls.call(method, (id) => {
      const message = {id, method, params};
      if (sessionId) {
        message.sessionId = sessionId;
      }
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // The next event of the method (and session) for which the predicate holds.
  waitFor(method, sessionId, predicate = () => true, what = method) {
    return new Promise((resolve, reject) => {
      const listener = (message) => {
        if (message.method === method && message.sessionId === sessionId &&
            predicate(message.params)) {
          this.listeners.delete(listener);
          clearTimeout(timer);
          resolve(message.params);
        }
      };
      const timer = setTimeout(() => {
        this.listeners.delete(listener);
        reject(new Error(`waited ${this.timeoutMs} ms for ${what}`));
      }, this.timeoutMs);
      this.listeners.add(listener);
    });
  }

  on(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  async newPage() {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    return new Page(this, targetId, sessionId);
  }

  async close() {
    if (!this.exited) {
      await endProcess(this.child, () => this.send('Browser.close').catch(() => {}));
    }
    rmSync(this.profile, {recursive: true, force: true});
  }
}

export class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  waitFor(method, predicate, what) {
    return this.browser.waitFor(method, this.sessionId, predicate, what);
  }

  on(method, handler) {
    return this.browser.on((message) => {
      if (message.method === method && message.sessionId === this.sessionId) {
        handler(message.params);
      }
    });
  }

  // Evaluates the expression in the page and answers its value (promises awaited).
  async evaluate(expression, {userGesture = false} = {}) {
    const {result, exceptionDetails} = await this.send('Runtime.evaluate', {
      expression, returnByValue: true, awaitPromise: true, userGesture,
    });
    if (exceptionDetails) {
      const description = exceptionDetails.exception?.description ?? exceptionDetails.text;
      throw new Error(`the page threw on ${expression.slice(0, 80)}: ${description}`);
    }
    return result.value;
  }

  async close() {
    await this.browser.send('Target.closeTarget', {targetId: this.targetId});
  }
}
