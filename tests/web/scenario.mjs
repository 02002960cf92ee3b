// Scenario files as the native runner reads them: one command a line, TEXT as a JSON string
// literal, CONFIG the raw rest of the line.
const signatures = {
  'init': [], 'enable-updates': [], 'disable-updates': [], 'hide': [], 'restore': [],
  'request-update': [], 'enable-hw-updates': [], 'disable-hw-updates': [],
  'show': ['text', 'int', 'int', 'config'], 'update': ['text', 'int', 'int'],
  'type': ['text'], 'paste': ['text'], 'return': [], 'delete': [], 'select': ['int', 'int'],
  'dismiss': [], 'wait': ['number'], 'state': [], 'echo': ['text'],
  'compose': ['text'], 'commit': [], 'composition-callback': ['word'], 'declare': ['config'],
  // Only in the browser: a tap on the page outside the game, a tap on the game's canvas, a tap
  // at a point of the page (CSS pixels), the keyboard's own hide button, a word deletion
  // (ctrl+backspace), the focused hidden input as a transcript line, and a transcript line for
  // each focus of a hidden input. Then a tap where the game draws a declared field, a password
  // manager's fill of one, a transcript line for each focus of the bridge's elements with the tap
  // event whose handling made it, and the declared fields the page has laid over the canvas as
  // transcript lines.
  'tap-outside': [], 'tap-game': [], 'tap': ['number', 'number'], 'keyboard-hide-button': [],
  'word-delete': [], 'field': [], 'trace-focus': [], 'tap-field': ['int'], 'fill': ['int', 'text'],
  'trace-tap-focus': [], 'declared-fields': [],
  // Only in the browser as well: an input method's events as an engine sent them, replayed from a
  // recording (page/ime-events.js), a character typed through GTK's Unicode entry (ctrl+shift+U,
  // its code, space: WebKitGTK only), and whether any timer of the page has run since the session
  // began or since the last such line ("timers some" or "timers none"); and the page's writes into
  // the bridge's elements while the browser's input method composed there, since the session
  // began or since the last such line ("composition-writes none", or each write's kind, "value",
  // "setSelectionRange", ..., with "(needless)" after one that changed nothing the player sees).
  'replay': ['word'], 'unicode-entry': ['text'], 'timers': [], 'composition-writes': [],
  'view': [], 'hw-keyboard': ['word'], 'screen-scale': ['number'], 'idiom': ['word'],
  'keyboard-height': ['number'], 'keyboard-delay': ['number'], 'accessory': ['number'],
};

// What a browser cannot play: the simulated device's settings.
const unplayable = new Set(['hw-keyboard', 'screen-scale', 'idiom', 'keyboard-height',
                            'keyboard-delay', 'accessory']);

function readText(rest) {
  // The shortest prefix that is a complete JSON string literal.
  if (!rest.startsWith('"')) throw new Error(`expected a quoted text at ${rest}`);
  for (let end = 1; end < rest.length; ++end) {
    if (rest[end] === '\\') {
      ++end;
    } else if (rest[end] === '"') {
      return [JSON.parse(rest.slice(0, end + 1)), rest.slice(end + 1).replace(/^ /, '')];
    }
  }
  throw new Error(`unterminated text at ${rest}`);
}

export function parseScenario(source) {
  const commands = [];
  for (const raw of source.split('\n')) {
    const line = raw.replace(/\r$/, '');
    if (line.trim() === '' || line.startsWith('#')) continue;
    const space = line.indexOf(' ');
    const name = space < 0 ? line : line.slice(0, space);
    let rest = space < 0 ? '' : line.slice(space + 1);
    const signature = signatures[name];
    if (!signature) throw new Error(`unknown command: ${line}`);
    const args = [];
    for (const kind of signature) {
      if (kind === 'text') {
        const [text, after] = readText(rest);
        args.push(text);
        rest = after;
      } else if (kind === 'config') {
        args.push(rest);
        rest = '';
      } else {
        const match = /^(\S+) ?(.*)$/.exec(rest);
        if (!match) throw new Error(`missing argument: ${line}`);
        args.push(kind === 'word' ? match[1] : Number(match[1]));
        rest = match[2];
      }
    }
    commands.push({name, args});
  }
  return commands;
}

export function unsupportedCommands(commands) {
  return [...new Set(commands.map((command) => command.name).filter((name) => unplayable.has(name)))];
}

// The commands as a scenario file's text, each line as parseScenario reads it back.
export function formatScenario(commands) {
  return commands.map(({name, args}) => [name, ...(signatures[name] ?? []).map((kind, index) => {
    if (kind === 'text') return JSON.stringify(args[index]);
    return String(args[index]);
  })].join(' ').replace(/ $/, '') + '\n').join('');
}
