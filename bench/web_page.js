// The web page's figures in the system's headless Chromium (a phone-sized
// page, WebGL through the browser's software GL since the machine has no GPU):
// On the phone-sized page and on a 1280 x 720 one (the desktop window's size):
//   first frame   performance.now() when the first picture was shown, i.e.
//                 from the page's start (navigation) to the first frame drawn
//   frame (rAF)   the game's Tick (input, frame, drawing, the storage check)
//                 while the browser paces it, on the main menu for 5 s
//   frame (play)  the same during level 1 played with its shipped replay
//   sizes         quarrapin.wasm, quarrapin.js and the asset bundle
//
//   make web && scripts/test-web --bench
'use strict';
const fs = require('fs');
const path = require('path');
const { GamePage, startBrowser, shippedReplay, BUILD_WEB, PHONE } = require('../tests/web/game_page.js');

function size(name) {
  return fs.statSync(path.join(BUILD_WEB, name)).size;
}

// One screen's figures: five loads for the first frame and the paced frames, one stepped play of level 1.
async function measure(session, screen) {
  const runs = [];
  for (let i = 0; i < 5; i++) {
    const game = await GamePage.open(session.browser, session.url(), screen);
    await game.page.waitForTimeout(5000);
    runs.push(await game.state());
    await game.close();
  }
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  // As a returning player, as the replays are made: a first play (it marks the tutorial seen), a reload.
  const play = await GamePage.open(session.browser, session.url('?step'), screen);
  await play.playFromMenu();
  await play.page.waitForFunction(() => !window.quarrapin.storage().pending);
  await play.reload();
  await play.stepUntil((st) => st.scene === 'MainMenu' && st.framesShown > 0, 120);
  await play.playFromMenu();
  const before = (await play.state()).frameMs;
  const after = (await play.playTaps(shippedReplay(1))).frameMs;
  await play.close();
  const frames = after.frames - before.frames;
  console.log(`${screen.width}x${screen.height} CSS px at ${screen.scale}:`);
  console.log(`  first frame shown: median ${median(runs.map((s) => s.firstFrameMs)).toFixed(0)} ms ` +
    `(runs: ${runs.map((s) => s.firstFrameMs.toFixed(0)).join(', ')})`);
  console.log(`  frame on the menu (browser-paced): median of means ${median(runs.map((s) => s.frameMs.mean)).toFixed(2)} ms, ` +
    `median ${median(runs.map((s) => s.frameMs.frames))} frames in 5 s`);
  console.log(`  frame playing level 1 (stepped): mean ${((after.mean * after.frames - before.mean * before.frames) / frames).toFixed(2)} ms over ${frames} frames`);
}

(async () => {
  const session = await startBrowser();
  try {
    await measure(session, PHONE);
    await measure(session, { width: 1280, height: 720, scale: 1 });
    const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
    console.log(`sizes: wasm ${mb(size('quarrapin.wasm'))}, js ${mb(size('quarrapin.js'))}, ` +
      `assets ${mb(size('quarrapin.data'))}`);
  } finally {
    await session.close();
  }
})();
