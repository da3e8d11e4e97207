// Size, start-up and frame time of the web build, in headless Chromium drawing with
// SwiftShader on the CPU, from a local server (web/serve.js):
// - every served file raw, as the server sends it (its .br copy, else .gz, else raw) and gzip -9;
// - the time from navigation to the game's first frame with a desktop window, median of fresh
//   visits (nothing cached), unthrottled and over a throttled link (1.6 Mb/s down, 750 kb/s up,
//   150 ms latency), and on that link with a CPU 4 times slower;
// - frame time on a 390 x 844 phone at 3 device pixels per CSS pixel: an empty WebGL 2 page
//   (the browser's own cost), the game as it draws by default, and the game drawing every
//   device pixel (?pixels=device), at high and at low graphics.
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

const SLOW_LINK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
                    uploadThroughput: 750e3 / 8 };
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function sizes() {
  let raw = 0, sent = 0, gz9 = 0;
  console.log('file                 bytes      sent   gzip -9');
  for (const name of fs.readdirSync(site).sort()) {
    if (/\.(br|gz|tmp)$/.test(name)) continue;
    const file = path.join(site, name);
    const body = fs.readFileSync(file);
    const copy = ['.br', '.gz'].map((s) => file + s).find((f) => fs.existsSync(f));
    const out = copy ? fs.statSync(copy).size : body.length;
    const gz = zlib.gzipSync(body, { level: 9 }).length;
    raw += body.length;
    sent += out;
    gz9 += gz;
    console.log(`${name.padEnd(16)} ${String(body.length).padStart(9)} ${String(out).padStart(9)} ` +
                `${String(gz).padStart(9)}${copy ? '  ' + path.extname(copy) : ''}`);
  }
  console.log(`${'total'.padEnd(16)} ${String(raw).padStart(9)} ${String(sent).padStart(9)} ` +
              `${String(gz9).padStart(9)}   (${(sent / 1048576).toFixed(2)} MB sent; the budget is 1.2 MB)`);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Navigation to first frame, ms, in a fresh context; `how` sets the link and the CPU up.
async function firstFrame(browser, url, how) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    if (how.link) await cdp.send('Network.emulateNetworkConditions', how.link);
    if (how.cpu) await cdp.send('Emulation.setCPUThrottlingRate', { rate: how.cpu });
    await page.goto(url, { waitUntil: 'load', timeout: 120000 });
    await page.waitForFunction('window.keepfallFirstFrameMs > 0', { timeout: 120000 });
    return await page.evaluate('window.keepfallFirstFrameMs');
  } finally {
    await context.close();
  }
}

// Mean time between animation frames over `seconds`, ms.
const FRAME_TIMER = (seconds) => new Promise((resolve) => {
  const times = [];
  const end = performance.now() + seconds * 1000;
  const tick = (t) => {
    times.push(t);
    if (t < end) requestAnimationFrame(tick);
    else resolve((times[times.length - 1] - times[0]) / (times.length - 1));
  };
  requestAnimationFrame(tick);
});

const EMPTY_PAGE = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html,body{margin:0;height:100%}canvas{position:fixed;inset:0;width:100%;height:100%}</style>
<canvas id="c"></canvas><script>
const c = document.getElementById('c');
c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
const gl = c.getContext('webgl2', { antialias: true });
(function draw() { gl.clearColor(0.3, 0.6, 0.3, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(draw); })();
</script>`;

async function frameTime(browser, url, quality) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile Safari/537.36' });
    if (url) {
      await page.goto(url, { waitUntil: 'load', timeout: 120000 });
      await page.waitForFunction('window.keepfallFirstFrameMs > 0', { timeout: 120000 });
      if (quality === 'low') {
        // The player's saved choice, as the settings write it; the reload reads it.
        await page.evaluate(() => new Promise((resolve) => {
          const FS = Module.FS, storage = Module.keepfallStorage, writes = storage.writes;
          let prefs = {};
          try { prefs = JSON.parse(FS.readFile('/keepfall/prefs.json', { encoding: 'utf8' })); } catch { /* none yet */ }
          prefs['Settings.Quality'] = 'low';
          FS.writeFile('/keepfall/prefs.json', JSON.stringify(prefs));
          Module.keepfallPersist();
          const poll = () => (storage.busy || storage.writes === writes ? setTimeout(poll, 20) : resolve());
          poll();
        }));
        await page.reload({ waitUntil: 'load', timeout: 120000 });
        await page.waitForFunction('window.keepfallFirstFrameMs > 0', { timeout: 120000 });
      }
      await new Promise((r) => setTimeout(r, 3000));  // the level is set up, PLAY pops in
    } else {
      await page.setContent(EMPTY_PAGE);
      await new Promise((r) => setTimeout(r, 1000));
    }
    const canvas = await page.evaluate(() => {
      const c = document.querySelector('canvas');
      return `${c.width}x${c.height}`;
    });
    const ms = await page.evaluate(FRAME_TIMER, 4);
    return { ms, canvas };
  } finally {
    await context.close();
  }
}

async function main() {
  sizes();
  const { server, url } = await serve(site, 0);
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                           headless: true, args, protocolTimeout: 300000 });
  try {
    for (const [what, how, n] of [['local', {}, visits],
                                  ['1.6 Mb/s, 150 ms', { link: SLOW_LINK }, 3],
                                  ['1.6 Mb/s, 150 ms, CPU / 4', { link: SLOW_LINK, cpu: 4 }, 3]]) {
      const times = [];
      for (let i = 0; i < n; ++i) times.push(await firstFrame(browser, url, how));
      console.log(`first frame, ${what}: ${times.map((t) => t.toFixed(0)).join(' ')} ms, ` +
                  `median ${median(times).toFixed(0)} ms`);
    }
    const empty = await frameTime(browser, null);
    console.log(`frame time at 3x, empty WebGL 2 page: ${empty.ms.toFixed(1)} ms (canvas ${empty.canvas})`);
    for (const [what, address, quality] of [['game, default pixels, high', url, 'high'],
                                            ['game, default pixels, low', url, 'low'],
                                            ['game, every device pixel, high', url + '?pixels=device', 'high']]) {
      const r = await frameTime(browser, address, quality);
      console.log(`frame time at 3x, ${what}: ${r.ms.toFixed(1)} ms (canvas ${r.canvas}), ` +
                  `${(r.ms / empty.ms).toFixed(2)} x the empty page`);
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(`bench: ${e.stack || e}`);
  process.exit(1);
});
