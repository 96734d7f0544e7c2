// A short vibration where the device has one (navigator.vibrate), and whether it reports touch.
var spadeVibrator = {
  present: function () { return typeof navigator.vibrate === "function"; },
  touch: function () { return (navigator.maxTouchPoints || 0) > 0; },
  vibrate: function (ms) { navigator.vibrate(ms); }
};
