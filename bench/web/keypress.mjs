// The browser's cost per key press, in headless Chromium: real key events typed into a field of
// the bridge and into a plain <input>, side by side, on a short field and a 10,000-character
// one. For each it prints the medians of the time from the keydown to the engine's text callback
// (the plain input: to its `input` event) and of the key's whole time up to its keyup after the
// page's style and layout, their ratios, the writes of the bridge's element per key; then, with
// an engine that echoes each report, how long a key's report waits; and the timers the page arms
// in a second while nobody types, with a field shown and with none.
//
// Usage: node bench/web/keypress.mjs --site build-web/site [--browser PATH] [--keys N]
import {Browser} from '../../tests/web/cdp.mjs';
import {serve} from '../../tests/web/site.mjs';
import {fileURLToPath} from 'node:url';
import {dirname} from 'node:path';

const options = {site: null, browser: '/usr/bin/chromium', keys: 100, rounds: 5};
for (let index = 2; index < process.argv.length; index += 2) {
  const key = process.argv[index].replace(/^--/, '');
  options[key] = typeof options[key] === 'number' ? Number(process.argv[index + 1]) :
    process.argv[index + 1];
}
if (!options.site) {
  console.error('--site must name the web build\'s site folder (build-web/site)');
  process.exit(2);
}

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// Cross-origin isolated, so that the page's clock reads to a few microseconds.
const server = await serve(options.site, {'/bench/': dirname(fileURLToPath(import.meta.url))},
                           {'cross-origin-opener-policy': 'same-origin',
                            'cross-origin-embedder-policy': 'require-corp'});
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await Browser.launch(options.browser, 20000);
try {
  const page = await browser.newPage();
  await page.send('Page.enable');
  const loaded = page.waitFor('Page.loadEventFired', () => true, 'the benchmark page to load');
  await page.send('Page.navigate', {url: `${origin}/bench/keypress.html`});
  await loaded;
  await page.evaluate('bench.ready');

  const type = async (count) => {
    for (let index = 0; index < count; ++index) {
      const base = {key: 'a', code: 'KeyA', windowsVirtualKeyCode: 65};
      await page.send('Input.dispatchKeyEvent', {...base, type: 'keyDown', text: 'a'});
      await page.send('Input.dispatchKeyEvent', {...base, type: 'keyUp'});
    }
  };

  const us = (value) => `${(value * 1000).toFixed(0)} us`.padStart(8);
  console.log('field         | key to text: bridge    plain ratio | browser edit: bridge    ' +
              'plain | whole key: bridge    plain ratio | writes per key');
  for (const length of [0, 10000]) {
    const text = 'x'.repeat(length);
    const bridge = {answer: [], edit: [], whole: [], writes: 0};
    const plain = {answer: [], edit: [], whole: [], writes: 0};
    const keep = (into, {samples, writes}) => {
      for (const name of ['answer', 'edit', 'whole']) {
        into[name].push(...samples.map((sample) => sample[name]));
      }
      into.writes += writes;
    };
    // Rounds side by side, so that the machine's load weighs on both alike.
    for (let round = 0; round < options.rounds; ++round) {
      // A desktop browser has no on-screen keyboard: the bridge takes it as shown after 1.5 s.
      await page.evaluate(`bench.showField(${JSON.stringify(text)})`);
      await sleep(1700);
      await page.evaluate('bench.take()');
      await type(options.keys);
      keep(bridge, await page.evaluate('bench.take()'));
      await page.evaluate('bench.nkb._NKBHideKeyboard()');
      await sleep(300);
      await page.evaluate(`bench.focusPlain(${JSON.stringify(text)})`);
      await page.evaluate('bench.take()');
      await type(options.keys);
      keep(plain, await page.evaluate('bench.take()'));
      await page.evaluate('document.activeElement.blur()');
    }
    const [answer, edit, whole] = ['answer', 'edit', 'whole'].map(
      (name) => [median(bridge[name]), median(plain[name])]);
    console.log(`${String(length).padStart(5)} chars   | ${us(answer[0])} ${us(answer[1])} ` +
                `${(answer[0] / answer[1]).toFixed(2)} | ${us(edit[0])} ${us(edit[1])} | ` +
                `${us(whole[0])} ${us(whole[1])} ${(whole[0] / whole[1]).toFixed(2)} | ` +
                `${(bridge.writes / bridge.answer.length).toFixed(2)}`);
  }

  // The timers the page arms in a second while nobody types: with a field shown, and with none.
  const timersInOneSecond = async () => {
    await page.evaluate('bench.timers = 0');
    await sleep(1000);
    return page.evaluate('bench.timers');
  };
  await page.evaluate('bench.showField("")');
  await sleep(1700);
  const timersShown = await timersInOneSecond();

  // An engine that echoes each report 4 ms later, keys 30 ms apart (a quick typist): how long
  // each key's report waits after its keydown, against the same keys without the echo.
  const paced = async (echo) => {
    await page.evaluate(`bench.echo = ${echo}`);
    await page.evaluate('bench.take()');
    for (let index = 0; index < options.keys; ++index) {
      await type(1);
      await sleep(30);
    }
    await sleep(200);
    await page.evaluate('bench.echo = 0');
    // From each keydown to the first report after it, also one held back past the keyup.
    return (await page.evaluate('bench.take()')).keys.map(({key, answered}) => answered - key);
  };
  const echoed = await paced(4);
  const unechoed = await paced(0);
  const spread = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const at = (share) => us(sorted[Math.floor((sorted.length - 1) * share)]).trim();
    return `median ${at(0.5)}, 90% ${at(0.9)}, max ${at(1)}`;
  };
  console.log(`key to text, keys 30 ms apart: echoing engine ${spread(echoed)}; ` +
              `without the echo ${spread(unechoed)}`);

  await page.evaluate('bench.nkb._NKBHideKeyboard()');
  await sleep(1000);
  const timersHidden = await timersInOneSecond();
  console.log(`timers armed in 1 s while nobody types: field shown ${timersShown}, ` +
              `no field shown ${timersHidden}`);
  console.log(`log lines: ${await page.evaluate('bench.logs')}`);
} finally {
  await browser.close();
  server.close();
}
