// One browser page on the game in the system's headless Chromium, as a phone
// held sideways, with the calls the web tests and the page benchmark make
// into it (page.js's window.quarrapin). Touches are real browser touch events
// sent through DevTools (Input.dispatchTouchEvent).
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { serve } = require('../../scripts/serve-web.js');

const ROOT = path.resolve(__dirname, '../..');
const BUILD_WEB = path.resolve(ROOT, process.env.BUILD_WEB || 'build-web');
const OUT = path.resolve(ROOT, process.env.WEB_TEST_OUT || path.join(BUILD_WEB, 'test-output'));
// A phone held sideways: 915 x 412 CSS pixels at 2.625 device pixels each.
const PHONE = { width: 915, height: 412, scale: 2.625 };
// Where the replays' taps land, as a share of the screen (the replay tools' 640, 420 of 1280 x 720).
const TAP_AT = { x: 640 / 1280, y: 420 / 720 };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (install it with scripts/install-web-deps, or set CHROMIUM)');
}

function shippedReplay(level) {
  const file = path.join(ROOT, 'assets/levels/replays', `${level}.json`);
  const taps = JSON.parse(fs.readFileSync(file, 'utf8')).taps;
  assert.ok(Array.isArray(taps) && taps.length > 0, `${file} has taps`);
  return taps;
}

// One browser page on the game, with the calls the test makes into it.
// Serves the build and starts the browser; `close` ends both.
async function startBrowser() {
  const server = await serve(BUILD_WEB, '127.0.0.1', 0);
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // As on a phone, sound must wait for a touch. No background connections or updates (closed networks
    // refuse them); Playwright gives the browser a new empty profile of its own.
    args: ['--autoplay-policy=document-user-activation-required', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  return {
    browser,
    url: (query = '') => `http://127.0.0.1:${server.address().port}/${query}`,
    close: async () => {
      await browser.close();
      server.close();
    },
  };
}

class GamePage {
  // `screen`: CSS size and device pixels per CSS pixel (the phone unless said).
  static async open(browser, url, screen = PHONE) {
    const context = await browser.newContext({
      viewport: { width: screen.width, height: screen.height },
      deviceScaleFactor: screen.scale,
      isMobile: true,
      hasTouch: true,
    });
    const page = await context.newPage();
    const game = new GamePage(context, page, await context.newCDPSession(page));
    page.on('pageerror', (e) => game.errors.push(String(e)));
    page.on('console', (m) => {
      game.log.push(m.text());
      if (m.type() === 'error') game.errors.push(m.text());
    });
    await game.load(url);
    return game;
  }

  constructor(context, page, cdp) {
    this.context = context;
    this.page = page;
    this.cdp = cdp;
    this.errors = [];
    this.log = [];
    this.touching = false;
  }

  async load(url) {
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.quarrapin && window.quarrapin.ready(), null, { timeout: 60000 });
  }

  async reload() {
    await this.page.reload();
    await this.page.waitForFunction(() => window.quarrapin && window.quarrapin.ready(), null, { timeout: 60000 });
  }

  state() {
    return this.page.evaluate(() => window.quarrapin.state());
  }

  // Runs `frames` frames of the game; the state after them.
  step(frames = 1) {
    return this.page.evaluate((n) => window.quarrapin.step(n), frames);
  }

  async stepTo(frame) {
    let s = await this.state();
    assert.ok(s.frame <= frame, `frame ${frame} is still ahead (the game is at ${s.frame})`);
    if (s.frame < frame) s = await this.step(frame - s.frame);
    return s;
  }

  // Steps until `done(state)` holds, at most `max` frames; the last state.
  async stepUntil(done, max, chunk = 1) {
    let s = await this.state();
    for (let n = 0; n < max && !done(s); n += chunk) s = await this.step(chunk);
    return s;
  }

  // One finger at x, y (id 1), or several: points = [{x, y, id}, ...]. A touchEnd lifts every finger.
  async touch(type, x, y, points = [{ x, y, id: 1 }]) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : points.map((p) => ({ radiusX: 4, radiusY: 4, force: 1, ...p })),
    });
  }

  // A tap on a widget of the game's UI: down, a frame, up, a frame.
  async tapWidget(name) {
    const r = await this.page.evaluate((n) => window.quarrapin.widget(n), name);
    assert.ok(r, `the game shows a widget named ${name}`);
    const x = r.x + r.width / 2, y = r.y + r.height / 2;
    await this.touch('touchStart', x, y);
    await this.step(1);
    await this.touch('touchEnd', x, y);
    return this.step(1);
  }

  // Taps the main menu's Play control until the level starts (the menu may answer a first press otherwise:
  // it points at the free gems once a visit); the state then.
  async playFromMenu(presses = 3) {
    let s = await this.state();
    for (let press = 0; press < presses && s.scene !== 'GamePlay'; press++) {
      await this.tapWidget('PlayButton');
      s = await this.stepUntil((st) => st.scene === 'GamePlay', 120);
    }
    return s;
  }

  // From the play scene's first frame: each [down, up] of a replay as a touch at those frames, then frames
  // until the level is won or a life is lost (two minutes of game time at most); the state then.
  async playTaps(taps) {
    const first = (await this.state()).frame;
    const at = await this.playfieldPoint();
    for (const [down, up] of taps) {
      await this.stepTo(first + down);
      await this.touch('touchStart', at.x, at.y);
      await this.stepTo(first + up);
      await this.touch('touchEnd', at.x, at.y);
    }
    return this.stepUntil((st) => st.stars[st.level] > 0 || st.lives < st.livesAtStart, 120 * 60, 10);
  }

  async playfieldPoint() {
    const box = await this.page.locator('#canvas').boundingBox();
    return { x: box.x + box.width * TAP_AT.x, y: box.y + box.height * TAP_AT.y };
  }

  async screenshot(name) {
    fs.mkdirSync(OUT, { recursive: true });
    const file = path.join(OUT, name);
    await this.page.screenshot({ path: file });
    return file;
  }

  close() {
    return this.context.close();
  }
}

module.exports = { GamePage, startBrowser, shippedReplay, BUILD_WEB, OUT, PHONE };
