// Serves one folder over HTTP on the loopback address only, for playing and testing the web
// build on this machine:   node web/serve.js FOLDER [PORT]   (port 0 or none: a free one).
// Prints the page's address. Only files inside FOLDER are served.
//
// A file with a compressed copy beside it (FILE.br, FILE.gz, as the build writes them) is sent
// compressed to a browser that takes that encoding, brotli first. Every answer carries an
// ETag and a Last-Modified of the file, and "no-cache": the browser keeps what it loaded and
// asks each visit whether it is still current, which costs a round trip and no body.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};
// Encodings by preference, with the suffix of their copies.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The encodings an Accept-Encoding header takes (q=0 refuses one).
function accepted(header) {
  const taken = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return taken;
}

// The copy to send: [file, encoding or null, its stat], or null when the file is missing.
function pick(file, acceptEncoding) {
  let stat;
  try {
    stat = fs.statSync(file);
  } catch {
    return null;
  }
  if (!stat.isFile()) return null;
  const taken = accepted(acceptEncoding);
  for (const [encoding, suffix] of ENCODINGS) {
    if (!taken.has(encoding)) continue;
    try {
      const packed = fs.statSync(file + suffix);
      // A copy older than its file is left over from an earlier build.
      if (packed.isFile() && packed.mtimeMs >= stat.mtimeMs) return [file + suffix, encoding, packed, stat];
    } catch { /* no copy in this encoding */ }
  }
  return [file, null, stat, stat];
}

function serve(folder, port) {
  const root = fs.realpathSync(folder);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end('bad address');
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end('outside the served folder');
      return;
    }
    const chosen = pick(file, req.headers['accept-encoding']);
    if (!chosen) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found: ' + name);
      return;
    }
    const [sent, encoding, stat, original] = chosen;
    // One tag per file version and encoding: the bytes differ between the two.
    const tag = `"${original.size.toString(16)}-${Math.floor(original.mtimeMs).toString(16)}` +
                `${encoding ? '-' + encoding : ''}"`;
    const modified = new Date(Math.floor(original.mtimeMs / 1000) * 1000);
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'ETag': tag,
      'Last-Modified': modified.toUTCString(),
      'Vary': 'Accept-Encoding',
    };
    const match = req.headers['if-none-match'];
    const since = Date.parse(req.headers['if-modified-since'] || '');
    const current = match !== undefined
      ? match.split(',').map((t) => t.trim().replace(/^W\//, '')).some((t) => t === tag || t === '*')
      : !Number.isNaN(since) && modified.getTime() <= since;
    if (current) {
      res.writeHead(304, headers).end();
      return;
    }
    if (encoding) headers['Content-Encoding'] = encoding;
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    fs.createReadStream(sent).on('error', () => res.destroy()).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port || 0, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

module.exports = { serve, accepted };

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('serve: needs the web build folder (with index.html): node web/serve.js FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, Number(port) || 0).then(({ url }) => {
    console.log(`Keepfall in the browser: ${url}  (Ctrl+C stops the server)`);
  }, (error) => {
    console.error(`serve: cannot listen on 127.0.0.1:${port || 0}: ${error.message}`);
    process.exit(1);
  });
}
