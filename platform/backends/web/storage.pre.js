// Loaded before the program (emcc --pre-js): mounts the data folder on the browser's IndexedDB
// (emscripten's IDBFS) and reads what it holds before main runs, so that the program opens its
// preference file as it would on a disk. What happened is left in Module.rsStorage for the
// program (BrowserStorage::Open): the folder, whether it is kept in IndexedDB, and why not.
(function () {
  var state = { folder: "/data", kept: false, error: "" };
  Module["rsStorage"] = state;
  function describe(error) {
    if (!error) return "";
    var name = error.name || (error.errno !== undefined ? "errno " + error.errno : "Error");
    return String(name) + ": " + String(error.message || error);
  }
  var preRun = Module["preRun"];
  Module["preRun"] = preRun ? (typeof preRun === "function" ? [preRun] : preRun) : [];
  Module["preRun"].push(function () {
    try {
      FS.mkdirTree(state.folder);
      FS.mount(IDBFS, {}, state.folder);
    } catch (error) {
      state.error = describe(error);
      return;
    }
    addRunDependency("rs-storage");
    FS.syncfs(true, function (error) {
      state.error = describe(error);
      state.kept = !error;
      removeRunDependency("rs-storage");
    });
  });
})();
