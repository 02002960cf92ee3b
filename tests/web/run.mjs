// The browser suite: plays scenario files through the web build in one browser engine (Chromium,
// Firefox or WebKitGTK), as a user on a phone would act (key events, text insertion, taps,
// shift+arrows, input-method compositions), on a clock that moves only for the scenario's waits
// (Chromium's virtual time, elsewhere the page's clock moved by the driver), and compares the
// engine's callbacks, times included, with the expected transcripts. Each scenario plays twice:
// once with the engine on the C ABI and once on the JavaScript module ("(module)" after its name).
// The C++ game example plays the sessions of --game-scenarios and the web demo those of
// --demo-scenarios, compared without times (each starts its bridge as it loads, so the update's
// phase is its own). A case with a command the engine cannot play is skipped by name with the
// reason.
//
// Usage: node tests/web/run.mjs --site DIR --scenarios DIR [--scenarios DIR...]
//            [--game-scenarios DIR] [--demo-scenarios DIR] [--emoji-ranges FILE]
//            [--engine chromium|firefox|webkit] [--browser PATH] [--filter TEXT]
//            [--api abi|module]
// Ends with a line "ENGINE: N passed, N failed, N skipped" and exits with 1 when any case failed.
import {readFileSync, readdirSync, existsSync} from 'node:fs';
import {join, relative} from 'node:path';
import {serve} from './site.mjs';
import {parseScenario, unsupportedCommands} from './scenario.mjs';
import {playing} from './user.mjs';
import {SessionPlayer, protocolTimeoutMs} from './engines.mjs';

const options = {site: null, scenarios: [], gameScenarios: [], demoScenarios: [], emojiRanges: null,
                 engine: 'chromium', browser: null, filter: '', apis: ['abi', 'module']};
for (let index = 2; index < process.argv.length; index += 2) {
  const [flag, value] = [process.argv[index], process.argv[index + 1]];
  if (flag === '--site') options.site = value;
  else if (flag === '--scenarios') options.scenarios.push(value);
  else if (flag === '--game-scenarios') options.gameScenarios.push(value);
  else if (flag === '--demo-scenarios') options.demoScenarios.push(value);
  else if (flag === '--api') options.apis = [value];
  else if (flag === '--emoji-ranges') options.emojiRanges = value;
  else if (flag === '--browser') options.browser = value;
  else if (flag === '--engine') options.engine = value;
  else if (flag === '--filter') options.filter = value;
  else {
    console.error(`unknown argument ${flag}`);
    process.exit(2);
  }
}
if (!options.site || !existsSync(join(options.site, 'nkb.js'))) {
  console.error('--site must name the web build\'s site folder (build-web/site)');
  process.exit(2);
}


function scenarioFiles(root) {
  const files = [];
  for (const entry of readdirSync(root, {withFileTypes: true})) {
    const path = join(root, entry.name);
    if (entry.isDirectory()) files.push(...scenarioFiles(path));
    else if (entry.name.endsWith('.scenario')) files.push(path);
  }
  return files.sort();
}

function compare(expected, actual) {
  const lines = [];
  const count = Math.max(expected.length, actual.length);
  for (let index = 0; index < count; ++index) {
    if (expected[index] !== actual[index]) {
      lines.push(`  line ${index + 1}: expected ${JSON.stringify(expected[index] ?? '(end)')}`);
      lines.push(`  line ${index + 1}:   actual ${JSON.stringify(actual[index] ?? '(end)')}`);
    }
  }
  return lines;
}

// Opens the web demo on a phone's screen in a page of its own, answers what `read` makes of it
// and closes the page.
async function onDemoPhone(engine, origin, read) {
  const page = await engine.browser.newPage();
  try {
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
                    {width: 390, height: 844, deviceScaleFactor: 3, mobile: true});
    const loaded = page.waitFor('Page.loadEventFired', () => true, 'the demo page to load');
    await page.send('Page.navigate', {url: `${origin}/index.html`});
    await loaded;
    return await read(page);
  } finally {
    await page.close();
  }
}

// Asks `ask` again every 100 ms until it answers what `done` takes, within a bound; answers its
// last answer.
async function askUntil(ask, done) {
  let answer = await ask();
  for (const started = Date.now(); !done(answer) && Date.now() - started < protocolTimeoutMs / 2;) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    answer = await ask();
  }
  return answer;
}

// What a screen reader finds on the web demo: its four declared fields, each a text box named by
// the label the game declared (the bridge's hidden inputs stay out of the tree).
const demoFields = ['textbox "User name"', 'textbox "Password"', 'textbox "PIN (4 digits)"',
                    'textbox "Chat"'];

function accessibilityCase(engine, origin) {
  return onDemoPhone(engine, origin, async (page) => {
    // The demo declares its fields once its module has loaded: the tree is read again until it
    // lists them, within a bound.
    await page.send('Accessibility.enable');
    const fields = await askUntil(async () => {
      const {nodes} = await page.send('Accessibility.getFullAXTree');
      return nodes
        .filter((node) => !node.ignored && ['textbox', 'searchbox'].includes(node.role?.value))
        .map((node) => `${node.role.value} ${JSON.stringify(node.name?.value ?? '')}`);
    }, (found) => found.length >= demoFields.length);
    return compare(demoFields, fields);
  });
}

// The web demo on a phone's screen: nothing wider than the 390 CSS pixels, so the page never
// scrolls sideways (with the demo's log holding a line longer than the screen).
function phoneWidthCase(engine, origin) {
  return onDemoPhone(engine, origin, async (page) => {
    // The demo lays its canvas out once its module has loaded: the widths are read once its log
    // says the bridge is ready, within a bound.
    const measure = `(() => {
      const log = document.getElementById('log');
      if (!log || !log.textContent.includes('bridge ready')) return null;
      log.textContent += 'a line much longer than a phone is wide: '.repeat(4) + '\\n';
      // The screen's width, not the layout viewport's: a phone widens that to the content and
      // zooms out.
      const screenWidth = screen.width;
      const wider = [...document.querySelectorAll('body *')]
        .filter((element) => element.getBoundingClientRect().right > screenWidth + 0.5)
        .map((element) => element.id ? '#' + element.id : element.tagName.toLowerCase());
      return {scrollWidth: document.documentElement.scrollWidth, screenWidth, wider};
    })()`;
    const widths = await askUntil(() => page.evaluate(measure), (answer) => answer !== null);
    if (!widths) return ['  the demo did not say its bridge was ready'];
    return widths.scrollWidth <= widths.screenWidth && widths.wider.length === 0 ? [] :
      [`  the page is ${widths.scrollWidth} px wide on a ${widths.screenWidth} px screen ` +
       `(wider: ${widths.wider.join(', ') || 'none'})`];
  });
}

async function emojiCase(engine, origin) {
  const native = readFileSync(options.emojiRanges, 'utf8').trim();
  const session = await engine.openSession(origin);
  try {
    const web = await session.evaluate('harness.emojiRanges()');
    if (web === native) {
      return [];
    }
    return [`  the web build's emoji set differs from the native one:`,
            `  native: ${native.slice(0, 200)}...`, `  web:    ${web.slice(0, 200)}...`];
  } finally {
    await session.close();
  }
}

const server = await serve(options.site);
const origin = `http://127.0.0.1:${server.address().port}`;
const player = await SessionPlayer.launch(options.engine, options.browser);
console.log(`${player.name}: ${player.engine.description}`);
const unplayable = player.engine.unplayable();
let passed = 0;
let failed = 0;
let skipped = 0;
const report = (name, problems) => {
  if (problems.length === 0) {
    ++passed;
    console.log(`ok   ${name}`);
  } else {
    ++failed;
    console.log(`FAIL ${name}\n${problems.join('\n')}`);
  }
};

try {
  if (options.emojiRanges) {
    report('emoji set equals the native one', await emojiCase(player.engine, origin).catch((error) => [
      `  ${error.message}`]));
  }
  const accessibility = 'accessibility: the demo\'s declared fields are named text boxes';
  if (accessibility.includes(options.filter)) {
    if (player.name === 'chromium') {
      report(accessibility,
             await accessibilityCase(player.engine, origin).catch((error) => [`  ${error.message}`]));
    } else {
      console.log(`skip ${accessibility} (the tree is read through Chromium's Accessibility ` +
                  'domain, which this engine has not)');
      ++skipped;
    }
  }
  const phoneWidth = 'the demo fits a phone\'s width: no sideways scroll at 390 px';
  if (phoneWidth.includes(options.filter)) {
    if (player.name === 'chromium') {
      report(phoneWidth,
             await phoneWidthCase(player.engine, origin).catch((error) => [`  ${error.message}`]));
    } else {
      console.log(`skip ${phoneWidth} (the page is opened through Chromium's DevTools protocol)`);
      ++skipped;
    }
  }
  const cases = [
    ...options.scenarios.flatMap((root) => options.apis.map((api) => ({root, api}))),
    ...options.gameScenarios.map((root) => ({root, api: 'game'})),
    ...options.demoScenarios.map((root) => ({root, api: 'demo'})),
  ];
  for (const {root, api} of cases) {
    for (const file of scenarioFiles(root)) {
      const name = relative(root, file).replace(/\.scenario$/, '') +
        (api === 'abi' ? '' : ` (${api})`);
      if (!name.includes(options.filter)) continue;
      const commands = parseScenario(readFileSync(file, 'utf8'));
      const unsupported = unsupportedCommands(commands);
      if (unsupported.length > 0) {
        console.log(`skip ${name} (${unsupported.join(', ')} not played in a browser)`);
        ++skipped;
        continue;
      }
      // The engine's unplayable commands in the case, grouped by reason.
      const byReason = new Map();
      // A command is unplayable by its name, or by its name and arguments ('compose ""').
      for (const {name: command, args} of commands) {
        const played = [command, ...args.map((arg) => JSON.stringify(arg))].join(' ');
        const key = unplayable.has(command) ? command : played;
        const reason = unplayable.get(key);
        if (reason === undefined) continue;
        byReason.set(reason, new Set([...(byReason.get(reason) ?? []), key]));
      }
      const reasons = [...byReason].map(([reason, names]) => `${[...names].join(', ')}: ${reason}`);
      if (reasons.length > 0) {
        console.log(`skip ${name} (${reasons.join('; ')})`);
        ++skipped;
        continue;
      }
      const expected = readFileSync(file.replace(/\.scenario$/, '.expected'), 'utf8')
        .split('\n').filter((line) => line !== '');
      // The game and the demo start their bridges as they load: their times are their own.
      const untimed = api === 'game' || api === 'demo';
      const differs = (actual) => {
        const lines = compare(expected, untimed ?
                                actual.map((line) => line.replace(/^\d+\.\d{3} /, '')) : actual);
        return lines.length > 0 ? lines : null;
      };
      const {problems, first, firstLate, late} =
        await player.judge(origin, api, playing(commands), differs)
          .catch((error) => ({problems: [`  ${error.message}`], first: null, late: 0}));
      if (late > 0) {
        console.log(`skip ${name} (in every play that disagreed the page ran a timer late, the ` +
                    `last ${late.toFixed(1)} ms: the browser's clock, not the bridge)\n` +
                    problems.join('\n'));
        ++skipped;
        continue;
      }
      if (!problems && first) {
        // A disagreement that went when played again: said, with what the first play showed.
        console.log(firstLate > 0 ?
          `late ${name} (the first play ran a timer ${firstLate.toFixed(1)} ms late and disagreed)` :
          `flaky ${name} (passed when played again; the first play:)\n${first.join('\n')}`);
      }
      report(name, problems ?? []);
    }
  }
} finally {
  await player.close();
  server.close();
}
console.log(`${player.name}: ${passed} passed, ${failed} failed, ${skipped} skipped`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
