// The data folder in the browser's persistent storage. Before main runs, /keepfall is mounted
// on IndexedDB (emscripten's IDBFS) and filled with what the last visit stored; the game finds
// it through KEEPFALL_DATA_DIR. Module.keepfallPersist writes the folder back; the engine calls
// it after every save. When the stored data cannot be read, nothing is written back for the
// rest of the visit: writing would replace the player's progress with this visit's.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var dir = '/keepfall';
  var state = { readable: false, busy: false, again: false, writes: 0, error: '' };
  Module['keepfallStorage'] = state;
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  ENV['KEEPFALL_DATA_DIR'] = dir;
  addRunDependency('keepfall-data');
  FS.syncfs(true, function (error) {
    if (error) {
      state.error = String(error);
      err('keepfall: cannot read the saved game from this browser\'s storage (' + error +
          '); this visit plays on but keeps no progress, and the stored data is left as it was');
    } else {
      state.readable = true;
    }
    removeRunDependency('keepfall-data');
  });
  Module['keepfallPersist'] = function () {
    if (!state.readable) return;
    if (state.busy) { state.again = true; return; }
    state.busy = true;
    FS.syncfs(false, function (error) {
      state.busy = false;
      if (error) {
        state.error = String(error);
        err('keepfall: cannot store the game in this browser\'s storage: ' + error);
      } else {
        state.writes++;
      }
      if (state.again) { state.again = false; Module['keepfallPersist'](); }
    });
  };
});
