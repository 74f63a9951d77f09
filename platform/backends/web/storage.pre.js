// Loaded before the program (emcc --pre-js): mounts the data folder on the browser's IndexedDB
// (emscripten's IDBFS) and reads what it holds before main runs, so that the program opens its
// preference file as it would on a disk. What happened is left in Module.rsStorage for the
// program (BrowserStorage::Open): the folder, whether this page keeps it in IndexedDB, and why
// not.
//
// A second tab of the game is a second instance: the first tab holds a Web Lock on the data for
// its life, and a tab that cannot take it reads what is stored but never writes it back (two
// tabs copying their own files over each other's would mix one's database with the other's
// journal).
(function () {
  var state = { folder: "/data", kept: false, error: "" };
  Module["rsStorage"] = state;
  function describe(error) {
    if (!error) return "";
    var name = error.name || (error.errno !== undefined ? "errno " + error.errno : "Error");
    return String(name) + ": " + String(error.message || error);
  }
  function read(owner, done) {
    try {
      FS.mkdirTree(state.folder);
      FS.mount(IDBFS, {}, state.folder);
    } catch (error) {
      state.error = describe(error);
      done();
      return;
    }
    FS.syncfs(true, function (error) {
      state.error = error ? describe(error)
                          : owner ? "" : "another tab of the game holds the stored data";
      state.kept = !error && owner;
      done();
    });
  }
  var preRun = Module["preRun"];
  Module["preRun"] = preRun ? (typeof preRun === "function" ? [preRun] : preRun) : [];
  Module["preRun"].push(function () {
    addRunDependency("rs-storage");
    var done = function () { removeRunDependency("rs-storage"); };
    if (!navigator.locks) {
      read(true, done);  // no Web Locks (an old browser): one tab is assumed
      return;
    }
    navigator.locks.request("railstrike-data", { ifAvailable: true }, function (lock) {
      read(!!lock, done);
      // Held until the page closes.
      return lock ? new Promise(function () {}) : undefined;
    });
  });
})();
