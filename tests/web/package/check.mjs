// The npm package as a web developer takes it: `npm pack` of the web build's package folder, the
// tarball installed into a scratch project (in a temporary folder) beside pinned bundlers from the
// npm registry (package.json and package-lock.json here), and one small game (game.js) played in
// headless Chromium three ways: with no build step (a <script type="module"> and an import map),
// bundled by esbuild (nkb.js and nkb.wasm copied beside the bundle, which esbuild does not do) and
// bundled by Vite (which copies both because the module names them with new URL(...,
// import.meta.url)). Each play taps the game's declared field, types on the page's virtual clock
// and compares the game's events with session.expected (without times: the game starts its bridge
// as it loads). Also prints the download's size, plain, gzip and brotli.
//
// Usage: node tests/web/package/check.mjs --package build-web/npm [--browser PATH] [--keep]
// Needs node 18 or later with npm, and the npm registry (or npm's cache). Ends with
// "package: N passed, N failed" and exits with 1 when a play failed.
import {execFileSync} from 'node:child_process';
import {cpSync, mkdtempSync, readFileSync, rmSync, existsSync, readdirSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {brotliCompressSync, gzipSync, constants} from 'node:zlib';
import {Browser} from '../cdp.mjs';
import {KeyboardPlayer} from '../keyboard.mjs';
import {serve} from '../site.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const options = {package: null, browser: '/usr/bin/chromium', keep: false};
for (let index = 2; index < process.argv.length; ++index) {
  const flag = process.argv[index];
  if (flag === '--package') options.package = process.argv[++index];
  else if (flag === '--browser') options.browser = process.argv[++index];
  else if (flag === '--keep') options.keep = true;
  else {
    console.error(`unknown argument ${flag}`);
    process.exit(2);
  }
}
if (!options.package || !existsSync(join(options.package, 'package.json'))) {
  console.error('--package must name the web build\'s npm package folder (build-web/npm)');
  process.exit(2);
}

const npmFlags = ['--no-audit', '--no-fund', '--loglevel=error'];
function run(command, args, cwd) {
  return execFileSync(command, args, {cwd, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
}

// The download, as a page fetches it: the module, the WebAssembly module's script and its wasm.
function sizes(folder) {
  const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
  let plain = 0;
  let gzip = 0;
  let brotli = 0;
  for (const name of ['nkb-keyboard.js', 'nkb.js', 'nkb.wasm']) {
    const bytes = readFileSync(join(folder, name));
    plain += bytes.length;
    gzip += gzipSync(bytes, {level: 9}).length;
    brotli += brotliCompressSync(bytes, {params: {[constants.BROTLI_PARAM_QUALITY]: 11}}).length;
  }
  return `${kib(plain)}, gzip ${kib(gzip)}, brotli ${kib(brotli)}`;
}

const work = mkdtempSync(join(tmpdir(), 'nkb-package-'));
const game = join(work, 'game');

// Packs and installs the package; builds the game with each bundler. Answers the sites to play.
function prepare() {
  try {
    console.log(`node ${process.version}, npm ${run('npm', ['--version'], work).trim()}`);
  } catch (error) {
    throw new Error(`npm does not run (${error.message.split('\n')[0]}): Debian packages it apart ` +
                    'from node (apt-get install npm)');
  }
  const packed = JSON.parse(run('npm', ['pack', '--json', '--pack-destination', work, ...npmFlags],
                                resolve(options.package)));
  const {filename, files} = packed[0];
  console.log(`packed ${filename}: ${files.map(({path}) => path).sort().join(', ')}`);
  for (const name of ['package.json', 'package-lock.json', 'index.html', 'game.js',
                      'vite.config.js']) {
    cpSync(join(here, name), join(game, name));
  }
  run('npm', ['ci', ...npmFlags], game);
  run('npm', ['install', '--no-save', ...npmFlags, join(work, filename)], game);
  const installed = join(game, 'node_modules', 'nkb-keyboard');
  console.log(`download: ${sizes(installed)}`);

  const esbuildDir = join(game, 'dist-esbuild');
  // The bundlers' own commands (esbuild's is its native executable once installed).
  const bin = (name) => join(game, 'node_modules', '.bin', name);
  run(bin('esbuild'), ['game.js', '--bundle', '--format=esm', '--log-level=warning',
                       `--outfile=${join(esbuildDir, 'game.js')}`], game);
  for (const name of ['nkb.js', 'nkb.wasm']) cpSync(join(installed, name), join(esbuildDir, name));
  cpSync(join(game, 'index.html'), join(esbuildDir, 'index.html'));

  run(bin('vite'), ['build'], game);
  const viteFiles = readdirSync(join(game, 'dist-vite', 'assets'));
  console.log(`vite's output: ${viteFiles.sort().join(', ')}`);

  return [{name: 'no bundler', root: game}, {name: 'esbuild', root: esbuildDir},
          {name: 'vite', root: join(game, 'dist-vite')}];
}

// One session in the game: the tap on its field, "4x2" and return, on the virtual clock.
async function play(browser, root) {
  const server = await serve(root);
  const page = await browser.newPage();
  try {
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
                    {width: 390, height: 844, deviceScaleFactor: 3, mobile: true});
    const loaded = page.waitFor('Page.loadEventFired', () => true, 'the game to load');
    await page.send('Page.navigate', {url: `http://127.0.0.1:${server.address().port}/index.html`});
    await loaded;
    const abi = await page.evaluate('window.gameReady');
    if (!(abi >= 3)) throw new Error(`the bridge answered the C ABI version ${abi}`);
    await page.send('Emulation.setVirtualTimePolicy', {policy: 'pause'});
    const clock = new KeyboardPlayer(page, {geometry: false});
    const type = async (character) => {
      const base = {key: character, code: '', windowsVirtualKeyCode: character.toUpperCase().charCodeAt(0)};
      await page.send('Input.dispatchKeyEvent', {...base, type: 'keyDown', text: character});
      await page.send('Input.dispatchKeyEvent', {...base, type: 'keyUp'});
    };
    // The field's middle in CSS pixels (the canvas is drawn at one backing-store pixel each).
    const tap = {x: 195, y: 125, button: 'left', clickCount: 1};
    await page.send('Input.dispatchMouseEvent', {...tap, type: 'mousePressed'});
    await page.send('Input.dispatchMouseEvent', {...tap, type: 'mouseReleased'});
    // A desktop browser has no on-screen keyboard: the bridge reports it shown after 1.5 s.
    await clock.advance(2000);
    for (const character of '4x2') await type(character);
    await page.send('Input.dispatchKeyEvent',
                    {type: 'keyDown', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r'});
    await page.send('Input.dispatchKeyEvent',
                    {type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13});
    await clock.advance(1000);
    return await page.evaluate('window.transcript');
  } finally {
    await page.close();
    server.close();
  }
}

let passed = 0;
let failed = 0;
let browser = null;
try {
  const sites = prepare();
  const expected = readFileSync(join(here, 'session.expected'), 'utf8').split('\n')
    .filter((line) => line !== '');
  browser = await Browser.launch(options.browser, 60000);
  for (const {name, root} of sites) {
    let problems;
    try {
      const actual = await play(browser, root);
      problems = [];
      for (let index = 0; index < Math.max(expected.length, actual.length); ++index) {
        if (expected[index] !== actual[index]) {
          problems.push(`  line ${index + 1}: expected ${JSON.stringify(expected[index] ?? '(end)')}` +
                        `, actual ${JSON.stringify(actual[index] ?? '(end)')}`);
        }
      }
    } catch (error) {
      problems = [`  ${error.message}`];
    }
    if (problems.length === 0) {
      ++passed;
      console.log(`ok   the packed game played (${name})`);
    } else {
      ++failed;
      console.log(`FAIL the packed game played (${name})\n${problems.join('\n')}`);
    }
  }
} catch (error) {
  ++failed;
  console.log(`FAIL the package installed and built: ${error.message}\n${error.stderr ?? ''}`);
} finally {
  await browser?.close();
  if (options.keep) console.log(`kept ${work}`);
  else rmSync(work, {recursive: true, force: true});
}
console.log(`package: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
