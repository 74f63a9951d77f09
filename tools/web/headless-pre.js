// Runs before main in railstrike-headless.js (node): the program sees the environment node was
// started with (HOME, XDG_*, RS_*...), as the native runner does, instead of emscripten's
// made-up one, so both keep their preferences and caches in the same folders.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
