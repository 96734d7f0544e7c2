// A program run by node sees the environment it was started in, as on the desktop (emscripten
// gives it a made-up one of its own).
Module['preRun'] = [function () {
  if (typeof ENV !== 'undefined') Object.assign(ENV, process.env);
}];
