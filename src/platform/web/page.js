// The page's glue between the browser and the game's C++ (platform/web): events in, boxes of
// pixels out, the timers and the store's syncs. Nothing of the game is here.
Module.spadePage = (function () {
  var canvas = null, context = null, picture = null, frameAsked = false, timer = null;
  var syncing = false, syncAgain = false, whenSynced = [], readError = null;

  // An error of IndexedDB's (a DOMException) or of emscripten's IDBFS (a text) as a name and a message.
  function described(error) {
    return { name: (error && error.name) || "", message: String((error && error.message) || error) };
  }
  var waiting = null, atMenu = false;
  var audio = null, sounds = {};

  // A browser lets a page sound only after a tap or a key: the first one makes the sound's context.
  function unlockSound() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!audio && Context) audio = new Context();
    if (audio && audio.state === "suspended") audio.resume();
  }

  // A new build's worker waits until nothing is lost by taking it: at the main menu, never mid-deal.
  function updateWhenIdle() {
    if (!waiting || !atMenu) return;
    navigator.serviceWorker.addEventListener("controllerchange", function () { location.reload(); });
    waiting.postMessage("update now");
    waiting = null;
  }

  function offline() {
    if (!("serviceWorker" in navigator)) return;
    navigator.serviceWorker.register("service_worker.js").then(function (registration) {
      var noteWaiting = function () {
        // A first install has nothing to replace: only a worker beside the one in control is an update.
        if (registration.waiting && navigator.serviceWorker.controller) waiting = registration.waiting;
        updateWhenIdle();
      };
      registration.addEventListener("updatefound", function () {
        var fresh = registration.installing;
        if (fresh) fresh.addEventListener("statechange", noteWaiting);
      });
      noteWaiting();
      return registration.update();
    }).catch(function (error) {
      console.warn("spadetricks: no offline copy of the game: " + error);
    });
  }

  function resize() {
    var box = canvas.getBoundingClientRect();
    var w = Math.max(1, Math.round(box.width)), h = Math.max(1, Math.round(box.height));
    // A phone's frame at its full pixel ratio costs too much to repaint: at most two pixels a CSS pixel.
    var ratio = Math.min(window.devicePixelRatio || 1, 2);
    var bw = Math.max(1, Math.round(w * ratio)), bh = Math.max(1, Math.round(h * ratio));
    if (canvas.width !== bw || canvas.height !== bh) {
      canvas.width = bw;
      canvas.height = bh;
      picture = null;
    }
    Module._spade_resize(w, h, ratio);
  }

  function pointer(type, e) {
    if (!e.isPrimary) return;
    var box = canvas.getBoundingClientRect();
    Module._spade_pointer(type, e.clientX - box.left, e.clientY - box.top);
  }

  function listen() {
    canvas.addEventListener("pointerdown", function (e) {
      if (e.button !== 0 || !e.isPrimary) return;
      canvas.setPointerCapture(e.pointerId);
      unlockSound();
      pointer(0, e);
      e.preventDefault();
    });
    canvas.addEventListener("pointermove", function (e) { pointer(2, e); });
    canvas.addEventListener("pointerup", function (e) { if (e.button === 0) pointer(1, e); });
    // A gesture the browser took: the press ends nowhere, so nothing is clicked.
    canvas.addEventListener("pointercancel", function (e) {
      if (e.isPrimary) Module._spade_pointer(1, -1e6, -1e6);
    });
    canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
    canvas.addEventListener("dblclick", function (e) { e.preventDefault(); });
    window.addEventListener("keydown", function (e) {
      if (e.repeat || e.ctrlKey || e.metaKey || e.altKey) return;
      unlockSound();
      if (e.key === "Tab" || e.key === " " || e.key.indexOf("Arrow") === 0) e.preventDefault();
      Module.ccall("spade_key", null, ["string", "number"], [e.key, e.shiftKey ? 1 : 0]);
    });
    new ResizeObserver(resize).observe(canvas);
    window.addEventListener("resize", resize);
    document.addEventListener("visibilitychange", function () { Module._spade_visible(document.hidden ? 0 : 1); });
    window.addEventListener("pagehide", function () { Module._spade_visible(0); });
    window.addEventListener("pageshow", function () { Module._spade_visible(document.hidden ? 0 : 1); });
  }

  // The test API, open to anyone's tests.
  function testApi() {
    return {
      scene: function () { return Module._spade_scene(); },
      rect: function (name) {
        var at = Module.ccall("spade_rect", "number", ["string"], [name]);
        if (!at) return null;
        var box = canvas.getBoundingClientRect(), f = HEAPF64.subarray(at >> 3, (at >> 3) + 4);
        return { x: box.left + f[0], y: box.top + f[1], width: f[2], height: f[3] };
      },
      playable: function () { return JSON.parse(UTF8ToString(Module._spade_playable())); },
      frames: function () { return Module._spade_frames(); },
      log: function () { return JSON.parse(UTF8ToString(Module._spade_log())); },
      firstFrameMs: function () { return Module._spade_first_frame_ms(); },
    };
  }

  return {
    started: function () {
      canvas = document.getElementById("screen");
      context = canvas.getContext("2d", { alpha: false });
      listen();
      window.spadetricks = testApi();
      resize();
      offline();
    },
    sceneShown: function (index) {
      atMenu = index === 0;
      updateWhenIdle();
    },
    requestFrame: function () {
      if (frameAsked) return;
      frameAsked = true;
      requestAnimationFrame(function () {
        frameAsked = false;
        Module._spade_frame();
      });
    },
    wakeAfter: function (ms) {
      if (timer !== null) clearTimeout(timer);
      timer = ms < 0 ? null : setTimeout(function () { timer = null; Module._spade_wake(); }, ms);
    },
    put: function (rgba, w, h, boxes, n) {
      if (!picture || picture.data.buffer !== HEAPU8.buffer || picture.data.byteOffset !== rgba ||
          picture.width !== w || picture.height !== h) {
        picture = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
      }
      for (var i = 0; i < n; ++i) {
        var b = (boxes >> 2) + 4 * i;
        context.putImageData(picture, 0, 0, HEAP32[b], HEAP32[b + 1], HEAP32[b + 2], HEAP32[b + 3]);
      }
    },
    soundUnlocked: function () { return audio !== null; },
    soundMade: function (id, samples, rate) {
      var buffer = audio.createBuffer(1, samples.length, rate);
      buffer.copyToChannel(samples, 0);
      sounds[id] = buffer;
    },
    // One-shot: a new sound never cuts off one still playing.
    playSound: function (id, volume) {
      if (!audio || !sounds[id]) return;
      var source = audio.createBufferSource(), gain = audio.createGain();
      source.buffer = sounds[id];
      gain.gain.value = volume;
      source.connect(gain);
      gain.connect(audio.destination);
      source.start();
    },
    mountStore: function (folder, ready) {
      FS.mkdir(folder);
      FS.mount(IDBFS, {}, folder);
      Module.spadePage.readStore(function () { Module["_" + ready](); });
    },
    // Reads the store's files from IndexedDB into the page; a failure is kept for the C++ side
    // (readError), which then opens no store.
    readStore: function (done) {
      readError = null;
      if (typeof indexedDB === "undefined") {
        readError = { name: "NoStorage", message: "this browser has no IndexedDB" };
        return done();
      }
      FS.syncfs(true, function (error) {
        if (error) readError = described(error);
        done();
      });
    },
    readError: function () { return readError; },
    // One sync at a time; changes made meanwhile go with one more. `done`, if given, is called once
    // every change made before it has reached IndexedDB (or failed to).
    syncStore: function (done) {
      if (done) whenSynced.push(done);
      if (syncing) {
        syncAgain = true;
        return;
      }
      syncing = true;
      FS.syncfs(false, function (error) {
        syncing = false;
        var e = error ? described(error) : null;
        Module.ccall("spade_store_written", null, ["number", "string", "string"],
                     [e ? 0 : 1, e ? e.name : "", e ? e.message : ""]);
        if (syncAgain) {
          syncAgain = false;
          Module.spadePage.syncStore();
          return;
        }
        var waiting = whenSynced;
        whenSynced = [];
        waiting.forEach(function (f) { f(); });
      });
    },
  };
})();
