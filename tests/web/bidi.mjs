// A WebDriver BiDi client for the system's Firefox ESR over its own WebSocket server
// (--remote-debugging-port; the client in websocket.mjs). No geckodriver, no download. Every wait is bounded and fails with a message naming the call.
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {PendingCalls} from './calls.mjs';
import {endProcess} from './process.mjs';
import {WebSocketClient} from './websocket.mjs';

// A quiet profile: no first-run pages, updates or telemetry, nothing fetched from outside.
const preferences = {
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'browser.aboutwelcome.enabled': false,
  'app.update.disabledForTesting': true,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'extensions.update.enabled': false,
  'browser.safebrowsing.update.enabled': false,
  // A background tab's timers are not held back.
  'dom.min_background_timeout_value': 0,
};

export class BiDiBrowser {
  static async launch(executable, timeoutMs) {
    const profile = mkdtempSync(join(tmpdir(), 'nkb-firefox-'));
    writeFileSync(join(profile, 'user.js'), Object.entries(preferences)
      .map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`)
      .join(''));
    // The privileged context (its text-input processor and clipboard) needs system access.
    const child = spawn(executable, ['--headless', '--no-remote', '--remote-debugging-port=0',
                                     '--remote-allow-system-access', '--profile', profile,
                                     'about:blank'],
                        {stdio: ['ignore', 'ignore', 'pipe']});
    try {
      let stderr = '';
      const url = await new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(
          `Firefox did not open its WebDriver BiDi server within ${timeoutMs} ms:\n${stderr}`)),
          timeoutMs);
        child.stderr.on('data', (chunk) => {
          stderr = (stderr + chunk.toString()).slice(-4000);
          const match = /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(stderr);
          if (match) {
            clearTimeout(timer);
            resolve(match[1]);
          }
        });
        child.on('exit', () => reject(new Error(`Firefox exited on start:\n${stderr}`)));
      });
      const socket = await WebSocketClient.connect(`${url}/session`, timeoutMs);
      const browser = new BiDiBrowser(child, profile, socket, timeoutMs);
      await browser.send('session.new', {capabilities: {}});
      return browser;
    } catch (error) {
      // A browser that never answered is not left behind.
      child.kill('SIGKILL');
      rmSync(profile, {recursive: true, force: true});
      throw error;
    }
  }

  constructor(child, profile, socket, timeoutMs) {
    this.child = child;
    this.profile = profile;
    this.socket = socket;
    this.timeoutMs = timeoutMs;
    this.calls = new PendingCalls(timeoutMs);
    this.exited = false;
    socket.onmessage = (message) => this.dispatch(JSON.parse(message));
    child.on('exit', () => {
      this.exited = true;
      this.calls.failAll((method) => `Firefox exited during ${method}`);
    });
  }

  dispatch(message) {
    this.calls.answer(message.id,
                      message.type === 'error' ? `${message.error} ${message.message}` : null,
                      message.result);
  }

  send(method, params = {}) {
    if (this.exited) {
      return Promise.reject(new Error(`Firefox has exited; cannot send ${method}`));
    }
    return this.calls.call(method,
                           (id) => this.socket.send(JSON.stringify({id, method, params})));
  }

  // Evaluates the expression in the context and answers its value, which must survive JSON
  // (promises awaited).
  async evaluate(context, expression, {userActivation = false} = {}) {
    const result = await this.send('script.evaluate', {
      expression: `(async () => JSON.stringify(await (${expression})))()`,
      target: {context}, awaitPromise: true, userActivation,
    });
    if (result.type === 'exception') {
      const details = result.exceptionDetails;
      throw new Error(`the page threw on ${expression.slice(0, 80)}: ${details.text}`);
    }
    const value = result.result.value;
    return value === undefined ? undefined : JSON.parse(value);
  }

  // The browser window's own privileged document.
  async chromeContext() {
    const {contexts} = await this.send('browsingContext.getTree', {'moz:scope': 'chrome'});
    return contexts[0].context;
  }

  async close() {
    if (!this.exited) {
      await endProcess(this.child, () => this.send('browser.close').catch(() => {}));
    }
    this.socket.close();
    rmSync(this.profile, {recursive: true, force: true});
  }
}
