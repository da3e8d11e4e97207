// The data folder in the browser's persistent storage. Before main runs, /keepfall is mounted
// on IndexedDB (emscripten's IDBFS) and filled with what the last visit stored; the game finds
// it through KEEPFALL_DATA_DIR. Module.keepfallPersist writes the folder back; the engine calls
// it wherever the desktop would flush the folder to disk. When the stored data cannot be read,
// or another tab of this browser has the game open, nothing is written back for the rest of the
// visit (writing would replace the player's progress with this visit's), and
// Module.keepfallStorage.problem says why; the game shows it and plays on.
//
// A write that fails (the storage is full, the site's data was cleared while the tab was open)
// loses nothing the game holds: the page shows a notice the player can close (the page's
// Module.keepfallNotice), the game plays on, and the next save tries again, on a new
// connection when the browser closed the old one, storing the whole folder.
//
// Writing back is not IDBFS's syncfs: that lists the files at the call but reads them only
// after an IndexedDB round trip, and a file removed in between (the save journal, removed as
// soon as a save is complete) fails the whole write with ENOENT. Here the folder is copied at
// the call, as it stands between two finished writes, and stored in one IndexedDB transaction,
// so the browser holds either the last copy or this one, never a mix. The records are IDBFS's
// own, which the next visit's syncfs reads back.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var dir = '/keepfall';
  var storeName = 'FILE_DATA';  // IDBFS's object store, keyed by path
  var state = { readable: false, busy: false, again: false, writes: 0, failures: 0, reopened: 0,
               error: '', problem: '', reason: '' };
  Module['keepfallStorage'] = state;
  // Path -> modification time (ms) of what IndexedDB holds, for files whose copy is known to
  // be current: a file is copied again only when its time differs.
  var stored = {};

  // For what the game itself shows on screen (its save notice, from `problem`): the console
  // only, not the page's error box over the game.
  function warn(text) {
    console.warn(text);
  }

  function describe(error) {
    if (error && error.errno !== undefined) return 'file system error, errno ' + error.errno;
    if (error && error.name) return error.name + (error.message ? ': ' + error.message : '');
    return String(error);
  }

  // Every entry below the folder, with the bytes of the files that changed since they were
  // last stored. Taken in one go, with no game code running in between.
  function snapshot() {
    var entries = {};
    var now = Date.now();
    var walk = function (path) {
      FS.readdir(path).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var child = path + '/' + name;
        var stat = FS.stat(child);
        var entry = { timestamp: stat.mtime, mode: stat.mode };
        if (FS.isDir(stat.mode)) {
          entries[child] = { record: entry, changed: true, folder: true };
          walk(child);
        } else if (FS.isFile(stat.mode)) {
          var time = stat.mtime.getTime();
          var changed = stored[child] !== time;
          if (changed) entry.contents = FS.readFile(child);  // a copy
          // A file written again within the same millisecond keeps its time: only a copy
          // taken after that millisecond may stand for the file until its time changes.
          entries[child] = { record: entry, time: time, changed: changed, settled: time < now };
        }
      });
    };
    walk(dir);
    return entries;
  }

  // Calls done(error, closed): `closed` when the connection the browser gave is no longer
  // usable (site data cleared while the tab was open), so that the caller opens a new one.
  function store(entries, done) {
    IDBFS.getDB(dir, function (error, db) {
      if (error) return done(error, false);
      if (!db.keepfallWatched) {
        // The browser closes a connection under a page whose data is cleared.
        db.keepfallWatched = true;
        db.onclose = function () { if (IDBFS.dbs[dir] === db) delete IDBFS.dbs[dir]; };
      }
      var transaction;
      try {
        transaction = db.transaction([storeName], 'readwrite');
      } catch (e) {
        return done(e, true);
      }
      var failed = null;
      transaction.oncomplete = function () { done(failed, false); };
      transaction.onabort = function () {
        var e = failed || transaction.error || 'aborted';
        done(e, !!(e && e.name === 'InvalidStateError'));
      };
      var files = transaction.objectStore(storeName);
      try {
        Object.keys(entries).forEach(function (path) {
          if (entries[path].changed) files.put(entries[path].record, path);
        });
        files.getAllKeys().onsuccess = function (event) {
          event.target.result.forEach(function (path) {
            if (!entries[path] && (path === dir || path.indexOf(dir + '/') === 0))
              files.delete(path);
          });
        };
      } catch (e) {
        failed = e;
        try { transaction.abort(); } catch (ignored) { done(e, true); }
      }
    });
  }

  // Said once, in words, until a later save succeeds; the details go to the console.
  var noticeShown = false;
  function notice(text) {
    if (noticeShown) return;
    noticeShown = true;
    if (Module['keepfallNotice']) Module['keepfallNotice'](text);
  }
  function noticeGone() {
    if (!noticeShown) return;
    noticeShown = false;
    if (Module['keepfallNoticeGone']) Module['keepfallNoticeGone']();
  }
  function writeFailed(error) {
    state.error = describe(error);
    state.failures++;
    warn('cannot store the game in this browser\'s storage (' + state.error + '); the game ' +
         'plays on and the next save tries again');
    notice('Progress can\'t be saved in this browser right now.');
  }

  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  ENV['KEEPFALL_DATA_DIR'] = dir;
  addRunDependency('keepfall-data');
  var read = function () {
    FS.syncfs(true, function (error) {
      if (error) {
        state.error = describe(error);
        state.problem = 'this browser\'s storage cannot be read (' + state.error + ')';
        state.reason = 'its storage can\'t be read';
        warn('cannot read the saved game from this browser\'s storage (' + state.error +
             '); this visit plays on but keeps no progress, and the stored data is left as it was');
      } else {
        state.readable = true;
        // What was read back is what IndexedDB holds, at the times it was stored with.
        var entries = snapshot();
        Object.keys(entries).forEach(function (path) {
          if (!entries[path].folder) stored[path] = entries[path].time;
        });
      }
      removeRunDependency('keepfall-data');
    });
  };
  // One tab at a time keeps the folder, as one game at a time on the desktop: a second tab
  // would store its copy over the progress the first one makes. The lock is held while the
  // page lives; the page a reload replaces may still hold it as the new one starts, so the new
  // one waits for it up to 3 s before it plays on without it.
  if (typeof navigator === 'object' && navigator.locks && typeof AbortController === 'function') {
    var waiting = new AbortController();
    var timer = setTimeout(function () { waiting.abort(); }, 3000);
    navigator.locks.request('keepfall-data', { signal: waiting.signal }, function () {
      clearTimeout(timer);
      read();
      return new Promise(function () {});
    }).catch(function () {
      state.problem = 'the game is open in another tab of this browser';
      state.reason = 'the game is open in another tab';
      warn('the game is open in another tab of this browser; this one plays on but keeps no ' +
           'progress, and the stored data is left to the other tab');
      read();
    });
  } else {
    read();
  }

  Module['keepfallPersist'] = function () {
    if (!state.readable || state.problem) return;
    if (state.busy) { state.again = true; return; }
    var attempt = function (reopened) {
      var entries;
      try {
        entries = snapshot();
      } catch (e) {
        writeFailed(e);
        return;
      }
      state.busy = true;
      store(entries, function (error, closed) {
        state.busy = false;
        if (error && closed && !reopened) {
          // A new connection; its database may be a new, empty one, so every file goes again.
          if (IDBFS.dbs[dir]) {
            try { IDBFS.dbs[dir].close(); } catch (ignored) {}
            delete IDBFS.dbs[dir];
          }
          stored = {};
          state.reopened++;
          return attempt(true);
        }
        if (error) {
          writeFailed(error);
        } else {
          stored = {};
          Object.keys(entries).forEach(function (path) {
            var e = entries[path];
            if (!e.folder && e.settled) stored[path] = e.time;
          });
          state.writes++;
          state.error = '';
          noticeGone();
        }
        if (state.again) { state.again = false; Module['keepfallPersist'](); }
      });
    };
    attempt(false);
  };
});
