// Size, start-up and frame time of the web build, in headless Chromium drawing with
// SwiftShader on the CPU, from a local server (web/serve.js):
// - every served file raw, as the server sends it (its .br copy, else .gz, else raw) and gzip -9;
// - the time from navigation to the game's first frame with a desktop window, median of fresh
//   visits (nothing cached), unthrottled and over a throttled link (1.6 Mb/s down, 750 kb/s up,
//   150 ms latency), and on that link with a CPU 4 times slower;
// - frame time on a 390 x 844 phone at 3 device pixels per CSS pixel, in a match: the game as it
//   draws by default (at high and at low graphics), antialiased, and drawing every device pixel
//   (?pixels=device), each beside an empty WebGL 2 page of the same canvas size and context
//   attributes that presents a frame on every animation frame (the browser's own cost), and
//   the game's own work a frame on the CPU;
// - 'passes': that match's frame with each pass left out in turn (?skip=), at high and low
//   (KEEPFALL_BENCH_SKIPS, KEEPFALL_BENCH_QUALITY and KEEPFALL_BENCH_QUERY narrow or add to it).
//   node bench/web_page.js [SITE] [VISITS] [all|load|frames|passes]   (after scripts/build --web and
//                                               tests/web/run, which installs puppeteer-core)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(__dirname, '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
const visits = Number(process.argv[3]) || 5;
// 'load' measures only the size and the first frame, 'frames' only the frame time.
const part = process.argv[4] || 'all';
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

// Mean time between animation frames over `seconds`, ms, and the median time the page's own
// animation-frame callbacks took in that while (the game's work on the CPU: its simulation
// and the GL calls it issues; the drawing itself runs in the browser's GPU process).
const FRAME_TIMER = (seconds) => new Promise((resolve) => {
  const times = [];
  window.keepfallCallbackMs = [];
  const end = performance.now() + seconds * 1000;
  const tick = (t) => {
    times.push(t);
    if (t < end) return requestAnimationFrame(tick);
    const own = window.keepfallCallbackMs.sort((a, b) => a - b);
    resolve({ ms: (times[times.length - 1] - times[0]) / (times.length - 1), frames: times.length - 1,
              own: own.length ? own[Math.floor(own.length / 2)] : 0 });
  };
  requestAnimationFrame(tick);
});

// Times every animation-frame callback of the page (installed before its scripts run).
const TIME_CALLBACKS = () => {
  const request = window.requestAnimationFrame.bind(window);
  window.keepfallCallbackMs = [];
  window.requestAnimationFrame = (callback) => request((t) => {
    const start = performance.now();
    callback(t);
    window.keepfallCallbackMs.push(performance.now() - start);
  });
};

// The browser's own cost of a frame: a canvas of the game's size with the game's context
// attributes, cleared and so presented on every animation frame.
const emptyPage = (width, height, attributes) => `<!doctype html>
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>html,body{margin:0;height:100%}canvas{position:fixed;inset:0;width:100%;height:100%}</style>
<canvas id="c"></canvas><script>
const c = document.getElementById('c');
c.width = ${width}; c.height = ${height};
const gl = c.getContext('webgl2', ${JSON.stringify(attributes)});
(function draw() {
  gl.clearColor(0.3, 0.6, 0.3, 1);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  requestAnimationFrame(draw);
})();
</script>`;

// The game's saved choice of graphics ('low' or 'high'), as the settings write it; a reload
// reads it.
async function choose(page, quality) {
  await page.evaluate((quality) => new Promise((resolve) => {
    const FS = Module.FS, storage = Module.keepfallStorage, writes = storage.writes;
    let prefs = {};
    try { prefs = JSON.parse(FS.readFile('/keepfall/prefs.json', { encoding: 'utf8' })); } catch { /* none yet */ }
    prefs['Settings.Quality'] = quality;
    FS.writeFile('/keepfall/prefs.json', JSON.stringify(prefs));
    Module.keepfallPersist();
    const poll = () => (storage.busy || storage.writes === writes ? setTimeout(poll, 20) : resolve());
    poll();
  }), quality);
  await page.reload({ waitUntil: 'load', timeout: 120000 });
  await page.waitForFunction('window.keepfallFirstFrameMs > 0', { timeout: 120000 });
}

// Processor time of the browser's GPU process so far, ms: on a software rasteriser that is what
// filling the pixels costs, all its threads together, and unlike the time between frames it
// holds steady when other work shares the machine. Null where /proc cannot tell.
let gpuPid = null;
function gpuProcessMs(browser) {
  try {
    if (!gpuPid) {
      // The browser's GPU process (a zygote's child, so looked for among its descendants).
      const browserPid = browser.process().pid;
      const parentOf = (pid) => {
        const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
        return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      };
      for (const name of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(name)) continue;
        try {
          if (!fs.readFileSync(`/proc/${name}/cmdline`, 'utf8').includes('--type=gpu-process')) continue;
          for (let pid = Number(name); pid > 1; pid = parentOf(pid))
            if (pid === browserPid) gpuPid = Number(name);
        } catch { continue; }
      }
      if (!gpuPid) return null;
    }
    const stat = fs.readFileSync(`/proc/${gpuPid}/stat`, 'utf8');
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return (Number(f[11]) + Number(f[12])) * 1000 / 100;  // utime + stime, at 100 ticks a second
  } catch {
    gpuPid = null;
    return null;
  }
}

// Frame time of a page on the phone: the median of three 2.5 s spans. `open` loads it; returns
// the frame and callback times, the canvas's size and its context's attributes.
async function frameTime(browser, open) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile Safari/537.36' });
    await page.evaluateOnNewDocument(TIME_CALLBACKS);
    await open(page);
    const canvas = await page.evaluate(() => {
      const c = document.querySelector('canvas');
      const a = c.getContext('webgl2').getContextAttributes();
      return { width: c.width, height: c.height,
               attributes: { antialias: a.antialias, depth: a.depth, alpha: a.alpha, stencil: a.stencil } };
    });
    const spans = [];
    for (let i = 0; i < 3; ++i) {
      const before = gpuProcessMs(browser);
      const span = await page.evaluate(FRAME_TIMER, 2.5);
      const after = gpuProcessMs(browser);
      span.gpu = before === null || after === null ? NaN : (after - before) / span.frames;
      spans.push(span);
    }
    const gpu = median(spans.map((x) => x.gpu));
    spans.sort((a, b) => a.ms - b.ms);
    return { ...spans[1], gpu, canvas };
  } finally {
    await context.close();
  }
}

// PLAY's button as the game lays it out, in CSS pixels, once it is there.
async function playButton(page) {
  for (let i = 0; i < 100; ++i) {
    const play = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const raw = JSON.parse(Module.UTF8ToString(Module._KeepfallUiCensus()));
      const s = c.clientWidth / raw.width;
      const t = raw.targets.find((t) => /(^|\/)Play\/Button$/.test(t.name));
      return t && { x: (t.x + t.w / 2) * s, y: (t.y + t.h / 2) * s };
    });
    if (play) return play;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('PLAY never showed');
}

// The game on the phone in a match: PLAY tapped as a thumb taps it (a fresh install's first
// match, the tutorial's, whose opponent shoots while its caption waits for the player), the
// camera's glide to the match view over.
const openGame = (address, quality) => async (page) => {
  await page.goto(address, { waitUntil: 'load', timeout: 120000 });
  await page.waitForFunction('window.keepfallFirstFrameMs > 0', { timeout: 120000 });
  if (quality) await choose(page, quality);
  await new Promise((r) => setTimeout(r, 3000));  // the level is set up, PLAY pops in
  const play = await playButton(page);
  await page.touchscreen.tap(play.x, play.y);
  await new Promise((r) => setTimeout(r, 4000));
};

const openEmpty = (canvas) => async (page) => {
  await page.setContent(emptyPage(canvas.width, canvas.height, canvas.attributes));
  await new Promise((r) => setTimeout(r, 1000));
};

const describe = (c) => `canvas ${c.width}x${c.height}${c.attributes.antialias ? ', antialiased' : ''}`;

const gpuText = (x) => (Number.isNaN(x.gpu) ? '' : `, GPU process ${x.gpu.toFixed(1)} ms a frame`);

async function frames(browser, url) {
  console.log(`frame time at 3x, in a match (load average ${os.loadavg().map((l) => l.toFixed(0)).join(' ')}; ` +
              'each against an empty page of its canvas; the GPU process\'s processor time a frame is ' +
              'what the software rasteriser spends):');
  const device = await frameTime(browser, openEmpty({ width: PHONE.width * 3, height: PHONE.height * 3,
                                                      attributes: { antialias: true, depth: true, alpha: false, stencil: false } }));
  console.log(`  empty WebGL 2 page, every device pixel: ${device.ms.toFixed(1)} ms${gpuText(device)} (${describe(device.canvas)})`);
  for (const [what, address, quality] of [['game as it draws on a phone', url, null],
                                          ['game as it draws on a phone, high', url, 'high'],
                                          ['game as it draws on a phone, low', url, 'low'],
                                          ['game, antialiased, high', url + '?antialias=on', 'high'],
                                          ['game, every device pixel, antialiased, high',
                                           url + '?pixels=device&antialias=on', 'high']]) {
    const game = await frameTime(browser, openGame(address, quality));
    const empty = await frameTime(browser, openEmpty(game.canvas));
    console.log(`  ${what}: ${game.ms.toFixed(1)} ms${gpuText(game)} (${describe(game.canvas)}; its own work ` +
                `${game.own.toFixed(1)} ms a frame); the empty page ${empty.ms.toFixed(1)} ms${gpuText(empty)}: ` +
                `${(game.ms / empty.ms).toFixed(2)} x`);
  }
}

// What each pass of a match's frame costs: the frame with one pass left out (?skip=) against
// the whole frame, at each quality, by the GPU process's processor time a frame.
async function passes(browser, url) {
  console.log(`frame at 3x by pass, in a match (load average ${os.loadavg().map((l) => l.toFixed(0)).join(' ')}):`);
  const extra = process.env.KEEPFALL_BENCH_QUERY || '';
  for (const quality of (process.env.KEEPFALL_BENCH_QUALITY || 'high,low').split(',')) {
    let whole = null;
    // KEEPFALL_BENCH_SKIPS="|sky" measures only those (the whole frame, then without the sky).
    const skips = process.env.KEEPFALL_BENCH_SKIPS !== undefined ? process.env.KEEPFALL_BENCH_SKIPS.split('|')
      : ['', 'shadows', 'opaque', 'sky', 'seethrough', 'stretch', 'overlay',
         'shadows,opaque,sky,seethrough,stretch,overlay'];
    for (const skip of skips) {
      const query = [extra, skip ? 'skip=' + skip : ''].filter(Boolean).join('&');
      const game = await frameTime(browser, openGame(url + (query ? '?' + query : ''), quality));
      if (!skip) whole = game;
      console.log(`  ${quality}, ${skip ? 'without ' + skip : 'whole frame'}: ${game.ms.toFixed(1)} ms${gpuText(game)}` +
                  (skip ? ` (${(whole.gpu - game.gpu).toFixed(1)} ms less)` : ` (${describe(game.canvas)})`));
    }
  }
}

async function main() {
  if (part !== 'frames' && part !== 'passes') sizes();
  const { server, url } = await serve(site, 0);
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                           headless: true, args, protocolTimeout: 300000 });
  try {
    if (part !== 'frames' && part !== 'passes')
      for (const [what, how, n] of [['local', {}, visits],
                                    ['1.6 Mb/s, 150 ms', { link: SLOW_LINK }, 3],
                                    ['1.6 Mb/s, 150 ms, CPU / 4', { link: SLOW_LINK, cpu: 4 }, 3]]) {
        const times = [];
        for (let i = 0; i < n; ++i) times.push(await firstFrame(browser, url, how));
        console.log(`first frame, ${what}: ${times.map((t) => t.toFixed(0)).join(' ')} ms, ` +
                    `median ${median(times).toFixed(0)} ms`);
      }
    if (part === 'passes') await passes(browser, url);
    else if (part !== 'load') await frames(browser, url);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(`bench: ${e.stack || e}`);
  process.exit(1);
});
