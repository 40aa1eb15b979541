// The page's side of the game: URL parameters become the program's options, the saves live on an
// IndexedDB-backed folder that is written through after each change, and the report reaches the page.
(function () {
  const kSaveDir = '/save';
  const kReplayFile = '/tmp/replay.txt';
  const kReportFile = '/tmp/report.json';
  const kNumeric = { seed: 'a random seed', level: 'the saved level', frames: 'no frame limit' };

  // Each option keeps the desktop program's name without its dashes; a bad value is named and dropped.
  function argumentsFromQuery(query) {
    const args = ['--data-dir', kSaveDir, '--report', kReportFile];
    // Emscripten's minifier reads no destructuring, so plain callbacks.
    query.forEach((value, key) => {
      if (key in kNumeric) {
        if (/^-?\d+$/.test(value)) args.push('--' + key, value);
        else console.warn(`shadowstep: parameter ${key}="${value}" is not a whole number; using ${kNumeric[key]}`);
      } else if (key === 'scene' && value) {
        args.push('--scene', value);
      } else if (key === 'pref') {
        if (/^[^=]+=/.test(value)) args.push('--pref', value);
        else console.warn(`shadowstep: parameter pref="${value}" is not KEY=VALUE; no value stored`);
      } else if (key === 'autoplay') {
        if (value === '1') args.push('--autoplay');
        else if (value !== '0') console.warn(`shadowstep: parameter autoplay="${value}" is not 1 or 0; using 0`);
      } else if (key === 'replay') {
        args.push('--replay', kReplayFile);
      } else {
        console.warn(`shadowstep: parameter ${key} is unknown; ignored`);
      }
    });
    return args;
  }

  const query = new URLSearchParams(window.location.search);
  Module.arguments = argumentsFromQuery(query);
  Module.canvas = document.getElementById('canvas');

  let persistWarned = false;
  function persistFailed(why) {
    if (persistWarned) return;
    persistWarned = true;
    console.warn(`shadowstep: saved progress cannot be kept in this browser (${why}); playing on, saves stay in memory`);
  }

  // Write-through: after each frame, if a save file changed, the folder goes to IndexedDB; one sync at
  // a time, and a change during a sync starts the next.
  const saveState = { stamps: '', syncing: false, again: false, enabled: false };
  function saveStamps() {
    const out = [];
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const st = FS.stat(path);
        if (FS.isDir(st.mode)) walk(path);
        else out.push(path + ':' + st.mtime.getTime() + ':' + st.size);
      }
    };
    walk(kSaveDir);
    return out.join('|');
  }
  window.shadowstepSavesPending = true;
  function persist() {
    window.shadowstepSavesPending = saveState.enabled && (saveState.syncing || saveState.again);
    if (!saveState.enabled) return;
    const stamps = saveStamps();
    if (stamps === saveState.stamps) return;
    if (saveState.syncing) {
      saveState.again = true;
      return;
    }
    saveState.stamps = stamps;
    saveState.syncing = true;
    window.shadowstepSavesPending = true;
    FS.syncfs(false, (err) => {
      saveState.syncing = false;
      window.shadowstepSavesPending = saveState.again;
      if (err) {
        saveState.enabled = false;
        persistFailed(String(err.message || err));
      } else if (saveState.again) {
        saveState.again = false;
        persist();
      }
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    ENV.SDL_VIDEODRIVER = 'emscripten';
    // The shadow choice follows the phone's memory where the browser tells it (in GiB), else 4 GiB.
    ENV.SHADOWSTEP_DEVICE_MEMORY_MB = String(Math.round((navigator.deviceMemory || 4) * 1024));
    if (query.has('replay')) FS.writeFile(kReplayFile, query.get('replay'));
    FS.mkdir(kSaveDir);
    // Without IndexedDB the folder stays in memory: the visit plays on, nothing is kept after it.
    if (!window.indexedDB) {
      persistFailed('IndexedDB is not available');
      return;
    }
    try {
      FS.mount(IDBFS, {}, kSaveDir);
    } catch (e) {
      persistFailed(String(e.message || e));
      return;
    }
    addRunDependency('shadowstep-saves');
    FS.syncfs(true, (err) => {
      if (err) persistFailed(String(err.message || err));
      else {
        saveState.enabled = true;
        saveState.stamps = saveStamps();
      }
      removeRunDependency('shadowstep-saves');
    });
  });

  function publishReport(json) {
    window.shadowstepReport = JSON.parse(json);
    console.log('SHADOWSTEP_REPORT ' + json);
  }
  Module.publishReport = publishReport;
  // The game's frame loop, one frame per animation frame. The program handed over with its stack in
  // use above `stackBelow`; once it has unwound, every call from the page runs below that.
  Module.startFrames = (stackBelow, loop) => {
    Promise.resolve().then(() => stackRestore(stackBelow));
    const frame = () => {
      if (Module._ss_web_frame(loop)) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  };
  // The benchmark's hooks (web/bench.js, loaded by the benchmark only) see each frame and the heap.
  Module.afterFrame = (frame) => {
    if (window.shadowstepOnFrame) window.shadowstepOnFrame(frame, HEAP8.length);
    persist();
  };
  // A run that ends by itself (the bot) has written its report file.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(() => {
    persist();
    if (FS.analyzePath(kReportFile).exists) publishReport(FS.readFile(kReportFile, { encoding: 'utf8' }));
  });
  // The back gesture is the game's back key, once a gesture, and the player stays on the page: an entry
  // of the page's own sits on top of its history and is put back after each use.
  const kBackGuard = { shadowstep: 'back' };
  function pressBackKey() {
    for (const type of ['keydown', 'keyup']) {
      const key = new KeyboardEvent(type, { key: 'Escape', code: 'Escape', bubbles: true, cancelable: true });
      // SDL reads the old key number, which a made-up event leaves at 0.
      Object.defineProperty(key, 'keyCode', { get: () => 27 });
      window.dispatchEvent(key);
    }
  }
  // A reload keeps the entry it had.
  if (!(history.state && history.state.shadowstep)) history.pushState(kBackGuard, '');
  window.addEventListener('popstate', (event) => {
    if (event.state && event.state.shadowstep) return; // forward onto the page's own entry
    history.pushState(kBackGuard, '');
    pressBackKey();
  });
  // Safari zooms on its own gesture events whatever the viewport says; a trackpad pinch is a ctrl+wheel.
  document.addEventListener('gesturestart', (event) => event.preventDefault());
  window.addEventListener('wheel', (event) => {
    if (event.ctrlKey) event.preventDefault();
  }, { passive: false });
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);
})();
