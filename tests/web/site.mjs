// The web build's site on a local port for the browsers under test.
import http from 'node:http';
import {readFileSync, statSync, existsSync} from 'node:fs';
import {extname, resolve} from 'node:path';

// mounts: more folders under their own prefixes ({'/bench/': folder}); headers: sent with every
// answer.
export function serve(root, mounts = {}, headers = {}) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.css': 'text/css', '.png': 'image/png'};
  const server = http.createServer((request, response) => {
    let pathname = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    let folder = root;
    for (const [prefix, mounted] of Object.entries(mounts)) {
      if (pathname.startsWith(prefix)) {
        folder = mounted;
        pathname = pathname.slice(prefix.length - 1);
      }
    }
    const path = resolve(folder, '.' + pathname);
    if (!path.startsWith(resolve(folder)) || !existsSync(path) || statSync(path).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {...headers,'content-type': types[extname(path)] ?? 'application/octet-stream'});
    response.end(readFileSync(path));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

