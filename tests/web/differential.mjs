// The differential run: random sessions from a seeded generator (typing, paste, selections,
// deletions, returns, compositions where the engine plays them, the engine's pushes and shows of
// every field kind, hides, restores and requests, waits around the bridge's timers), each played on the simulated phone
// (nkb-host --scenario) and in a browser engine, their transcripts compared. A disagreement
// prints the seed and the shortest session found that still shows it.
//
// Usage: node tests/web/differential.mjs --site DIR --host build/app/nkb-host
//            [--engine chromium|firefox|webkit] [--sessions N] [--seed N] [--steps N]
// A session that disagreed in every play only where the page ran a timer late is skipped, said
// with the lateness. Ends with "ENGINE-differential: N passed, N failed, N skipped" and exits
// with 1 on a disagreement.
import {spawnSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {formatScenario} from './scenario.mjs';
import {playing} from './user.mjs';
import {SessionPlayer} from './engines.mjs';
import {serve} from './site.mjs';

const options = {site: null, host: null, engine: 'chromium', sessions: 100, seed: 1, steps: 12};
for (let index = 2; index < process.argv.length; index += 2) {
  const [flag, value] = [process.argv[index], process.argv[index + 1]];
  const key = flag.replace(/^--/, '');
  if (!(key in options)) {
    console.error(`unknown argument ${flag}`);
    process.exit(2);
  }
  options[key] = typeof options[key] === 'number' ? Number(value) : value;
}
if (!options.site || !options.host) {
  console.error('--site (build-web/site) and --host (build/app/nkb-host) are needed');
  process.exit(2);
}

// A small, fast generator of its own (mulberry32): the same seed gives the same sessions.
function random(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let value = state;
    value = Math.imul(value ^ (value >>> 15), value | 1);
    value ^= value + Math.imul(value ^ (value >>> 7), value | 61);
    return ((value ^ (value >>> 14)) >>> 0) / 4294967296;
  };
  const below = (count) => Math.floor(next() * count);
  return {below, pick: (list) => list[below(list.length)], chance: (p) => next() < p};
}

// Commands left out, each with why the browser cannot play it as the simulated phone does:
// - a line break inside typed or pasted text: a browser's <input> takes no "\n" from a keyboard
//   (the return key, `return`, is played instead);
// - a composition of anything but letters, an empty one, and a commit with nothing composed: the
//   browsers' input methods compose letters, and commit only what they composed; the same letters
//   composed again (a browser's input method sends nothing for them);
// - a key, paste or selection while letters are composed: a browser's input method takes the
//   key into its composition, where the simulated phone commits the letters first (the engine's
//   pushes are played then: echoes, rewrites around the letters or of them, caret moves);
// - a selection pushed with its start after its end: the browser's setSelectionRange collapses
//   it, the simulated phone's input takes the range between them;
// - a selection by offsets inside a character of two UTF-16 units: the arrows move by whole
//   characters (sessions with such characters select nothing), and a selection pushed inside one
//   is one the browser's element does not keep;
// - the user's dismissal (a tap outside the game): the first tap after a show that came outside
//   a user's gesture gives the focus again, as phone browsers need, instead of taking it.
const letters = ['a', 'b', 'Z', '7', ' ', '.', '@', '-', '\u00e9', '\u304b', '\ud83d\ude00'];
const composable = ['k', 'ka', '\u304b', 'n', 'ni'];
// Waits around the bridge's timers: its 0.1 s update, the keyboard's 0.25 s, a held show. None
// ends exactly on the keyboard's 0.25 s after a hide: which side of that deadline a command at
// the very instant falls on depends on the clock's rounding, and the two clocks round apart (the
// phone counts seconds from 0, the page milliseconds from its start).
const waits = [0, 0.07, 0.1, 0.13, 0.24, 0.26, 0.3, 0.5, 1];

function textOf(rng, longest, pairs) {
  let result = '';
  for (let count = rng.below(longest + 1); count > 0; --count) {
    const letter = rng.pick(letters);
    if (pairs || letter.length === 1) result += letter;
  }
  return result;
}

// A selection in the text, its start not after its end, neither inside a character.
function range(rng, text) {
  const bounds = [0];
  for (const character of text) bounds.push(bounds[bounds.length - 1] + character.length);
  const [from, to] = [rng.pick(bounds), rng.pick(bounds)];
  return [Math.min(from, to), Math.max(from, to)];
}

// A configuration for one of the field kinds: single-line, multi-line, secure, the autofill
// kinds, with validations, limits and emoji now and then.
function config(rng) {
  const fields = [];
  if (rng.chance(0.3)) fields.push(`"lineType": ${rng.below(3)}`);
  if (rng.chance(0.2)) fields.push('"secure": true');
  if (rng.chance(0.3)) fields.push(`"autofillType": ${rng.below(5)}`);
  if (rng.chance(0.3)) fields.push(`"characterValidation": ${rng.below(8)}`);
  if (rng.chance(0.2)) fields.push(`"characterLimit": ${1 + rng.below(8)}`);
  if (rng.chance(0.3)) fields.push('"emojisAllowed": true');
  if (rng.chance(0.2)) fields.push(`"keyboardType": ${rng.below(12)}`);
  if (rng.chance(0.2)) fields.push(`"returnKeyType": ${rng.below(12)}`);
  return `{${fields.join(', ')}}`;
}

// The field as the simulated phone holds it after the commands so far: its text, selection and
// marked letters (null when none), read from the native transcript.
function fieldAfter(commands) {
  const lines = nativeTranscript([...commands, {name: 'view', args: []}], ['--reveal-secure']);
  const view = /^\S+ view \S+ ("(?:[^"\\]|\\.)*") (-?\d+) (-?\d+) /.exec(lines.at(-1) ?? '');
  if (!view) return null;
  const composition = lines.filter((line) => / onComposition /.test(line)).at(-1);
  const [, start, end] = composition ? / onComposition (-?\d+) (-?\d+)/.exec(composition) : [];
  const marked = composition && Number(start) >= 0 ? [Number(start), Number(end)] : null;
  return {text: JSON.parse(view[1]), start: Number(view[2]), end: Number(view[3]), marked};
}

// The character bounds of the text from `from` to `to` (UTF-16 units), none inside a pair.
function bounds(text, from = 0, to = text.length) {
  const found = [0];
  for (const character of text) found.push(found.at(-1) + character.length);
  return found.filter((bound) => bound >= from && bound <= to);
}

// A push the engine makes while letters are marked, made from the field as it stands: an echo,
// the caret moved, a rewrite apart from the marked letters (before or after them, touching them
// at most), with the caret where the rewrite moves it or left where it was, or a rewrite of
// some of the marked letters.
function pushWhileComposing(rng, commands, text) {
  const field = fieldAfter(commands);
  if (!field) return null;
  const push = (pushed, start, end) => ({name: 'update', args: [pushed, start, end]});
  const {start, end} = field;
  const [markedStart, markedEnd] = field.marked ?? [end, end];
  const kind = rng.pick(['echo', 'echo', 'caret', 'apart', 'apart', 'apart', 'touch']);
  if (kind === 'echo') return push(field.text, start, end);
  if (kind === 'caret') {
    const caret = rng.pick(bounds(field.text));
    return push(field.text, caret, caret);
  }
  const [from, to] = kind === 'touch' ?
    [rng.pick(bounds(field.text, 0, markedEnd)), rng.pick(bounds(field.text, markedStart))] :
    rng.chance(0.5) ? [rng.pick(bounds(field.text, 0, markedStart)), null] :
      [rng.pick(bounds(field.text, markedEnd)), null];
  const sideEnd = from < markedStart ? markedStart : field.text.length;
  const [first, last] = to === null ? [from, rng.pick(bounds(field.text, from, sideEnd))] :
    [Math.min(from, to), Math.max(from, to)];
  const inserted = text(rng, 3);
  const pushed = field.text.slice(0, first) + inserted + field.text.slice(last);
  const shift = inserted.length - (last - first);
  const moved = (position) => (position >= last ? position + shift : position);
  return rng.chance(0.8) ? push(pushed, moved(start), moved(end)) :
    push(pushed, Math.min(start, pushed.length), Math.min(end, pushed.length));
}

function session(seed, steps, composes) {
  const rng = random(seed);
  const pairs = rng.chance(0.5);
  const text = (random, longest) => textOf(random, longest, pairs);
  const commands = [{name: 'init', args: []}, {name: 'enable-updates', args: []}];
  const show = () => {
    const shown = text(rng, 4);
    return {name: 'show', args: [shown, ...range(rng, shown), config(rng)]};
  };
  commands.push(show(), {name: 'wait', args: [0.5]});
  let composing = false;
  for (let step = 0; step < steps; ++step) {
    if (composing && rng.chance(0.6)) {
      // Letters are marked: the input method goes on, the engine pushes, time passes.
      const name = rng.pick(['compose', 'compose', 'commit', 'push', 'push', 'wait', 'delete']);
      if (name === 'push') {
        const pushed = pushWhileComposing(rng, commands, text);
        if (pushed) commands.push(pushed);
      } else if (name === 'compose') {
        commands.push({name, args: [rng.pick(composable)]});
      } else if (name === 'wait') {
        commands.push({name, args: [rng.pick(waits)]});
      } else {
        commands.push({name, args: []});
        composing = false;
      }
      continue;
    }
    const choice = rng.below(composes ? 19 : 15);
    const name = ['type', 'type', 'type', 'paste', 'select', 'delete', 'return', 'wait', 'wait',
                  'update', 'show', 'hide', 'restore', 'request-update', 'wait', 'compose',
                  'commit', 'compose', 'compose'][choice];
    if ((name === 'select' && pairs) ||
        (composing && !['compose', 'commit', 'return', 'delete', 'wait'].includes(name))) {
      continue;
    }
    switch (name) {
      case 'type': commands.push({name, args: [text(rng, 3) || 'a']}); break;
      case 'paste': commands.push({name, args: [text(rng, 6)]}); break;
      case 'select': commands.push({name, args: [rng.below(6), rng.below(6)]}); break;
      case 'update': {
        const pushed = text(rng, 5);
        commands.push({name, args: [pushed, ...range(rng, pushed)]});
        break;
      }
      case 'show': commands.push(show()); break;
      case 'wait': commands.push({name, args: [rng.pick(waits)]}); break;
      case 'compose': commands.push({name, args: [rng.pick(composable)]}); break;
      default: commands.push({name, args: []});
    }
    composing = name === 'compose' || (composing && name === 'wait');
  }
  commands.push({name: 'wait', args: [0.5]}, {name: 'state', args: []});
  return playable(commands);
}

// The commands less those left out above; the shrinking keeps to the same rules.
function playable(commands) {
  const kept = [];
  let letters = null;  // the letters composed now
  for (const command of commands) {
    const {name, args} = command;
    if (letters !== null &&
        !['compose', 'commit', 'wait', 'return', 'delete', 'update'].includes(name)) {
      continue;
    }
    if ((name === 'commit' && letters === null) || (name === 'compose' && args[0] === letters)) {
      continue;
    }
    kept.push(command);
    if (name === 'compose') letters = args[0];
    else if (name !== 'wait' && name !== 'update') letters = null;
  }
  return kept;
}

const scratch = mkdtempSync(join(tmpdir(), 'nkb-differential-'));

function nativeTranscript(commands, flags = []) {
  const file = join(scratch, 'session.scenario');
  writeFileSync(file, formatScenario(commands));
  const result = spawnSync(options.host, [...flags, '--scenario', file], {encoding: 'utf8'});
  if (result.status !== 0) {
    throw new Error(`nkb-host failed (${result.status}): ${result.stderr}`);
  }
  return result.stdout.split('\n').filter((line) => line !== '');
}

// The first line where the two differ, or null.
function difference(native, browser) {
  for (let index = 0; index < Math.max(native.length, browser.length); ++index) {
    if (native[index] !== browser[index]) {
      return {line: index + 1, native: native[index] ?? '(end)', browser: browser[index] ?? '(end)'};
    }
  }
  return null;
}

// The session judged against the simulated phone's transcript (SessionPlayer.judge). A write of
// the bridge into the element while the browser's input method composed there that changed
// nothing the player sees counts as a disagreement too: the browser may end its composition for
// any write.
function disagreement(player, origin, commands) {
  const native = nativeTranscript(commands);
  let needless = [];
  const play = async (session) => {
    await playing(commands)(session);
    const writes = await session.evaluate('harness.compositionWrites()');
    needless = writes.filter((write) => write.needless);
  };
  return player.judge(origin, 'abi', play, (lines) => difference(native, lines) ?? (
    needless.length === 0 ? null :
      {line: '-', native: 'no needless write while composing',
       browser: needless.map(({what, text}) => `${what} of ${JSON.stringify(text)}`).join(', ')}));
}

// The shortest session found that still disagrees: commands dropped one at a time (the first
// three, init, enable-updates and the first show, stay) while the disagreement stays.
async function shrink(player, origin, commands) {
  let shortest = commands;
  for (let changed = true; changed;) {
    changed = false;
    for (let index = shortest.length - 1; index >= 3; --index) {
      const candidate = shortest.filter((_, at) => at !== index);
      if (playable(candidate).length === candidate.length &&
          (await disagreement(player, origin, candidate)).problems) {
        shortest = candidate;
        changed = true;
      }
    }
  }
  return shortest;
}

const server = await serve(options.site);
const origin = `http://127.0.0.1:${server.address().port}`;
const player = await SessionPlayer.launch(options.engine);
const composes = !player.engine.unplayable().has('compose');
let passed = 0;
let failed = 0;
let skipped = 0;
try {
  for (let count = 0; count < options.sessions; ++count) {
    const seed = options.seed + count;
    const commands = session(seed, options.steps, composes);
    const {problems, first, firstLate, late} = await disagreement(player, origin, commands);
    const said = (found) => `line ${found.line}: native ${found.native}, browser ${found.browser}`;
    if (!problems) {
      if (first) {
        // A disagreement that went when played again: said, with what the first play showed.
        console.log(firstLate > 0 ?
          `late seed ${seed} (${options.engine}): the first play ran a timer ` +
            `${firstLate.toFixed(1)} ms late and disagreed, ${said(first)}` :
          `flaky seed ${seed} (${options.engine}): agreed when played again; the first play, ` +
            said(first));
      }
      ++passed;
      continue;
    }
    if (late > 0) {
      // Every play that disagreed ran a timer late: the browser's clock, not the bridge.
      console.log(`skip seed ${seed} (${options.engine}): in every play that disagreed the page ` +
                  `ran a timer late, the last ${late.toFixed(1)} ms; ${said(problems)}`);
      ++skipped;
      continue;
    }
    ++failed;
    const shortest = await shrink(player, origin, commands);
    const shown = (await disagreement(player, origin, shortest)).problems ?? problems;
    console.log(`FAIL seed ${seed} (${options.engine}), line ${shown.line}:\n` +
                `  native:  ${shown.native}\n  browser: ${shown.browser}\n` +
                `  shortest session:\n${formatScenario(shortest).replace(/^/gm, '    ')}`);
  }
} finally {
  await player.close();
  server.close();
  rmSync(scratch, {recursive: true, force: true});
}
console.log(`${options.engine}-differential: ${passed} passed, ${failed} failed, ${skipped} skipped`);
process.exit(failed === 0 ? 0 : 1);
