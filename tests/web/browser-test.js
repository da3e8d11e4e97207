// Plays the web build in headless Chromium as a phone would: a portrait viewport at twice the
// pixel density with touch, PLAY tapped, and the first match, on a fresh install the tutorial,
// played as its first step asks: a swipe down the screen draws the bows, the finger aims and
// its lift shoots; screenshots show both castles, the tutorial's prompts, the dotted arc while
// aiming and a volley (arrows in flight, then the opponent's health bar that a hit brings up).
// A second tab must keep no progress of its own; then the page is reloaded and the save and the
// preferences written in the first visit must be read back from the browser's storage. Last,
// from a save with coins that the desktop game's bot earns: an upgrade bought before PLAY
// survives a reload, the shop, the settings, the match HUD and the pause panel have targets
// and text a thumb can use upright and turned to landscape, and the phone turned to landscape
// and back keeps the HUD inside the new safe area and the drag's reach.
//   node browser-test.js [SITE]     SITE: the web build's folder (default build-web/site)
// CHROMIUM names the browser (default /usr/bin/chromium); KEEPFALL_SHOTS a folder for the
// screenshots; KEEPFALL_DESKTOP the desktop game (default build/keepfall), which must read the
// browser's save files as its own. Needs no network: the page is served from this machine's loopback address.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { decodePng } = require('./png');
const { serve } = require('../../web/serve');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/site'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const shots = process.env.KEEPFALL_SHOTS || '';
const desktop = process.env.KEEPFALL_DESKTOP || path.join(__dirname, '../../build/keepfall');
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let failures = 0;
function check(ok, what, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  if (!ok) failures++;
  return ok;
}

// Pixel counts of a screenshot by what they show, in bands of the screen's height (0 top).
// `box` (pixels) also counts the white pixels and the green of PLAY's button inside it.
function census(png, box) {
  const im = decodePng(png);
  const c = { width: im.width, height: im.height, coolStone: 0, sandstone: 0, arc: 0, arrows: 0,
              prompt: 0, enemyBar: 0, enemyBarRight: 0, boxWhite: 0, boxGreen: 0, hudTop: im.height,
              playText: { n: 0, left: im.width, right: 0, top: im.height, bottom: 0 },
              button: { n: 0, left: im.width, right: 0, top: im.height, bottom: 0 } };
  const rows = [];
  for (let y = 0; y < im.height; ++y) {
    const v = y / im.height;
    for (let x = 0; x < im.width; ++x) {
      const i = (y * im.width + x) * 4;
      const r = im.rgba[i], g = im.rgba[i + 1], b = im.rgba[i + 2];
      const white = r > 235 && g > 235 && b > 225;
      // The player's grey-blue stone below the middle; the opponent's light sandstone above.
      if (v > 0.5) c.coolStone += r > 90 && r < 210 && b >= r && b - r < 30 && Math.abs(r - g) < 20;
      if (v < 0.5) c.sandstone += r > 235 && g > 200 && b > 140 && b < 200 && r - b > 50;
      // The arc's white dots over the field between the two castles' health bars (the opponent's
      // ends near 0.265 of the height, the player's starts near 0.4).
      if (v > 0.265 && v < 0.395) c.arc += white;
      // The dark blue card of the tutorial's caption, below the middle over the player's wall
      // (see-through, so its shade follows what is behind it), beside the hand that shows the
      // gesture (its moves would make the count wander).
      if (v > 0.45 && v < 0.65 && (x < im.width * 0.4 || x > im.width * 0.64))
        c.prompt += r < 60 && g < 70 && b < 95 && b - r >= 15;
      // The light blue fletching of the player's arrows over the field between the castles,
      // above the arrows nocked on the archers' bows (the opponent's arrows are fletched orange).
      if (v > 0.265 && v < 0.47) c.arrows += r > 90 && r < 150 && g > 160 && g < 205 && b > 220;
      // The top of the dark blue pills of the HUD (the level, the coins).
      if (v < 0.25 && Math.abs(r - 50) < 8 && Math.abs(g - 60) < 8 && Math.abs(b - 85) < 8)
        c.hudTop = Math.min(c.hudTop, y);
      // The opponent's orange health bar over its castle; its fill ends further left as the
      // castle loses health.
      if (v > 0.15 && v < 0.3 && r > 220 && g > 100 && g < 170 && b < 90) {
        c.enemyBar++;
        c.enemyBarRight = Math.max(c.enemyBarRight, x);
      }
      // White letters in the lower part of the before-game screen, row by row: PLAY's are the
      // topmost run of them (the smaller buttons' labels sit in a row of their own below).
      if (v > 0.6 && white) {
        const row = rows[y] || (rows[y] = { n: 0, left: x, right: x });
        row.n++;
        row.right = x;
      }
      // A green button in the middle of the screen (the pause menu's RESUME).
      if (v > 0.25 && v < 0.6 && g > 180 && g - r > 70 && Math.abs(r - b) < 12) {
        const t = c.button;
        t.n++;
        t.left = Math.min(t.left, x); t.right = Math.max(t.right, x);
        t.top = Math.min(t.top, y); t.bottom = Math.max(t.bottom, y);
      }
      if (box && x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) {
        c.boxWhite += white;
        // The button's green is bluer than the grass (and the cards that take its place in the
        // match are grey, blue and white).
        c.boxGreen += g > 180 && g - r > 70 && Math.abs(r - b) < 12;
      }
    }
  }
  // PLAY's letters: from the first white row down to a gap of 2% of the height.
  const gap = Math.ceil(im.height * 0.02);
  const t = c.playText;
  for (let y = 0, last = -1; y < im.height; ++y) {
    if (!rows[y]) continue;
    if (last >= 0 && y - last > gap) break;
    t.n += rows[y].n;
    t.left = Math.min(t.left, rows[y].left); t.right = Math.max(t.right, rows[y].right);
    t.top = Math.min(t.top, y); t.bottom = y;
    last = y;
  }
  c.image = im;
  c.png = png;
  return c;
}

// Pixels that differ between two screenshots in a band of the screen's height.
function changed(a, b, top, bottom) {
  let n = 0;
  for (let y = Math.floor(a.height * top); y < a.height * bottom; ++y)
    for (let x = 0; x < a.width; ++x) {
      const i = (y * a.width + x) * 4;
      n += Math.abs(a.image.rgba[i] - b.image.rgba[i]) + Math.abs(a.image.rgba[i + 1] - b.image.rgba[i + 1]) +
           Math.abs(a.image.rgba[i + 2] - b.image.rgba[i + 2]) > 30;
    }
  return n;
}

// Pixels white in one screenshot and not in the other, inside a box of fractions of the screen:
// what moved of the arc's dots, or of a caption's letters, whatever stayed as it was.
function whiteMoved(a, b, box) {
  let n = 0;
  const isWhite = (im, i) => im.rgba[i] > 235 && im.rgba[i + 1] > 235 && im.rgba[i + 2] > 225;
  for (let y = Math.floor(a.height * box.top); y < a.height * box.bottom; ++y)
    for (let x = Math.floor(a.width * box.left); x < a.width * box.right; ++x) {
      const i = (y * a.width + x) * 4;
      n += isWhite(a.image, i) !== isWhite(b.image, i);
    }
  return n;
}
// The field between the castles' health bars, where the arc's dots run as it aims farther.
const ARC_BOX = { left: 0.3, right: 0.7, top: 0.2, bottom: 0.395 };
// The caption's letters on the left of the hand that shows the gesture.
const CAPTION_TEXT = { left: 0.05, right: 0.4, top: 0.47, bottom: 0.62 };

async function shot(page, name, box) {
  const png = await page.screenshot({ type: 'png', optimizeForSpeed: true });
  if (shots) fs.writeFileSync(path.join(shots, `web-${name}.png`), png);
  return census(Buffer.from(png), box);
}

// Polls screenshots until `done` holds or `seconds` pass; returns the last census.
async function until(page, name, seconds, done, box) {
  const end = Date.now() + seconds * 1000;
  let c;
  do {
    c = await shot(page, name, box);
    if (done(c)) return c;
    await sleep(100);
  } while (Date.now() < end);
  return c;
}

// The browser cancels the finger on the glass, as when the system takes over a gesture.
async function cancelTouch(page) {
  // Through the page's own session, which knows the touch puppeteer started.
  page.touchscreen.touches.shift();
  await page._client().send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
}

// Whether a second request with the first answer's ETag gets "304 Not Modified".
function revalidated(address) {
  const http = require('http');
  const get = (headers) => new Promise((resolve, reject) => {
    http.get(address, { headers }, (res) => {
      res.resume();
      res.on('end', () => resolve(res));
    }).on('error', reject);
  });
  return get({ 'Accept-Encoding': 'br' }).then((first) => first.headers.etag &&
    first.headers['last-modified'] &&
    get({ 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag }).then((again) => again.statusCode === 304));
}

async function load(page, how) {
  for (let attempt = 1; attempt <= 3; ++attempt) {
    try {
      await how();
      await page.waitForFunction('window.keepfallFirstFrameMs > 0', { timeout: 60000 });
      return true;
    } catch (e) {
      console.log(`page load ${attempt} failed: ${e.message}`);
    }
  }
  return false;
}

// Storage that refuses a write (full, say): the game plays on under a notice in words, off the
// field, which the player closes; then the browser closes the connection under the page (its
// site data cleared), and the next save opens a new one and stores the whole folder.
async function failedWrites(page, ratio) {
  const storeNow = (refuse) => page.evaluate((refuse) => new Promise((resolve) => {
    const FS = Module.FS, storage = Module.keepfallStorage;
    const before = { writes: storage.writes, failures: storage.failures, reopened: storage.reopened };
    const put = IDBObjectStore.prototype.put;
    if (refuse === 'full')
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('the storage quota is used up', 'QuotaExceededError');
      };
    if (refuse === 'closed') IDBFS.dbs['/keepfall'].close();
    FS.writeFile('/keepfall/check-refused.data', refuse);
    Module.keepfallPersist();
    const poll = () => {
      if (storage.busy || storage.again) return setTimeout(poll, 20);
      IDBObjectStore.prototype.put = put;
      const box = document.getElementById('notice');
      resolve({ writes: storage.writes - before.writes, failures: storage.failures - before.failures,
                reopened: storage.reopened - before.reopened, error: storage.error,
                notice: box.className === 'shown' ? box.firstElementChild.textContent : '',
                blocked: document.getElementById('status').className === 'error' });
    };
    poll();
  }), refuse);

  const full = await storeNow('full');
  check(full.failures === 1 && full.notice === "Progress can't be saved in this browser right now." &&
        !full.blocked, 'a refused write shows a notice in words and leaves the page to the game',
        JSON.stringify(full));
  const close = await page.evaluate(() => {
    const r = document.querySelector('#notice button').getBoundingClientRect();
    const box = document.getElementById('notice').getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2, w: r.width, h: r.height, bottom: box.bottom,
             font: parseFloat(getComputedStyle(document.querySelector('#notice span')).fontSize) };
  });
  check(close.w >= 44 && close.h >= 44 && close.font >= 14 && close.bottom < PHONE.height * 0.15,
        'the notice sits along the top, its text and close button large enough for a thumb',
        JSON.stringify(close));
  await page.touchscreen.tap(close.x, close.y);
  const closed = await page.evaluate(() => document.getElementById('notice').className);
  check(closed === '', 'the close button puts the notice away', closed);
  const again = await storeNow('full');
  check(again.failures === 1 && again.notice === '', 'a closed notice stays closed while saves fail',
        JSON.stringify(again));

  const reopened = await storeNow('closed');
  check(reopened.reopened === 1 && reopened.writes === 1 && reopened.error === '',
        'a connection the browser closed is opened again by the next save', JSON.stringify(reopened));
  await page.evaluate(() => { Module.FS.unlink('/keepfall/check-refused.data'); Module.keepfallPersist(); });
  const shot1 = await shot(page, 'after-refused');
  check(shot1.playText.n > 2000, 'the game still shows its screen after the refused writes');
}

// The mouse, the keys, the page going to the background and a new screen size, on the
// reloaded page.
async function secondVisit(page, problems) {
  const ratio = PHONE.deviceScaleFactor;
  const before = await beforeGame(page, 'mouse-before');
  const area = before.width * before.height;
  const match = await pressPlay(page, before, 'mouse-match',
                                (x, y) => page.mouse.click(x / ratio, y / ratio));
  check(match.started, 'a mouse click on PLAY starts the match', match.detail);

  // Keys the game knows stay with the game; the others go on to the browser.
  const prevented = await page.evaluate(() => {
    window.keepfallKeys = {};
    window.addEventListener('keydown', (e) => { window.keepfallKeys[e.code] = e.defaultPrevented; });
  }).then(async () => {
    for (const key of ['KeyS', 'Numpad1', 'PageDown']) await page.keyboard.press(key);
    return page.evaluate(() => window.keepfallKeys);
  });
  check(prevented.KeyS === true && prevented.Numpad1 === true && prevented.PageDown === false,
        'the game takes the keys it knows (S, keypad 1) and leaves the rest (Page Down)',
        JSON.stringify(prevented));

  // The save holds no finished tutorial, so the match is the tutorial again; its swipe is drawn
  // and aimed as in the first visit. Mid-drag the page is hidden: the finger is let go and game
  // time stops, so nothing on the field moves; shown again, the match goes on and the volley of
  // that release flies.
  const asked = await swipePrompt(page, 'mouse-tutorial');
  const drawn = await drawBows(page, 'hidden-drawn', asked);
  checkPrompts(asked, drawn, 'the reloaded game, its tutorial not finished,');
  await aimUp(page, AIM_STEP, DRAW_FROM + DRAW);
  const aiming = await aimed(page, 'hidden-aiming', drawn);
  check(aiming.arcMoved > area * 0.0004, 'the arc shows while dragging (second visit)',
        `${aiming.arcMoved} px of the arc moved`);
  const setHidden = (hidden) => page.evaluate((hidden) => {
    for (const [name, value] of [['hidden', hidden], ['visibilityState', hidden ? 'hidden' : 'visible']])
      Object.defineProperty(document, name, { configurable: true, get: () => value });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const logged = problems.length;
  const writes = await page.evaluate(() => Module.keepfallStorage.writes);
  await setHidden(true);
  let frozen = null;
  await until(page, 'hidden', 5, (c) => {
    const still = frozen && changed(frozen, c, 0.25, 0.74) === 0;
    frozen = c;
    return still;
  });
  await sleep(700);
  const later = await shot(page, 'hidden-later');
  check(changed(frozen, later, 0.25, 0.74) === 0, 'while hidden, nothing on the field moves',
        `${changed(frozen, later, 0.25, 0.74)} px changed in 0.7 s`);
  // A hidden tab may be closed without another word: the game saves as it goes.
  const saved = await page.waitForFunction((w) => Module.keepfallStorage.writes > w &&
                                                  !Module.keepfallStorage.busy,
                                           { timeout: 10000 }, writes).then(() => true, () => false);
  check(saved, 'hiding the page stores the save');
  await setHidden(false);
  // Shown again, the match waits under the pause menu; RESUME goes on with it.
  const menu = await until(page, 'shown-paused', 8, (c) => c.button.n > area * 0.01);
  if (check(menu.button.n > area * 0.01, 'shown again, the match waits under the pause menu',
            `${menu.button.n} px of its green button`)) {
    const b = menu.button;
    await page.touchscreen.tap((b.left + b.right) / 2 / ratio, (b.top + b.bottom) / 2 / ratio);
  }
  let arrows = 0;
  const resumed = await until(page, 'resumed', 3, (c) => {
    arrows = Math.max(arrows, c.arrows);
    return false;
  });
  // (The giant that S sent may be at the opponent's castle by now, so its health bar says
  // nothing of the volley; a volley shows hundreds of arrow pixels.)
  check(resumed.button.n < area * 0.002 && resumed.arc < drawn.arc + area * 0.0002 &&
        arrows < area * 0.00004,
        'RESUME closes the menu, and the drag the hidden page let go is gone unshot',
        `${resumed.button.n} green px left, ${resumed.arc} white px of arc, ${arrows} arrow px at most`);
  // The match goes on: the picture moves again.
  const going = await until(page, 'going-on', 10, (c) => changed(resumed, c, 0.25, 0.74) > area * 0.0002);
  check(changed(resumed, going, 0.25, 0.74) > area * 0.0002, 'after RESUME the match goes on',
        `${changed(resumed, going, 0.25, 0.74)} px changed`);
  check(problems.length === logged, 'no errors around the hidden page');

  // Another phone: a new size and pixel ratio reach the canvas and the picture. A phone's
  // canvas has at most 1.5 pixels per CSS pixel (more cost frame time for detail a hand-held
  // screen does not show).
  const other = { width: 412, height: 915, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  await page.setViewport(other);
  const want = `${Math.round(other.width * 1.5)}x${Math.round(other.height * 1.5)}`;
  const size = await page.waitForFunction((want) => {
    const c = document.getElementById('canvas');
    return `${c.width}x${c.height}` === want && c.width + 'x' + c.height;
  }, { timeout: 10000 }, want).then((r) => r.jsonValue(), () => 'unchanged');
  check(size === want, 'the canvas follows a new screen size and pixel ratio', `${size}, wanted ${want}`);
  const resized = await shot(page, 'resized');
  const resizedArea = resized.width * resized.height;
  check(resized.coolStone > resizedArea * 0.003 && resized.enemyBar > resizedArea * 0.002,
        "both castles show at the new size (the opponent's by its health bar)",
        `${resized.coolStone} stone px, ${resized.enemyBar} bar px`);
}

// Presses PLAY (`press` takes its middle in screenshot pixels). PLAY's green button goes (the
// ability cards come up where it was, with white labels of their own) and the camera glides
// to the match view; it has settled when two frames agree. Returns the settled census.
async function pressPlay(page, before, name, press) {
  // PLAY's button as the game lays it out, in the screenshot's pixels.
  const layout = await uiCensus(page);
  const play = target(layout, 'Play/Button');
  const k = before.width / layout.width;
  const box = play ? { left: play.x * k, right: (play.x + play.w) * k, top: play.y * k, bottom: (play.y + play.h) * k }
                   : before.playText;
  const green = census(before.png, box).boxGreen;
  const area = before.width * before.height;
  await press((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  let last = null;
  const match = await until(page, name, 20, (c) => {
    const settled = last && c.boxGreen < green * 0.1 &&
                    Math.abs(c.coolStone - last.coolStone) < area * 0.0005;
    last = c;
    return settled;
  }, box);
  match.started = green > 1000 && match.boxGreen < green * 0.1;
  match.detail = `${match.boxGreen} of PLAY's ${green} green px left`;
  return match;
}

// A finger goes down on the field, clear of the energy gauge and the ability cards along the
// bottom (a press that starts on them is theirs, not an aim; the drag hint above them lets
// presses through), and drags up the screen by `step` of its height 30 times.
const AIM_FROM = 0.66;
// 30 steps of 1.25% of the height: a drag of 37.5%, which reaches the opponent's castle at any
// screen shape (a longer one now carries the volley past it).
const AIM_STEP = 0.0125;
async function dragUp(page, step) {
  await page.touchscreen.touchStart(PHONE.width * 0.5, PHONE.height * AIM_FROM);
  await nextFrames(page);
  await aimUp(page, step, AIM_FROM);
}

// Waits until the game has drawn two more frames. A press is taken where the finger is in the
// first frame that sees it, as on a phone: moves sent before that frame (a loaded machine draws
// slowly) would be lost from the drag and the aim would differ from run to run.
async function nextFrames(page) {
  await page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// The finger, already down at `from` of the height, drags up by `step` of it 30 times.
async function aimUp(page, step, from) {
  const w = PHONE.width, h = PHONE.height;
  for (let i = 1; i <= 30; ++i) {
    await page.touchscreen.touchMove(w * (0.5 + 0.001 * i), h * (from - step * i));
    await sleep(30);
  }
}

// The tutorial's first step pauses the match under a caption that asks for a swipe down the
// screen (a press from before it shows is no swipe); returned once the caption holds still.
async function swipePrompt(page, name) {
  let previous = null;
  return until(page, name, 15, (c) => {
    const shown = c.prompt > c.width * c.height * 0.03 && previous &&
                  Math.abs(c.prompt - previous.prompt) < c.prompt * 0.02;
    previous = c;
    return shown;
  });
}

// As the step asks, a finger goes down on the field and draws the bows: it swipes down by a
// fifth of the screen's height, past the step's 150 of its 1280 units, and holds. The caption
// then says to let go in other words than `asked`'s; returned once it does.
const DRAW_FROM = 0.45, DRAW = 0.2;
async function drawBows(page, name, asked) {
  const w = PHONE.width, h = PHONE.height;
  await page.touchscreen.touchStart(w * 0.5, h * DRAW_FROM);
  await nextFrames(page);
  for (let i = 1; i <= 15; ++i) {
    await page.touchscreen.touchMove(w * 0.5, h * (DRAW_FROM + DRAW * i / 15));
    await sleep(30);
  }
  const area = w * h * PHONE.deviceScaleFactor ** 2;
  return until(page, name, 5, (c) => whiteMoved(c, asked, CAPTION_TEXT) > area * 0.002);
}

// After a swipe the tutorial waits, then pauses the match at its next step: a caption and a
// button in the middle of the field, which a player taps; the step after the fire arrows' is
// the second swipe, whose bows are drawn again. Leaves the finger down, aiming.
const STEP_BUTTON = 0.61;
async function nextStep(page) {
  const area = PHONE.width * PHONE.height * PHONE.deviceScaleFactor ** 2;
  const step = await until(page, 'step', 10, (c) => c.prompt > area * 0.03);
  if (step.prompt <= area * 0.03) return dragUp(page, AIM_STEP);
  await page.touchscreen.tap(PHONE.width * 0.5, PHONE.height * STEP_BUTTON);
  await sleep(1000);
  const after = await shot(page, 'step-done');
  if (after.prompt < area * 0.005) return dragUp(page, AIM_STEP);
  await drawBows(page, 'drawn-again', after);
  return aimUp(page, AIM_STEP, DRAW_FROM + DRAW);
}

// The tutorial's prompts: the swipe's, then, the swipe drawn far enough, the one to let go.
function checkPrompts(asked, drawn, what) {
  const area = asked.width * asked.height;
  check(asked.prompt > area * 0.03, `${what} stops at a prompt to swipe down`,
        `${asked.prompt} caption px`);
  const moved = whiteMoved(drawn, asked, CAPTION_TEXT);
  check(drawn.prompt > area * 0.02 && moved > area * 0.002,
        'the swipe down past its distance turns the prompt to letting go',
        `${drawn.prompt} caption px, ${asked.prompt} before, ${moved} px of its letters changed`);
}

// The finger holds still at the end of a drag until the arc has moved away from where it was
// in `base` and the aim has caught up with the finger: the arc holds its shape for a second.
async function aimed(page, name, base) {
  const area = PHONE.width * PHONE.height * PHONE.deviceScaleFactor ** 2;
  let previous = null, since = 0;
  return until(page, name, 10, (c) => {
    c.arcMoved = whiteMoved(c, base, ARC_BOX);
    const still = previous && c.arcMoved > area * 0.0004 &&
                  Math.abs(c.arcMoved - previous.arcMoved) <= c.arcMoved * 0.03;
    if (!still) since = Date.now();
    previous = c;
    return still && Date.now() - since >= 1000;
  });
}

// Boot: the loading screen, then the game scene's before-game screen with both castles and
// PLAY, which pops in; returned once it holds still.
async function beforeGame(page, name) {
  let previous = null;
  return until(page, name, 45, (c) => {
    const ready = c.sandstone > 1000 && c.playText.n > 2000 && previous &&
                  Math.abs(c.playText.n - previous.playText.n) < 50;
    previous = c;
    return ready;
  });
}

// What a person can press and read on the screen now, as the game lays it out: every press
// target's box and every text's box and em, in CSS pixels from the top left. Returned once
// two looks a few frames apart place everything alike (pop-ins and glides have settled), or
// at once with `settle` false.
async function uiCensus(page, settle = true) {
  const look = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const raw = JSON.parse(Module.UTF8ToString(Module._KeepfallUiCensus()));
    const s = c.clientWidth / raw.width;
    const css = (t) => ({ ...t, x: t.x * s, y: t.y * s, w: t.w * s, h: t.h * s });
    return { width: c.clientWidth, height: c.clientHeight, targets: raw.targets.map(css),
             texts: raw.texts.map((t) => ({ ...css(t), px: t.px * s })) };
  });
  const places = (c) => JSON.stringify([c.width, c.targets, c.texts.map(({ text, ...place }) => place)]);
  let last = await look();
  for (let i = 0; settle && i < 40; ++i) {
    await sleep(150);
    const now = await look();
    if (places(now) === places(last)) return now;
    last = now;
  }
  return last;
}

// The graphics quality in force, the canvas's size and the size the scene was last drawn at,
// in pixels.
async function drawnQuality(page) {
  return page.evaluate(() => {
    const { quality, scene, width, height } = JSON.parse(Module.UTF8ToString(Module._KeepfallUiCensus()));
    return { quality, scene, width, height };
  });
}

// Settled censuses until `done` holds or `seconds` pass; returns the last.
async function untilCensus(page, seconds, done) {
  const end = Date.now() + seconds * 1000;
  let c;
  do c = await uiCensus(page); while (!done(c) && Date.now() < end);
  return c;
}

const box = (r) => `${r.name} ${r.w.toFixed(0)}x${r.h.toFixed(0)} at ${r.x.toFixed(0)},${r.y.toFixed(0)}`;

// A thumb's needs: every press target at least 44 CSS pixels each way with 8 between any two
// (a target on a larger one, such as a card's own button, is apart from the others around it),
// and every text's em at least 14.
function checkThumbs(census, where) {
  const small = census.targets.filter((t) => t.w < 43.5 || t.h < 43.5);
  check(census.targets.length > 0 && small.length === 0,
        `${where}: every press target is at least 44 x 44 CSS px`,
        small.length ? small.map(box).join('; ') : `${census.targets.length} targets`);
  const inside = (a, b) => a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
  const close = [];
  census.targets.forEach((a, i) => census.targets.slice(i + 1).forEach((b) => {
    if (inside(a, b) || inside(b, a)) return;
    const gap = Math.max(b.x - (a.x + a.w), a.x - (b.x + b.w), b.y - (a.y + a.h), a.y - (b.y + b.h));
    if (gap < 7.5) close.push(`${box(a)} and ${box(b)}: ${gap.toFixed(1)} px`);
  }));
  check(close.length === 0, `${where}: press targets at least 8 CSS px apart`, close.join('; '));
  const tiny = census.texts.filter((t) => t.px < 13.95);
  check(census.texts.length > 0 && tiny.length === 0, `${where}: text at least 14 CSS px`,
        tiny.length ? tiny.map((t) => `${t.name} "${t.text}" ${t.px.toFixed(1)} px`).join('; ')
                    : `${census.texts.length} texts, the smallest ` +
                      `${Math.min(...census.texts.map((t) => t.px)).toFixed(1)} px`);
}

// The target whose name ends with `name`.
function target(census, name) {
  return census.targets.find((t) => t.name === name || t.name.endsWith('/' + name));
}

async function tapTarget(page, t) {
  await page.touchscreen.tap(t.x + t.w / 2, t.y + t.h / 2);
}

async function readData(page) {
  return page.evaluate(() => {
    const read = (name) => {
      try { return Array.from(Module.FS.readFile('/keepfall/' + name)); } catch (e) { return null; }
    };
    return { save: read('save.data'), prefs: read('prefs.json') };
  });
}

// The phone turned: the page's safe area gets the notch's insets (top, right, bottom, left) and
// the viewport the new size; returns the settled census.
const LANDSCAPE = [{ width: PHONE.height, height: PHONE.width, isLandscape: true }, [0, 47, 21, 47]];
const PORTRAIT = [{ width: PHONE.width, height: PHONE.height, isLandscape: false }, [47, 0, 34, 0]];
async function turn(page, [size, insets]) {
  await page.evaluate((insets) => {
    let style = document.getElementById('turned-insets');
    if (!style) {
      style = document.createElement('style');
      style.id = 'turned-insets';
      document.head.appendChild(style);
    }
    style.textContent = `#safe-area { padding: ${insets.join('px ')}px !important; }`;
  }, insets);
  await page.setViewport({ ...PHONE, ...size });
  await sleep(1500);
  return uiCensus(page);
}

// Every press target and text inside the safe area of `insets`, except the castles' health
// figures, which stand over the castles the camera frames.
function outsideSafe(census, [top, right, bottom, left]) {
  const hud = [...census.targets, ...census.texts.filter((t) => !/Health/.test(t.name))];
  const out = hud.filter((r) => r.x < left - 0.5 || r.y < top - 0.5 ||
                                r.x + r.w > census.width - right + 0.5 ||
                                r.y + r.h > census.height - bottom + 0.5);
  return { hud, out };
}

// The game on a phone with a notch, played from a save with coins to spend: an upgrade bought
// before PLAY is still bought after a reload; the screens a thumb uses (the shop, the settings,
// the match HUD) have targets and text it can use; turned to landscape and back, the HUD keeps
// inside the new safe area and the drag still reaches the opponent's castle.
async function savedCoins(page) {
  if (!fs.existsSync(desktop)) {
    console.log(`skip the purchase, the thumb's sizes and the turns (no ${desktop} to play the match that earns the coins)`);
    return;
  }
  // The save a won first match leaves, played by the desktop game's bot (the same files).
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'keepfall-coins-'));
  execFileSync(desktop, ['--headless', '--autoplay', '--seed', '1', '--matches', '1', '--data-dir', dir],
               { stdio: 'ignore', timeout: 120000 });
  const files = {};
  for (const name of ['save.data', 'dataSave.dat']) files[name] = Array.from(fs.readFileSync(path.join(dir, name)));
  const progress = (bytes) => {
    const file = path.join(dir, 'read.dat');
    fs.writeFileSync(file, Buffer.from(bytes));
    const record = JSON.parse(execFileSync(desktop, ['save', 'show', file], { encoding: 'utf8', timeout: 20000 }));
    const member = (name) => (record.members.find((m) => m.name === name) || {}).value;
    return { castle: member('castleLevel'), coins: member('coins') };
  };
  const earned = progress(files['dataSave.dat']);
  const persisted = () => page.waitForFunction(() => !Module.keepfallStorage.busy && !Module.keepfallStorage.again,
                                               { timeout: 15000 });
  await page.setViewport(PHONE);
  await page.evaluate((files) => {
    for (const [name, bytes] of Object.entries(files)) Module.FS.writeFile('/keepfall/' + name, new Uint8Array(bytes));
    Module.keepfallPersist();
  }, files);
  await persisted();
  if (!check(await load(page, () => page.reload({ waitUntil: 'load' })), 'the page loads the save with coins'))
    return;
  await beforeGame(page, 'shop');
  const shop = await uiCensus(page);
  checkThumbs(shop, 'the before-game screen with its shop (portrait)');

  // The castle's upgrade, bought with a tap; the page is reloaded as soon as it is stored.
  const buy = target(shop, 'Castle Row/Buy/Button');
  const writes = await page.evaluate(() => Module.keepfallStorage.writes);
  if (check(buy, 'the shop shows the castle upgrade\'s buy button', shop.targets.map((t) => t.name).join(', ')))
    await tapTarget(page, buy);
  const stored = await page.waitForFunction((w) => Module.keepfallStorage.writes > w && !Module.keepfallStorage.busy,
                                            { timeout: 10000 }, writes).then(() => true, () => false);
  check(stored, 'the purchase is stored at once, before PLAY');
  if (!check(await load(page, () => page.reload({ waitUntil: 'load' })), 'the page loads after the purchase'))
    return;
  const bought = progress(await page.evaluate(() => Array.from(Module.FS.readFile('/keepfall/dataSave.dat'))));
  check(bought.castle === earned.castle + 1 && bought.coins < earned.coins,
        'an upgrade bought before PLAY is still bought after a reload',
        `castle level ${earned.castle} then ${bought.castle}, coins ${earned.coins} then ${bought.coins}`);
  fs.rmSync(dir, { recursive: true, force: true });

  await beforeGame(page, 'shop-reloaded');
  const before = await uiCensus(page);
  const settingsButton = before.targets.find((t) => /Settings/.test(t.name));
  if (check(settingsButton, 'the before-game screen has a SETTINGS button', before.targets.map((t) => t.name).join(', '))) {
    await tapTarget(page, settingsButton);
    const settings = await untilCensus(page, 10, (c) => target(c, 'Done/Button'));
    await shot(page, 'settings');
    checkThumbs(settings, 'the settings (portrait)');
    const done = target(settings, 'Done/Button');
    if (done) await tapTarget(page, done);
    await untilCensus(page, 10, (c) => !target(c, 'Done/Button'));
  }

  // The same two screens on the phone turned to landscape: laid out for it, not shrunk.
  const wideMenu = await turn(page, LANDSCAPE);
  await shot(page, 'landscape-shop');
  checkThumbs(wideMenu, 'the before-game screen with its shop (landscape)');
  const menuOut = outsideSafe(wideMenu, LANDSCAPE[1]).out;
  check(menuOut.length === 0, 'the landscape before-game screen keeps inside the safe area', menuOut.map(box).join('; '));
  const wideSettings = wideMenu.targets.find((t) => /Settings/.test(t.name));
  if (check(wideSettings, 'the landscape before-game screen has a SETTINGS button',
            wideMenu.targets.map((t) => t.name).join(', '))) {
    await tapTarget(page, wideSettings);
    const settings = await untilCensus(page, 10, (c) => target(c, 'Done/Button'));
    await shot(page, 'landscape-settings');
    checkThumbs(settings, 'the settings (landscape)');
    const out = outsideSafe(settings, LANDSCAPE[1]).out;
    check(out.length === 0, 'the landscape settings keep inside the safe area', out.map(box).join('; '));
    const done = target(settings, 'Done/Button');
    if (done) await tapTarget(page, done);
    await untilCensus(page, 10, (c) => !target(c, 'Done/Button'));
  }
  await turn(page, PORTRAIT);

  // The match HUD, then the phone turned to landscape, its notch now at the side, and back.
  const menu = await uiCensus(page);
  const play = target(menu, 'Play/Button') || menu.targets.find((t) => /Play/.test(t.name));
  if (!check(play, 'the before-game screen has PLAY', menu.targets.map((t) => t.name).join(', '))) return;
  await tapTarget(page, play);
  const hudShown = (c) => c.targets.some((t) => /Pause Button/.test(t.name));
  let hud = await untilCensus(page, 20, hudShown);
  if (!check(hudShown(hud), 'the match HUD shows its pause button', hud.targets.map((t) => t.name).join(', ')))
    return;
  await sleep(1500);  // the HUD's pop-ins
  hud = await uiCensus(page);
  await shot(page, 'hud');
  checkThumbs(hud, 'the match HUD (portrait)');
  for (const [where, turned] of [['landscape', LANDSCAPE], ['portrait again', PORTRAIT]]) {
    const [size, insets] = turned;
    const hudNow = await turn(page, turned);
    await shot(page, `turned-${where.replace(/ /g, '-')}`);
    const { hud, out } = outsideSafe(hudNow, insets);
    check(hudNow.width === size.width && hudNow.targets.length > 0 && out.length === 0,
          `turned to ${where}, the HUD keeps inside the new safe area`,
          out.length ? out.map(box).join('; ') : `${hud.length} targets and texts inside ${insets.join(' ')}`);
    if (!size.isLandscape) continue;
    // Laid out for landscape and scaled by the short side, as upright by the width.
    checkThumbs(hudNow, 'the match HUD (landscape)');
    // The drag reaches as far per share of the screen's height as it did upright: a drag of
    // 37.5% of the height up the field, as in portrait, strikes the opponent's castle (the
    // figure on its health bar drops) within three volleys.
    const health = (c) => Number((c.texts.find((t) => /EnemyHealth/.test(t.name)) || {}).text);
    const full = health(hudNow);
    let struck = full;
    for (let volley = 0; volley < 3 && !(struck < full); ++volley) {
      const w = size.width, h = size.height;
      await page.touchscreen.touchStart(w * 0.5, h * 0.72);
      await nextFrames(page);
      for (let i = 1; i <= 30; ++i) {
        await page.touchscreen.touchMove(w * (0.5 + 0.0005 * i), h * (0.72 - 0.0125 * i));
        await sleep(30);
      }
      await sleep(1000);
      await shot(page, 'landscape-aiming');
      await page.touchscreen.touchEnd();
      const end = Date.now() + 6000;
      while (Date.now() < end && !(struck < full)) {
        await sleep(300);
        struck = health(await uiCensus(page, false));
      }
    }
    await shot(page, 'landscape-volley');
    check(full > 0 && struck < full, 'turned to landscape, a drag of the same share of the height still reaches the castle',
          `the opponent's health ${full} then ${struck}`);

    // The pause panel, from the pause button, and back to the match.
    const pauseButton = target(await uiCensus(page), 'Pause Button');
    if (!check(pauseButton, 'the landscape HUD shows its pause button')) continue;
    await tapTarget(page, pauseButton);
    await untilCensus(page, 10, (c) => target(c, 'Resume/Button'));
    await sleep(1500);  // the buttons' pop-ins
    const paused = await uiCensus(page);
    await shot(page, 'landscape-pause');
    checkThumbs(paused, 'the pause panel (landscape)');
    const pauseOut = outsideSafe(paused, insets).out;
    check(pauseOut.length === 0, 'the landscape pause panel keeps inside the safe area', pauseOut.map(box).join('; '));
    const resume = target(paused, 'Resume/Button');
    if (resume) await tapTarget(page, resume);
    await untilCensus(page, 10, (c) => !target(c, 'Resume/Button'));
  }
}

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no web build in ${site}`);
  const { server, url } = await serve(site, 0);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'keepfall-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-dev-shm-usage'];
  // The sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let browser;
  for (let attempt = 1; !browser; ++attempt) {
    try {
      browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
                                         userDataDir: profile, protocolTimeout: 60000 });
    } catch (e) {
      if (attempt === 3) throw e;
      console.log(`starting ${chromium} failed (${e.message}); trying again`);
      await sleep(2000);
    }
  }
  const problems = [];
  try {
    const page = await browser.newPage();
    page.setDefaultTimeout(30000);
    page.on('console', (m) => {
      const text = m.text();
      if (/^keepfall: |^\[error\] |cannot (read|store) the saved? game|cannot read the save/.test(text))
        problems.push(text);
    });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    // WebGL reports a call it refuses on the console (a blit into the multisampled canvas).
    page.on('console', (m) => { if (/GL_INVALID|INVALID_OPERATION/.test(m.text())) problems.push(m.text()); });
    const encodings = {};
    page.on('response', (r) => {
      encodings[new URL(r.url()).pathname] = `${r.status()} ${r.headers()['content-encoding'] || 'none'}`;
    });
    await page.emulate({ viewport: PHONE,
                         userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36' });
    if (!check(await load(page, () => page.goto(url, { waitUntil: 'load' })), 'the page loads and draws'))
      return;
    const ratio = PHONE.deviceScaleFactor;
    const sent = ['/keepfall.js', '/keepfall.wasm', '/keepfall.data'].map((n) => `${n} ${encodings[n]}`);
    check(sent.every((line) => / 200 br$/.test(line)), 'the page\'s files come compressed (brotli)',
          sent.join(', '));
    check(await revalidated(url + 'keepfall.wasm'),
          'a file the browser holds is revalidated with no body (304 for its ETag)');

    const before = await beforeGame(page, 'before');
    // A phone draws 1.5 pixels per CSS pixel, not multisampled: its frame costs about its
    // pixels, and a dense screen shows little of the stair-steps.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const multisampled = c.getContext('webgl2').getContextAttributes().antialias;
      return `${c.clientWidth}x${c.clientHeight} css px, ${c.width}x${c.height} px${multisampled ? ', multisampled' : ''}`;
    });
    const perCss = Math.min(ratio, 1.5);
    check(canvas === `${PHONE.width}x${PHONE.height} css px, ` +
                     `${Math.round(PHONE.width * perCss)}x${Math.round(PHONE.height * perCss)} px`,
          'the canvas fills the phone screen at 1.5 pixels per CSS pixel, not multisampled', canvas);
    // A player who has not chosen starts on low graphics on a phone: the scene drawn smaller
    // than the canvas and stretched over it.
    const graphics = await drawnQuality(page);
    check(graphics.quality === 'low' && graphics.scene[0] < graphics.width && graphics.scene[1] < graphics.height,
          'a phone starts on low graphics', JSON.stringify(graphics));
    const area = before.width * before.height;
    check(before.coolStone > area * 0.003, "the player's castle shows", `${before.coolStone} px`);
    check(before.sandstone > area * 0.001, "the opponent's castle shows", `${before.sandstone} px`);
    if (!check(before.playText.n > 2000, 'the before-game screen shows PLAY', `${before.playText.n} px`))
      return;
    const match = await pressPlay(page, before, 'match',
                                  (x, y) => page.touchscreen.tap(x / ratio, y / ratio));
    check(match.started, 'the tap on PLAY started the match', match.detail);

    // The tutorial: the bows drawn with a swipe down, the finger aims up at the castle and lets go.
    const asked = await swipePrompt(page, 'tutorial');
    const drawn = await drawBows(page, 'drawn', asked);
    checkPrompts(asked, drawn, 'the first match is the tutorial: it');
    await aimUp(page, AIM_STEP, DRAW_FROM + DRAW);
    const aiming = await aimed(page, 'aiming', drawn);
    check(aiming.arcMoved > area * 0.0004, 'the dotted arc shows while dragging',
          `${aiming.arcMoved} px of the arc moved`);
    // (The opponent's castle sits under the tutorial's caption; its health bar shows over it.)
    check(aiming.coolStone > area * 0.003 && aiming.enemyBar > area * 0.003,
          "both castles show in the match (the opponent's by its health bar)",
          `${aiming.coolStone} stone px, ${aiming.enemyBar} bar px`);
    check(aiming.arrows < area * 0.00002, 'none of our arrows fly before the lift', `${aiming.arrows} px`);

    // The system takes the touch away (a gesture of its own): the aim is dropped, nothing is
    // shot. Held and lifted again, the finger shoots as ever.
    await cancelTouch(page);
    let cancelArrows = 0;
    const cancelled = await until(page, 'cancelled', 2.5, (c) => {
      cancelArrows = Math.max(cancelArrows, c.arrows);
      return false;
    });
    check(cancelled.arc < drawn.arc + area * 0.0002 && cancelArrows < area * 0.00002,
          'a cancelled touch drops the aim without a shot',
          `${cancelled.arc} white px of arc, ${cancelArrows} arrow px at most`);
    await page.touchscreen.touchStart(PHONE.width * 0.5, PHONE.height * (DRAW_FROM + DRAW));
    await nextFrames(page);
    await aimUp(page, AIM_STEP, DRAW_FROM + DRAW);
    const again = await aimed(page, 'aiming-after-cancel', cancelled);
    check(again.arcMoved > area * 0.0004, 'a new press after the cancel aims again',
          `${again.arcMoved} px of the arc shown`);
    await page.touchscreen.touchEnd();

    const full = aiming.enemyBarRight;
    const hit = (c) => c.enemyBar > area * 0.002 && c.enemyBarRight < full - 2;
    let arrows = 0;
    let volley = await until(page, 'volley', 6, (c) => {
      arrows = Math.max(arrows, c.arrows);
      return arrows > area * 0.00005 && hit(c);
    });
    check(arrows > area * 0.00005, 'the lift sends a volley of arrows', `${arrows} px at most`);
    check(volley.arc < drawn.arc + area * 0.0002, 'the arc is gone after the lift',
          `${volley.arc} white px`);
    // A volley that only strikes the archers on the wall leaves the castle's health alone; a
    // player aiming at the castle hits it within three, going along with the tutorial between.
    let volleys = 1;
    for (; !hit(volley) && volleys < 3; ++volleys) {
      await nextStep(page);
      await aimed(page, 'aiming-again', volley);
      await page.touchscreen.touchEnd();
      volley = await until(page, 'volley', 6, hit);
    }
    check(hit(volley), "a volley hits the castle: the opponent's health bar shortens",
          `its fill ends at ${volley.enemyBarRight} px, ${full} px before, after ${volleys} volley(s)`);

    // The save and the preferences of this visit reach the browser's storage, then a reload
    // reads them back.
    await page.waitForFunction(() => Module.keepfallStorage && Module.keepfallStorage.writes > 0 &&
                                     !Module.keepfallStorage.busy && !Module.keepfallStorage.again,
                               { timeout: 15000 });
    // A save of several files at once goes as the match's end does: a journal, the files, the
    // journal removed, the folder stored after each step, all within one frame. The stores
    // still under way when the journal goes must neither fail nor bring it back, and the last
    // store holds the finished files (scratch names; the player's files are left alone).
    const stored = await page.evaluate(() => new Promise((resolve) => {
      const FS = Module.FS, storage = Module.keepfallStorage, writes = storage.writes;
      FS.writeFile('/keepfall/check.journal', 'journal');
      Module.keepfallPersist();
      FS.writeFile('/keepfall/check.data', 'finished');
      Module.keepfallPersist();
      FS.unlink('/keepfall/check.journal');
      Module.keepfallPersist();
      const poll = () => {
        if (storage.busy || storage.again) return setTimeout(poll, 20);
        resolve({ error: storage.error, writes: storage.writes - writes });
      };
      poll();
    }));
    check(!stored.error && stored.writes >= 2, 'a save of several files is stored whole',
          JSON.stringify(stored));
    const first = await readData(page);
    check(first.save && first.save[0] === 0 && first.save[first.save.length - 1] === 11,
          'the save is an MS-NRBF stream', first.save ? `${first.save.length} bytes` : 'missing');
    // The second visit comes on a phone with a notch: the page's safe area has insets, and
    // the HUD moves down out of the top one.
    const notch = 47;
    await page.evaluateOnNewDocument((notch) => {
      document.addEventListener('DOMContentLoaded', () => {
        const style = document.createElement('style');
        style.textContent = `#safe-area { padding: ${notch}px 0 34px 0 !important; }`;
        document.head.appendChild(style);
      });
    }, notch);
    if (first.save && fs.existsSync(desktop)) {
      // The same MS-NRBF file as the desktop writes: its save command reads it.
      const file = path.join(profile, 'save.data');
      fs.writeFileSync(file, Buffer.from(first.save));
      let shown = '';
      try {
        shown = execFileSync(desktop, ['save', 'show', file], { encoding: 'utf8', timeout: 20000 });
      } catch (e) {
        shown = `failed: ${(e.stderr || e.message).trim()}`;
      }
      let record = null;
      try { record = JSON.parse(shown); } catch { /* reported below */ }
      check(record && Array.isArray(record.members) && record.members.some((m) => m.name === 'level'),
            'the desktop game reads the browser\'s save', record ? `class ${record.class}` : shown.slice(0, 200));
    } else {
      console.log(`skip the desktop game reading the save (no ${desktop})`);
    }
    const played = (data) => data.prefs ? JSON.parse(Buffer.from(data.prefs).toString()).PlayedTimes : undefined;
    // A second tab of the game while this one plays: it shows the player's progress but keeps
    // none of its own, so it cannot store its copy over this tab's (its start counts a play
    // that the reload below must not find).
    const tab = await browser.newPage();
    await tab.emulate({ viewport: PHONE,
                        userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36' });
    if (check(await load(tab, () => tab.goto(url, { waitUntil: 'load' })), 'a second tab loads')) {
      await beforeGame(tab, 'second-tab');
      const other = await tab.evaluate(() => ({ problem: Module.keepfallStorage.problem,
                                                writes: Module.keepfallStorage.writes }));
      check(/another tab/.test(other.problem) && other.writes === 0,
            'a second tab keeps no progress of its own', JSON.stringify(other));
    }
    await tab.close();
    // A desktop (a mouse, no touch) keeps high graphics and draws every pixel of the canvas.
    const desk = await browser.createBrowserContext();
    const deskPage = await desk.newPage();
    await deskPage.setViewport({ width: 1280, height: 800 });
    if (check(await load(deskPage, () => deskPage.goto(url, { waitUntil: 'load' })), 'a desktop visit loads')) {
      await beforeGame(deskPage, 'desktop');
      const shown = await drawnQuality(deskPage);
      check(shown.quality === 'high' && shown.scene[0] === shown.width && shown.scene[1] === shown.height,
            'a desktop starts on high graphics', JSON.stringify(shown));
    }
    await desk.close();
    await page.bringToFront();
    // The player chose low graphics: the next visit draws the scene smaller and stretches it
    // over the canvas.
    const lowStored = await page.evaluate(() => new Promise((resolve) => {
      const FS = Module.FS, storage = Module.keepfallStorage, writes = storage.writes;
      const prefs = JSON.parse(FS.readFile('/keepfall/prefs.json', { encoding: 'utf8' }));
      prefs['Settings.Quality'] = 'low';
      FS.writeFile('/keepfall/prefs.json', JSON.stringify(prefs));
      Module.keepfallPersist();
      const poll = () => {
        if (storage.busy || storage.again || storage.writes === writes) return setTimeout(poll, 20);
        resolve(storage.error);
      };
      poll();
    }));
    check(lowStored === '', 'the low graphics setting is stored', lowStored);
    if (!check(await load(page, () => page.reload({ waitUntil: 'load' })), 'the page loads again'))
      return;
    const kept = await page.evaluate(() => Module.keepfallStorage.problem);
    check(kept === '', 'the reloaded page keeps the progress again (the storage is its own)', kept);
    const reloaded = await beforeGame(page, 'reloaded');  // the level is set up and counted
    const reloadedArea = reloaded.width * reloaded.height;
    check(reloaded.coolStone > reloadedArea * 0.003 && reloaded.sandstone > reloadedArea * 0.001,
          'at low graphics both castles show', `${reloaded.coolStone} and ${reloaded.sandstone} px`);
    check(reloaded.hudTop >= before.hudTop + notch * ratio - 4,
          "the HUD keeps out of the safe area's top inset",
          `its top at ${reloaded.hudTop} px, ${before.hudTop} px without the inset`);
    const second = await readData(page);
    check(second.save && Buffer.from(second.save).equals(Buffer.from(first.save)),
          'the save survived the reload');
    const scratch = await page.evaluate(() => {
      const FS = Module.FS;
      const left = { data: FS.analyzePath('/keepfall/check.data').exists ?
                       FS.readFile('/keepfall/check.data', { encoding: 'utf8' }) : null,
                     journal: FS.analyzePath('/keepfall/check.journal').exists };
      if (left.data !== null) FS.unlink('/keepfall/check.data');
      Module.keepfallPersist();
      return left;
    });
    check(scratch.data === 'finished' && !scratch.journal,
          'the reload reads the several files back as they were finished', JSON.stringify(scratch));
    check(played(second) === played(first) + 1,
          'the preferences were read back (the level counts one more play)',
          `PlayedTimes ${played(first)} then ${played(second)}`);

    await failedWrites(page, ratio);
    await secondVisit(page, problems);
    await savedCoins(page);
  } finally {
    check(problems.length === 0, 'the page reported no errors', problems.join(' | '));
    await browser.close().catch(() => {});
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const watchdog = setTimeout(() => {
  console.log('FAIL the browser test did not finish in 5 minutes');
  process.exit(1);
}, 5 * 60 * 1000);
main().then(() => {
  clearTimeout(watchdog);
  console.log(failures ? `browser test: ${failures} check(s) failed` : 'browser test: all checks passed');
  process.exit(failures ? 1 : 0);
}, (e) => {
  clearTimeout(watchdog);
  console.log(`FAIL ${e.stack || e}`);
  process.exit(1);
});
