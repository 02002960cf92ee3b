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
