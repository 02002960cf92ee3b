// Writes the JavaScript module as it ships: the same code without its comments and blank lines
// (the declarations file documents the interface), beside a source map that leads a debugger back
// to the commented source, which the map carries. Names, line structure and indentation stay, so
// that the shipped file is readable on its own.
// Usage: node ship-module.mjs SOURCE OUTPUT   (writes OUTPUT and OUTPUT.map)
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {basename} from 'node:path';

// Debian's acorn, as emscripten's own optimiser finds it (NODE_PATH).
const acorn = createRequire(import.meta.url)('acorn');

const [sourcePath, outputPath] = process.argv.slice(2);
const source = readFileSync(sourcePath, 'utf8');

// What to cut: every comment; what to leave alone: the insides of strings and templates, where a
// line break or a blank line is part of the value.
const comments = [];
const literals = [];
acorn.parse(source, {
  ecmaVersion: 'latest',
  sourceType: 'module',
  onComment: (block, text, start, end) => comments.push({start, end}),
  onToken: (token) => {
    if (token.type.label === 'template' || token.type.label === 'string') {
      literals.push({start: token.start, end: token.end});
    }
  },
});
const insideLiteral = (offset) => literals.some(({start, end}) => offset > start && offset < end);

// The source's lines, each kept as its text without comments, with the source line it came from.
const lines = [];
let text = '';
let line = 0;
let comment = 0;
for (let offset = 0; offset <= source.length; ++offset) {
  if (comment < comments.length && offset === comments[comment].start) {
    // A comment's own line breaks still count as source lines.
    const {end} = comments[comment++];
    line += source.slice(offset, end).split('\n').length - 1;
    offset = end - 1;
    continue;
  }
  if (offset === source.length || (source[offset] === '\n' && !insideLiteral(offset))) {
    lines.push({text: text.trimEnd(), line});
    text = '';
    line += 1;
    continue;
  }
  if (source[offset] === '\n') {
    line += 1;
  }
  text += source[offset];
}
const kept = lines.filter(({text: code}) => code.trim() !== '');

// Source map (version 3): each shipped line starts at column 0 of the source line it came from.
const base64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
function vlq(value) {
  let rest = value < 0 ? (-value << 1) | 1 : value << 1;
  let digits = '';
  do {
    let digit = rest & 31;
    rest >>>= 5;
    if (rest > 0) {
      digit |= 32;
    }
    digits += base64[digit];
  } while (rest > 0);
  return digits;
}
let previous = 0;
const mappings = kept.map(({text: code, line: from}) => {
  const lineBreaks = code.split('\n').length - 1;  // a template's own lines map with their first
  const segment = `A${vlq(0)}${vlq(from - previous)}A`;
  previous = from;
  return segment + ';'.repeat(lineBreaks);
});
const name = basename(outputPath);
const map = {
  version: 3,
  file: name,
  sources: [`source/${basename(sourcePath)}`],
  sourcesContent: [source],
  names: [],
  mappings: mappings.join(';'),
};
writeFileSync(outputPath, `${kept.map(({text: code}) => code).join('\n')}\n//# sourceMappingURL=${name}.map\n`);
writeFileSync(`${outputPath}.map`, `${JSON.stringify(map)}\n`);
