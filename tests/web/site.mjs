// The web build's site on a local port for the browsers under test.
import http from 'node:http';
import {readFileSync, statSync, existsSync} from 'node:fs';
import {extname, resolve} from 'node:path';

export function serve(root) {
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

