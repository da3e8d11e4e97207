// Serves one folder over HTTP on the loopback address only, for playing and testing the web
// build on this machine:   node web/serve.js FOLDER [PORT]   (port 0 or none: a free one).
// Prints the page's address. Only files inside FOLDER are served.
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
    fs.readFile(file, (error, body) => {
      if (error) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found: ' + name);
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      res.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port || 0, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

module.exports = { serve };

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
