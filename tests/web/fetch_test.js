// The page's HTTP client (the browser's fetch() behind the game's HttpClient) against the local server:
// replies come with their status and body from a later frame, a reply over the size cap and a URL that is
// not http(s) fail with a reason, and a dropped request never answers.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { GamePage, startBrowser, BUILD_WEB, OUT } = require('./game_page.js');

test('HTTP through the browser\'s fetch', async (t) => {
  const session = await startBrowser();
  t.after(() => session.close());
  // Files the page can fetch from where it came from (the server serves the build folder).
  fs.mkdirSync(OUT, { recursive: true });
  fs.writeFileSync(path.join(OUT, 'hello.txt'), 'hello from the server');
  fs.writeFileSync(path.join(OUT, 'big.bin'), Buffer.alloc(5 * 1024 * 1024, 7));
  const base = session.url(path.relative(BUILD_WEB, OUT) + '/');
  const game = await GamePage.open(session.browser, session.url('?step'));

  const cases = [
    { id: 1, url: base + 'hello.txt', want: { status: 200, ok: true, error: '', body: 'hello from the server' } },
    { id: 2, url: base + 'missing.txt', want: { status: 404, ok: false, error: '' } },
    { id: 3, url: base + 'big.bin', want: { ok: false, error: 'the reply is larger than 4194304 bytes' } },
    { id: 4, url: 'ftp://example.invalid/x', want: { status: 0, ok: false, error: 'not an http or https URL' } },
  ];
  for (const c of cases) {
    assert.ok(await game.page.evaluate(([id, url]) => window.quarrapin.fetch(id, url, false), [c.id, c.url]));
  }
  assert.ok(await game.page.evaluate((url) => window.quarrapin.fetch(5, url, true), base + 'hello.txt'));
  const fetched = () => game.page.evaluate(() => window.quarrapin.fetched());
  assert.deepEqual(await fetched(), {}, 'no reply before a frame hands it out');
  for (let frame = 0; frame < 600 && Object.keys(await fetched()).length < cases.length; frame += 5) {
    await game.step(5);
    await game.page.waitForTimeout(5); // the page's fetches run between frames
  }
  const replies = await fetched();
  for (const c of cases) {
    const r = replies[c.id];
    assert.ok(r, `a reply to ${c.url}`);
    for (const [key, value] of Object.entries(c.want)) assert.equal(r[key], value, `${c.url}: ${key}`);
  }
  await game.step(30);
  assert.equal((await fetched())[5], undefined, 'the dropped request never answered');
  assert.deepEqual(game.errors.filter((e) => !/404|Failed to load resource/.test(e)), []);
  await game.close();
});
