// The page's storage permission: whether the browser keeps the store even when space runs short
// (navigator.storage.persisted) and the ask for it (navigator.storage.persist). The answers come
// later; the C++ side reads the last one (platform/web/store/storage_persistence.h).
Module.spadeStorage = (function () {
  var state = { granted: false, answered: false, failure: "" };

  function storage() {
    return typeof navigator !== "undefined" && navigator.storage && navigator.storage.persisted ? navigator.storage : null;
  }
  function noted(promise) {
    promise.then(function (granted) { state.granted = granted === true; },
                 function (error) { state.failure = String(error); });
  }

  return {
    look: function () {
      if (storage()) noted(storage().persisted());
      else state.failure = "this browser keeps no lasting storage";
    },
    ask: function () {
      if (!storage() || !storage().persist) {
        state.answered = true;
        return;
      }
      storage().persist().then(function (granted) {
        state.granted = granted === true;
        state.answered = true;
      }, function (error) {
        state.failure = String(error);
        state.answered = true;
      });
    },
    granted: function () { return state.granted; },
    // The browser has answered the ask, one way or the other.
    answered: function () { return state.answered; },
    // The last failure, once: the developer log hears of it.
    failure: function () {
      var f = state.failure;
      state.failure = "";
      return f;
    },
  };
})();
