// The screen kept on while the game asks it (the table shows and the page is not hidden): the Screen
// Wake Lock. The browser lets the lock go when the page is hidden; the game asks again when it shows.
var spadeWakeLock = (function () {
  var wanted = false, lock = null, asking = false;

  function take() {
    if (!wanted || lock || asking || document.hidden || !("wakeLock" in navigator)) return;
    asking = true;
    navigator.wakeLock.request("screen").then(function (taken) {
      asking = false;
      lock = taken;
      taken.addEventListener("release", function () { if (lock === taken) lock = null; });
      if (!wanted) letGo();  // let go of while it was being taken
    }, function (error) {
      asking = false;
      console.info("spadetricks: the screen is not kept on: " + error);
    });
  }

  function letGo() {
    if (!lock) return;
    var held = lock;
    lock = null;
    held.release();
  }

  function keepOn(on) {
    wanted = !!on;
    if (wanted) take();
    else letGo();
  }

  return { keepOn: keepOn, held: function () { return lock !== null; } };
})();
