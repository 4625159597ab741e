// Under node the module's getenv sees the process's environment (CI,
// TMPDIR), as a program on the desktop does; emscripten gives it a made-up
// one.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  for (var name in process.env) ENV[name] = process.env[name];
}]);
