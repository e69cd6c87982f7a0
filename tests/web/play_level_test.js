// The web page in a real headless Chromium, played by touch as on a phone,
// from a local server. A first visit: the main menu takes two fingers at
// once, its Play control starts level 1, whose first play shows the
// tutorial, and the first touch starts the sound. A returning player (the
// page reloaded): Play again, and the taps of level 1's shipped replay (read
// from the tree now, so re-solved replays need no change here) win the level.
// After another reload the progress, and a file written into the data
// folder, are still there. Screenshots land in build-web/test-output.
//
// The page runs in step mode (?step): the test runs its frames, so each
// touch lands on the replay's frame exactly; the touches themselves are real
// browser touch events (DevTools' Input.dispatchTouchEvent), through the
// same path a phone's take into the game.
//
//   scripts/test-web            environment: BUILD_WEB (build-web), CHROMIUM,
//                               WEB_TEST_OUT (where screenshots go)
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { GamePage, startBrowser, shippedReplay } = require('./game_page.js');

test('level 1 played by touch in Chromium: first visit, a returning player\'s win, kept across a reload', async (t) => {
  const session = await startBrowser();
  t.after(() => session.close());
  const game = await GamePage.open(session.browser, session.url('?step'));
  const taps = shippedReplay(1);

  await t.test('a first visit: the menu takes two fingers, Play starts level 1 with its tutorial, the first touch starts the sound', async () => {
    let s = await game.stepUntil((st) => st.scene === 'MainMenu' && st.framesShown > 0, 120);
    assert.equal(s.scene, 'MainMenu');
    assert.equal(s.stars[1], 0, 'a fresh browser has no progress');
    // Headless Chromium lets pages play sound at once; a phone's browser holds it until a touch, as here.
    assert.notEqual(await game.page.evaluate(() => window.quarrapin.audioState()), 'none', 'the page has sound');
    await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
    await game.screenshot('menu.png');
    // Two fingers on the grass below the buttons: the game sees both.
    await game.touch('touchStart', 0, 0, [{ x: 60, y: 395, id: 1 }, { x: 860, y: 395, id: 2 }]);
    assert.equal((await game.step(1)).touches, 2, 'both fingers of a two-finger touch');
    await game.touch('touchEnd');
    await game.step(1); // the frame that sees them lifted
    assert.equal((await game.step(1)).touches, 0, 'both lifted');
    s = await game.playFromMenu();
    await game.page.waitForFunction(() => window.quarrapin.audioState() === 'running', null, { timeout: 15000 });
    assert.equal(s.scene, 'GamePlay', 'Play leads into the level');
    assert.equal(s.level, 1);
    // The first tap on a first play brings the tutorial.
    const at = await game.playfieldPoint();
    await game.touch('touchStart', at.x, at.y);
    await game.step(4);
    await game.touch('touchEnd', at.x, at.y);
    s = await game.stepUntil((st) => st.tutorial, 600);
    assert.ok(s.tutorial, 'the first play shows the tutorial');
    await game.screenshot('tutorial.png');
  });

  await t.test('a returning player (after a reload): the shipped replay\'s taps, as touches at its frames, win level 1', async () => {
    // The shipped replays are a returning player's (the tutorial seen), as the visit above left it.
    await game.page.waitForFunction(() => !window.quarrapin.storage().pending, null, { timeout: 10000 });
    await game.reload();
    await game.stepUntil((st) => st.scene === 'MainMenu' && st.framesShown > 0, 120);
    const start = await game.playFromMenu();
    assert.equal(start.scene, 'GamePlay');
    const s = await game.playTaps(taps);
    assert.ok(s.stars[1] > 0, `level 1 won (state: ${JSON.stringify(s)})`);
    assert.equal(s.tutorial, false, 'no tutorial the second time');
    await game.step(60); // the win dialog comes in
    await game.screenshot('won.png');
  });

  await t.test('the progress and a file in the data folder are still there after a reload', async () => {
    // A file as the editor saves one, written the frame before the write-back check.
    const level = '{"name":"kept across a reload"}';
    await game.page.evaluate((text) => {
      Module.FS.mkdirTree('/data/Data');
      Module.FS.writeFile('/data/Data/kept.json', text);
    }, level);
    await game.step(1);
    // Acknowledged: the write-back the winning frame started has finished (while it runs, leaving the page
    // makes the browser ask first).
    await game.page.waitForFunction(() => !window.quarrapin.storage().pending, null, { timeout: 10000 });
    const before = await game.state();
    assert.equal(before.storage.error, '');
    await game.reload();
    const s = await game.stepUntil((st) => st.scene === 'MainMenu' && st.framesShown > 0, 120);
    assert.equal(s.stars[1], before.stars[1], 'level 1\'s stars survive');
    assert.ok(s.highest >= 2, 'level 2 is open');
    assert.equal(await game.page.evaluate(() => Module.FS.readFile('/data/Data/kept.json', { encoding: 'utf8' })), level);
    await game.screenshot('menu-after-reload.png');
  });

  await t.test('nothing went wrong in the page', () => {
    assert.deepEqual(game.errors, []);
  });
  await game.close();
});
