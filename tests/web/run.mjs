// The browser suite: plays scenario files through the web build in headless Chromium, as a user
// on a phone would act (key events, text insertion, taps, shift+arrows, input-method
// compositions), with the protocol's virtual time for every wait, and compares the engine's
// callbacks, times included, with the expected transcripts. Each scenario plays twice: once with
// the engine on the C ABI and once on the JavaScript module ("(module)" after its name). The
// C++ game example plays the sessions of --game-scenarios and the web demo those of
// --demo-scenarios, compared without times (each starts its bridge as it loads, so the update's
// phase is its own).
//
// Usage: node tests/web/run.mjs --site DIR --scenarios DIR [--scenarios DIR...]
//            [--game-scenarios DIR] [--demo-scenarios DIR] [--emoji-ranges FILE]
//            [--browser PATH] [--filter TEXT] [--api abi|module]
// Ends with a line "N passed, N failed" and exits with 1 when any case failed.
import http from 'node:http';
import {readFileSync, readdirSync, statSync, existsSync} from 'node:fs';
import {join, extname, relative, resolve} from 'node:path';
import {Browser} from './cdp.mjs';
import {parseScenario, unsupportedCommands} from './scenario.mjs';
import {KeyboardPlayer} from './keyboard.mjs';
import {User} from './user.mjs';

const options = {site: null, scenarios: [], gameScenarios: [], demoScenarios: [], emojiRanges: null,
                 browser: '/usr/bin/chromium', filter: '', apis: ['abi', 'module']};
for (let index = 2; index < process.argv.length; index += 2) {
  const [flag, value] = [process.argv[index], process.argv[index + 1]];
  if (flag === '--site') options.site = value;
  else if (flag === '--scenarios') options.scenarios.push(value);
  else if (flag === '--game-scenarios') options.gameScenarios.push(value);
  else if (flag === '--demo-scenarios') options.demoScenarios.push(value);
  else if (flag === '--api') options.apis = [value];
  else if (flag === '--emoji-ranges') options.emojiRanges = value;
  else if (flag === '--browser') options.browser = value;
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

// Every wait on the browser is bounded by this; the virtual clock does not count against it.
const protocolTimeoutMs = 20000;
const settleMs = 50;

function serve(root) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.css': 'text/css', '.png': 'image/png'};
  const server = http.createServer((request, response) => {
    const path = resolve(root, '.' + decodeURIComponent(new URL(request.url, 'http://host').pathname));
    if (!path.startsWith(resolve(root)) || !existsSync(path) || statSync(path).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'content-type': types[extname(path)] ?? 'application/octet-stream'});
    response.end(readFileSync(path));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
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

// A fresh page on the mobile viewport with the test engine loaded, its clock paused at 0.
async function openSession(browser, origin, api = 'abi') {
  const page = await browser.newPage();
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  await page.send('Emulation.setDeviceMetricsOverride',
                  {width: 390, height: 844, deviceScaleFactor: 3, mobile: true});
  await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  const keyboard = new KeyboardPlayer(page);
  await keyboard.attach();
  const loaded = page.waitFor('Page.loadEventFired', () => true, 'the test page to load');
  await page.send('Page.navigate', {url: `${origin}/test/index.html?api=${api}`});
  await loaded;
  await page.evaluate('harness.ready');
  await page.send('Emulation.setVirtualTimePolicy', {policy: 'pause'});
  // The first steps of a paused clock may still take up work left from loading: the session
  // starts once the clock has run a little.
  await keyboard.advance(settleMs);
  await page.evaluate('harness.start()');
  keyboard.now = 0;
  return {page, keyboard, user: new User(page, keyboard)};
}

async function playScenario(browser, origin, commands, api) {
  const {page, keyboard, user} = await openSession(browser, origin, api);
  try {
    for (const command of commands) {
      await user.run(command);
    }
    return await page.evaluate('harness.lines()');
  } finally {
    keyboard.detach();
    await page.close();
  }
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

// What a screen reader finds on the web demo: its four declared fields, each a text box named by
// the label the game declared (the bridge's hidden inputs stay out of the tree).
const demoFields = ['textbox "User name"', 'textbox "Password"', 'textbox "PIN (4 digits)"',
                    'textbox "Chat"'];

async function accessibilityCase(browser, origin) {
  const page = await browser.newPage();
  try {
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
                    {width: 390, height: 844, deviceScaleFactor: 3, mobile: true});
    const loaded = page.waitFor('Page.loadEventFired', () => true, 'the demo page to load');
    await page.send('Page.navigate', {url: `${origin}/index.html`});
    await loaded;
    // The demo declares its fields once its module has loaded: the tree is read again until it
    // lists them, within a bound.
    await page.send('Accessibility.enable');
    let fields = [];
    for (const started = Date.now(); Date.now() - started < protocolTimeoutMs / 2;) {
      const {nodes} = await page.send('Accessibility.getFullAXTree');
      fields = nodes
        .filter((node) => !node.ignored && ['textbox', 'searchbox'].includes(node.role?.value))
        .map((node) => `${node.role.value} ${JSON.stringify(node.name?.value ?? '')}`);
      if (fields.length >= demoFields.length) break;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return compare(demoFields, fields);
  } finally {
    await page.close();
  }
}

async function emojiCase(browser, origin) {
  const native = readFileSync(options.emojiRanges, 'utf8').trim();
  const {page, keyboard} = await openSession(browser, origin);
  try {
    const web = await page.evaluate('harness.emojiRanges()');
    if (web === native) {
      return [];
    }
    return [`  the web build's emoji set differs from the native one:`,
            `  native: ${native.slice(0, 200)}...`, `  web:    ${web.slice(0, 200)}...`];
  } finally {
    keyboard.detach();
    await page.close();
  }
}

const server = await serve(options.site);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await Browser.launch(options.browser, protocolTimeoutMs);
let passed = 0;
let failed = 0;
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
    report('emoji set equals the native one', await emojiCase(browser, origin).catch((error) => [
      `  ${error.message}`]));
  }
  const accessibility = 'accessibility: the demo\'s declared fields are named text boxes';
  if (accessibility.includes(options.filter)) {
    report(accessibility,
           await accessibilityCase(browser, origin).catch((error) => [`  ${error.message}`]));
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
        continue;
      }
      const expected = readFileSync(file.replace(/\.scenario$/, '.expected'), 'utf8')
        .split('\n').filter((line) => line !== '');
      let problems;
      try {
        let actual = await playScenario(browser, origin, commands, api);
        if (api === 'game' || api === 'demo') {
          actual = actual.map((line) => line.replace(/^\d+\.\d{3} /, ''));
        }
        problems = compare(expected, actual);
      } catch (error) {
        problems = [`  ${error.message}`];
      }
      report(name, problems);
    }
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
