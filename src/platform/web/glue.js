// The page's side of the game's calls (browser.cpp): a queue of inputs that
// the game takes at its own pace, and a wait that ends at the first input
// or after its time. The page sends with fliplineSend(kind, key); it gives
// fliplineWrite(text) and fliplineProbe(text) itself.
Module.fliplineInput = [];
Module.fliplineTick = 0;
Module.fliplineWake = null;
Module.fliplineSend = function (kind, key) {
  Module.fliplineInput.push({ kind: kind, key: key === undefined ? '' : key });
  if (Module.fliplineWake) Module.fliplineWake();
};
Module.fliplineWaitInput = function (ms) {
  return new Promise(function (resolve) {
    var timer = setTimeout(done, ms);
    function done() {
      clearTimeout(timer);
      Module.fliplineWake = null;
      resolve();
    }
    Module.fliplineWake = done;
  });
};
