// The store's lock between the tabs of the game: the browser's Web Locks for who holds it, a
// BroadcastChannel for "please let go". Glue only: what to do with the answers is decided in C++
// (platform/core/store_lock.h), reached through the page's two exported functions.
Module.spadeStoreLock = (function () {
  var NAME = "spadetricks-store";
  var channel = null, release = null;

  function answer(taken) {
    Module._spade_store_lock_taken(taken ? 1 : 0);
  }
  // A held lock lasts as long as the promise its callback returns: until letGo, or the tab's end.
  function held(lock) {
    if (!lock) {
      answer(false);
      return undefined;
    }
    return new Promise(function (resolve) {
      release = resolve;
      answer(true);
    });
  }
  function listen() {
    if (channel) return;
    channel = new BroadcastChannel(NAME);
    channel.onmessage = function (e) {
      if (e.data === "let go") Module._spade_store_lock_asked();
    };
  }
  // Without Web Locks (an old browser, or a page not served over HTTPS) one tab cannot know of
  // another: the store is taken as this tab's alone, as it was before tabs were told apart.
  function locks() {
    return typeof navigator !== "undefined" && navigator.locks ? navigator.locks : null;
  }

  return {
    available: function () { return locks() !== null; },
    takeIfFree: function () {
      listen();
      if (!locks()) return setTimeout(function () { answer(true); }, 0);
      locks().request(NAME, { ifAvailable: true }, held);
    },
    takeWhenFree: function () {
      listen();
      if (!locks()) return setTimeout(function () { answer(true); }, 0);
      locks().request(NAME, held);
    },
    letGo: function () {
      var r = release;
      release = null;
      if (r) r();
    },
    askHolder: function () {
      listen();
      channel.postMessage("let go");
    },
  };
})();
