// "Full screen" in the page: the Fullscreen API, offered only where the browser allows it. The
// button's press runs in the frame after the tap, within the tap's user activation.
var spadeFullScreen = {
  available: function () { return !!document.fullscreenEnabled; },
  toggle: function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    document.documentElement.requestFullscreen().catch(function (error) {
      console.info("spadetricks: no full screen: " + error);
    });
  }
};
