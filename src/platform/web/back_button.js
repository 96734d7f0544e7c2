// The phone's back button (the browser's history back) as the game's back key. An entry of our own
// stands on the history: a back pops it, the game answers as it answers Escape, and the entry goes
// back on; where the game lets the back go (the main menu) the browser goes back past the page.
// `answerBack()` asks the game and returns whether it answered (Module._spade_back()).
var spadeBackButton = (function () {
  var armed = false;

  // Set from a tap or a key only: an entry pushed without the player's touch may be skipped by the
  // browser's back button.
  function arm() {
    if (armed) return;
    history.pushState({ spadetricksBack: true }, "");
    armed = true;
  }

  function start(answerBack) {
    window.addEventListener("pointerdown", arm, true);
    window.addEventListener("keydown", arm, true);
    window.addEventListener("popstate", function () {
      if (!armed) return;  // a back past the page, already on its way
      armed = false;
      if (answerBack()) arm();
      else history.back();
    });
  }

  return { start: start };
})();
