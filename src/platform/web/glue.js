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
// A lock every tab of the site shares, by name: resolves true once held,
// or false at once in a browser without the Web Locks API (or one that
// refuses it here). fliplineUnlock lets it go.
//
// The lock alone does not make a tab read what the tab before it wrote:
// each tab reads local storage from a copy of its own, which learns of
// another tab's writing a moment later, and the lock can come first. So a
// value written under the lock is written with a count of the writings
// beside it in local storage (key + '.written', written after the value,
// so that a copy that has the count has the value), and noted with the
// same count in IndexedDB, which every tab reads from the browser itself,
// before the lock is let go. A tab whose copy has an older count than the
// note's takes the noted value (fliplineRead). A value changed by other
// hands (the browser's tools) leaves the count as it was, and is read as
// it is.
Module.fliplineHeld = {};
Module.fliplineNoted = {};
Module.fliplineWritten = {};
Module.fliplineLock = function (name) {
  var locks = typeof navigator !== 'undefined' ? navigator.locks : undefined;
  if (!locks || typeof locks.request !== 'function') return Promise.resolve(false);
  return new Promise(function (resolve) {
    locks
      .request(name, function () {
        return new Promise(function (release) {
          Module.fliplineHeld[name] = release;
          Module.fliplineNotedOf(name).then(function (noted) {
            Module.fliplineNoted[name] = noted;
            resolve(true);
          });
        });
      })
      .catch(function () {
        resolve(false);
      });
  });
};
Module.fliplineUnlock = function (name) {
  var release = Module.fliplineHeld[name];
  var written = Module.fliplineWritten[name];
  delete Module.fliplineHeld[name];
  delete Module.fliplineNoted[name];
  delete Module.fliplineWritten[name];
  if (!release) return;
  if (written === undefined) release();
  else Module.fliplineNote(name, written).then(release);
};

// The count of writings of key this tab's copy of local storage has.
Module.fliplineCount = function (key) {
  try {
    var count = Number(window.localStorage.getItem(key + '.written'));
    return Number.isSafeInteger(count) && count > 0 ? count : 0;
  } catch (e) {
    return 0;
  }
};

// The value of key in local storage (null for none), or the one noted
// under the lock held when this tab's copy lags behind it.
Module.fliplineRead = function (key) {
  var noted = Module.fliplineNoted[key];
  if (noted && Module.fliplineCount(key) < noted.count) return noted.text;
  try {
    return window.localStorage.getItem(key);
  } catch (e) {
    return null;
  }
};

// Writes the value of key, null removing it; false when local storage
// refuses it. The count goes up by one; it is noted when the lock is let
// go.
Module.fliplineStore = function (key, text) {
  var noted = Module.fliplineNoted[key];
  var count = Math.max(Module.fliplineCount(key), noted ? noted.count : 0) + 1;
  try {
    if (text === null) window.localStorage.removeItem(key);
    else window.localStorage.setItem(key, text);
    window.localStorage.setItem(key + '.written', String(count));
  } catch (e) {
    return false;
  }
  Module.fliplineWritten[key] = { text: text, count: count };
  return true;
};

// The database of the notes, or null where there is none.
Module.fliplineNotes = function () {
  return new Promise(function (resolve) {
    try {
      var open = indexedDB.open('flipline', 1);
      open.onupgradeneeded = function () {
        open.result.createObjectStore('written');
      };
      open.onsuccess = function () {
        resolve(open.result);
      };
      open.onerror = function () {
        resolve(null);
      };
    } catch (e) {
      resolve(null);
    }
  });
};

// The note of key, { text, count }, or null.
Module.fliplineNotedOf = function (key) {
  return Module.fliplineNotes().then(function (db) {
    if (!db) return null;
    return new Promise(function (resolve) {
      try {
        var get = db.transaction('written', 'readonly').objectStore('written').get(key);
        get.onsuccess = function () {
          var noted = get.result;
          resolve(noted && Number.isSafeInteger(noted.count) ? noted : null);
        };
        get.onerror = function () {
          resolve(null);
        };
      } catch (e) {
        resolve(null);
      }
    }).finally(function () {
      db.close();
    });
  });
};

// Notes the value of key written; resolves once noted (or not).
Module.fliplineNote = function (key, written) {
  return Module.fliplineNotes().then(function (db) {
    if (!db) return;
    return new Promise(function (resolve) {
      try {
        var tx = db.transaction('written', 'readwrite');
        tx.objectStore('written').put({ text: written.text, count: written.count }, key);
        tx.oncomplete = tx.onerror = tx.onabort = function () {
          resolve();
        };
      } catch (e) {
        resolve();
      }
    }).finally(function () {
      db.close();
    });
  });
};

// Runs fn (which may return a promise) holding the lock of name, its
// writings noted as the game's are; where there is no lock, at once.
Module.fliplineUnderLock = function (name, fn) {
  return Module.fliplineLock(name).then(function (held) {
    return Promise.resolve()
      .then(fn)
      .finally(function () {
        if (held) Module.fliplineUnlock(name);
      });
  });
};

// Copies the value of key to key + suffix + '-<UTC time>' (then -2, -3 ...:
// never over a copy made before), in the page, so that every character of
// it is copied whatever it holds. '+name' once copied, '-why' when not.
Module.fliplineCopyAside = function (key, suffix) {
  try {
    var value = Module.fliplineRead(key);
    var stamp = new Date().toISOString().replace(/[-:]/g, '').replace(/\.[0-9]+Z$/, 'Z');
    var base = key + suffix + '-' + stamp;
    for (var n = 1; n <= 1000; n++) {
      var name = n === 1 ? base : base + '-' + n;
      if (window.localStorage.getItem(name) !== null) continue;
      window.localStorage.setItem(name, value === null ? '' : value);
      return '+' + name;
    }
    return '-too many records set aside already';
  } catch (e) {
    return "-the browser's local storage refused it";
  }
};
