// The player's data folder (/data: progress, settings, editor files) kept in
// the browser's IndexedDB through emscripten's IDBFS. Read into the page's
// file system before the game starts; written back as soon as a frame has
// changed anything in it, one write-back at a time (a change made while one
// is under way starts another when it ends). Built into quarrapin.js ahead of
// the game (--pre-js); WebStorage (web_storage.cpp) drives it each frame.
var quarrapinStorage = (Module['quarrapinStorage'] = {
  dir: '/data',
  // Write-backs finished, one under way, and the last failure ('' when none).
  syncs: 0,
  pending: false,
  again: false,
  error: '',
  // What the folder looked like at the last write-back: names, sizes, times.
  seen: '',
});

quarrapinStorage.fingerprint = function () {
  var parts = [];
  (function walk(path) {
    var names;
    try {
      names = FS.readdir(path);
    } catch (e) {
      return;
    }
    names.sort();
    for (var i = 0; i < names.length; i++) {
      if (names[i] === '.' || names[i] === '..') continue;
      var child = path + '/' + names[i];
      var st = FS.stat(child);
      parts.push(child + ':' + st.mode + ':' + st.size + ':' + st.mtime.getTime());
      if (FS.isDir(st.mode)) walk(child);
    }
  })(quarrapinStorage.dir);
  return parts.join('|');
};

quarrapinStorage.sync = function () {
  var s = quarrapinStorage;
  if (s.pending) {
    s.again = true;
    return;
  }
  s.pending = true;
  FS.syncfs(false, function (failure) {
    s.pending = false;
    s.syncs++;
    if (failure) {
      s.error = String(failure && failure.message ? failure.message : failure);
      err('Storage: progress could not be written to the browser (' + s.error + ')');
    }
    if (s.again) {
      s.again = false;
      s.sync();
    }
  });
};

// After every frame: write back when the folder changed.
quarrapinStorage.afterFrame = function () {
  var now = quarrapinStorage.fingerprint();
  if (now !== quarrapinStorage.seen) {
    quarrapinStorage.seen = now;
    quarrapinStorage.sync();
  }
};

if (!Module['preRun']) Module['preRun'] = [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(function () {
  var s = quarrapinStorage;
  FS.mkdir(s.dir);
  FS.mount(IDBFS, {}, s.dir);
  addRunDependency('quarrapin-storage');
  FS.syncfs(true, function (failure) {
    if (failure) {
      // No IndexedDB (a private window, a blocked site): the game plays, and says so.
      s.error = String(failure && failure.message ? failure.message : failure);
    }
    s.seen = s.fingerprint();
    removeRunDependency('quarrapin-storage');
  });
});

// Leaving while a write-back is under way: the browser asks first.
window.addEventListener('beforeunload', function (e) {
  if (quarrapinStorage.pending) {
    e.preventDefault();
    e.returnValue = '';
  }
});
