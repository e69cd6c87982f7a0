// The page around the game: the canvas, the loading line and what goes
// wrong before the game can say it itself. The game's own module
// (quarrapin.js) reads this object when it starts.
'use strict';
var Module = (function () {
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');
  // A lost WebGL context cannot be drawn on again; the page says so instead of freezing.
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    status.textContent = 'The display was lost; reload the page to go on playing';
  });
  return {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      // "Downloading data... (n/m)" while the assets load; empty once running.
      status.textContent = text ? text.replace(/\((\d+)\/(\d+)\)/, function (_, n, m) {
        return '(' + Math.round((100 * n) / Math.max(1, m)) + '%)';
      }) : '';
    },
    onAbort: function (what) {
      status.textContent = 'The game stopped (' + what + '); reload the page to start again';
    },
    postRun: [function () { ready = true; }],
  };
})();
var ready = false;

// For the browser test and the page benchmark (the game's side is app/page_probe.cpp).
window.quarrapin = {
  ready: function () { return ready; },
  state: function () {
    var s = JSON.parse(Module.UTF8ToString(Module._quarrapin_state()));
    s.storage = window.quarrapin.storage();
    return s;
  },
  // A named widget's rectangle on the page (CSS pixels), or null.
  widget: function (name) {
    return JSON.parse(Module.UTF8ToString(Module.ccall('quarrapin_widget', 'number', ['string'], [name])));
  },
  // Step mode (?step): runs frames now and answers the state after them.
  step: function (frames) {
    if (!Module._quarrapin_step(frames)) throw new Error('the page runs its own frames (open it with ?step)');
    return window.quarrapin.state();
  },
  // A GET through the game's HTTP client (cancel: dropped at once); fetched() has the replies by id.
  fetch: function (id, url, cancel) {
    return !!Module.ccall('quarrapin_fetch', 'number', ['number', 'string', 'number'], [id, url, cancel ? 1 : 0]);
  },
  fetched: function () {
    return JSON.parse(Module.UTF8ToString(Module._quarrapin_fetched()));
  },
  audioState: function () {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    return audio ? audio.state : 'none';
  },
  storage: function () {
    var s = Module.quarrapinStorage || {};
    return { pending: !!s.pending, syncs: s.syncs || 0, error: s.error || '' };
  },
};
