// Size and start-up of the web build: every served file raw and gzip-compressed, then the time
// from navigation to the game's first frame in headless Chromium with a desktop window, from
// a local server, median of fresh visits.
//   node bench/web_page.js [SITE] [VISITS]     (after scripts/build --web and tests/web/run,
//                                               which installs puppeteer-core)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(__dirname, '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
const visits = Number(process.argv[3]) || 5;
let puppeteer;
try {
  puppeteer = require(path.join(root, 'tests/web/node_modules/puppeteer-core'));
} catch {
  console.error('bench: puppeteer-core is missing; run tests/web/run once (it installs it)');
  process.exit(2);
}
const { serve } = require(path.join(root, 'web/serve'));

async function main() {
  let raw = 0, packed = 0;
  console.log('file                 bytes   gzip -9');
  for (const name of fs.readdirSync(site).sort()) {
    const body = fs.readFileSync(path.join(site, name));
    const gz = zlib.gzipSync(body, { level: 9 }).length;
    raw += body.length;
    packed += gz;
    console.log(`${name.padEnd(16)} ${String(body.length).padStart(9)} ${String(gz).padStart(9)}`);
  }
  console.log(`${'total'.padEnd(16)} ${String(raw).padStart(9)} ${String(packed).padStart(9)}` +
              `   (${(packed / 1048576).toFixed(2)} MB compressed; the budget is 8 MB)`);

  const { server, url } = await serve(site, 0);
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                           headless: true, args });
  const times = [];
  try {
    for (let i = 0; i < visits; ++i) {
      // A fresh context each time: nothing cached, no stored data.
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 1280, height: 800 });
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForFunction('window.keepfallFirstFrameMs > 0', { timeout: 60000 });
      times.push(await page.evaluate('window.keepfallFirstFrameMs'));
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  const sorted = [...times].sort((a, b) => a - b);
  console.log(`first frame after navigation, ms: ${times.map((t) => t.toFixed(0)).join(' ')}`);
  console.log(`median ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ms (the budget is 1500 ms; ` +
              'headless Chromium drawing with SwiftShader on the CPU)');
}

main().catch((e) => {
  console.error(`bench: ${e.stack || e}`);
  process.exit(1);
});
