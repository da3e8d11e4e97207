// Writes a brotli (.br) and a gzip (.gz) copy beside every file of the served folder that
// compresses, for web/serve.js (or any server) to send to browsers that take them:
//   node web/compress.js SITE
// A copy newer than its file is kept; one that does not shrink the file is not written.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const COPIES = [
  ['.br', (body) => zlib.brotliCompressSync(body, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length,
    },
  })],
  ['.gz', (body) => zlib.gzipSync(body, { level: 9 })],
];
const SERVED = new Set(['.html', '.js', '.wasm', '.data']);

function compress(site) {
  const written = [];
  for (const name of fs.readdirSync(site).sort()) {
    if (!SERVED.has(path.extname(name))) continue;
    const file = path.join(site, name);
    const stat = fs.statSync(file);
    if (!stat.isFile()) continue;
    let body = null;
    for (const [suffix, pack] of COPIES) {
      const copy = file + suffix;
      try {
        if (fs.statSync(copy).mtimeMs >= stat.mtimeMs) continue;
      } catch { /* not there yet */ }
      body = body || fs.readFileSync(file);
      const packed = pack(body);
      // Written whole under another name first: a server never sends half a copy.
      if (packed.length < body.length) {
        fs.writeFileSync(copy + '.tmp', packed);
        fs.renameSync(copy + '.tmp', copy);
        written.push(`${name}${suffix} ${packed.length}`);
      } else {
        fs.rmSync(copy, { force: true });
      }
    }
  }
  return written;
}

module.exports = { compress };

if (require.main === module) {
  const site = process.argv[2];
  if (!site || !fs.existsSync(site)) {
    console.error('compress: needs the web build folder: node web/compress.js SITE');
    process.exit(2);
  }
  try {
    for (const line of compress(site)) console.log(`compress: ${line} bytes`);
  } catch (e) {
    console.error(`compress: ${e.message}`);
    process.exit(1);
  }
}
