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
// browser that has exited) is launched anew and the session played once more, said on a line of
// its own.
export class SessionPlayer {
  static async launch(name, executable = null) {
    return new SessionPlayer(name, executable, await launchEngine(name, executable));
  }

  constructor(name, executable, engine) {
    this.name = name;
    this.executable = executable;
    this.engine = engine;
  }

  // One play of a session: the page opened on the API, the commands played by `play`. Answers
  // the transcript and how late (ms) the page ran a timer, 0 when every one ran on time.
  async play(origin, api, play) {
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
      return {lines: await session.evaluate('harness.lines()'),
              late: await session.evaluate('harness.timerLateness()')};
    } finally {
      await session.close();
    }
  }

  // A session judged by `differs` (its problems for a transcript, or null when it agrees). A
  // play that disagrees is played again: the clock of a page that ran a timer late moved on its
  // own (Chromium's virtual clock has, by 10 to 30 ms, on a loaded machine), so such a play says
  // nothing of the bridge, and up to three more plays are made; after a disagreement with every
  // timer on time, one more. Answers the last play's problems (null when it agreed), the first
  // disagreement with the lateness of its play (`first`, `firstLate`; null, 0 when the first
  // play agreed), and `late`, the lateness when every disagreeing play ran a timer late.
  async judge(origin, api, play, differs) {
    let first = null;
    let firstLate = 0;
    let allLate = true;
    for (let plays = 1; ; ++plays) {
      const {lines, late} = await this.play(origin, api, play);
      const problems = differs(lines);
      if (!problems) {
        return {problems: null, first, firstLate, late: 0};
      }
      if (!first) {
        first = problems;
        firstLate = late;
      }
      allLate &&= late > 0;
      if (plays >= (allLate ? 4 : 2)) {
        return {problems, first, firstLate, late: allLate ? late : 0};
      }
    }
  }

  close() {
    return this.engine.close();
  }
}
