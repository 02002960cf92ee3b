// The three browser engines the suite plays in, each behind the same session: evaluate in the
// page, keys, text insertion, paste, composition, taps, the keyboard's hide button and the clock.
import {Chromium} from './chromium.mjs';
import {Firefox} from './firefox.mjs';
import {WebKit} from './webkit.mjs';

// Every wait on a browser is bounded by this; the page's clock does not count against it. (A
// machine whose two cores other builds keep busy has held Firefox's answers up for over 20 s.)
export const protocolTimeoutMs = 60000;

const engines = {
  chromium: () => new Chromium('/usr/bin/chromium'),
  firefox: () => new Firefox('/usr/bin/firefox-esr'),
  webkit: () => new WebKit(),
};

export const engineNames = Object.keys(engines);

// The engine launched, with a line that says which browser it is (executable: another build).
export async function launchEngine(name, executable = null) {
  if (!engines[name]) {
    throw new Error(`no engine ${name}: one of ${engineNames.join(', ')}`);
  }
  const engine = engines[name]();
  if (executable) engine.executable = executable;
  try {
    engine.description = await engine.launch(protocolTimeoutMs);
  } catch (error) {
    await engine.close()?.catch?.(() => {});
    throw error;
  }
  return engine;
}

// An engine that goes on across many sessions: a browser that stops answering (a hung tab, a
// browser that has exited) is launched anew and the session played once more.
export class SessionPlayer {
  static async launch(name, executable = null) {
    return new SessionPlayer(name, executable, await launchEngine(name, executable));
  }

  constructor(name, executable, engine) {
    this.name = name;
    this.executable = executable;
    this.engine = engine;
  }

  // The transcript of one session: the page opened on the API, the commands played by `play`.
  async transcript(origin, api, play) {
    try {
      return await this.playOnce(origin, api, play);
    } catch (error) {
      console.log(`${this.name} failed (${error.message.split('\n')[0]}): launched anew`);
      await Promise.resolve(this.engine.close()).catch(() => {});
      this.engine = await launchEngine(this.name, this.executable);
      return await this.playOnce(origin, api, play);
    }
  }

  async playOnce(origin, api, play) {
    const session = await this.engine.openSession(origin, api);
    try {
      await play(session);
      return await session.evaluate('harness.lines()');
    } finally {
      await session.close();
    }
  }

  close() {
    return this.engine.close();
  }
}
