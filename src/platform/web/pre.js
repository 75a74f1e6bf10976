// Runs before the game's code starts: the save folder in the browser's
// persistent storage, and the page address's options as command-line flags.
var Module = typeof Module !== "undefined" ? Module : {};

(function () {
  // ?seed=7&lang=es&ads=empty&platform=android&now=2026-01-01T10:00:00&console
  // The parser behind them is the command line's: it refuses bad values.
  var args = [];
  try {
    var q = new URLSearchParams(window.location.search);
    ["seed", "lang", "ads", "platform", "now"].forEach(function (k) {
      if (q.has(k)) args.push("--" + k, q.get(k));
    });
    if (q.has("console")) args.push("--console-driven");
  } catch (e) {}
  Module.arguments = args;
  // Set when the saved records cannot be kept: no store, a store that could
  // not be opened or read in time, or one another tab has taken over.
  // Nothing is written to the store then; the game goes on with its records
  // in this tab's memory.
  var keepOut = false;
  // The player is told once (the page's notice) that progress is not kept.
  function lost(why, detail) {
    console.warn("cumulo: progress cannot be kept in this browser (" + why + ")" + (detail ? ":" : ""),
                 detail || "");
    if (Module.cumuloStorageLost) Module.cumuloStorageLost(why);
  }
  Module.cumuloStorage = "ok";
  Module.cumuloKeepOut = function () {
    keepOut = true;
  };

  function hasIndexedDB() {
    try {
      return typeof window.indexedDB === "object" && window.indexedDB !== null;
    } catch (e) {
      return false; // some browsers throw on the mere read when storage is off
    }
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir("/data");
    // Without IndexedDB the folder stays in memory: the store's own code
    // would stop the game at the first save.
    if (!hasIndexedDB()) {
      keepOut = true;
      Module.cumuloStorage = "none";
      lost("no IndexedDB");
      return;
    }
    try {
      FS.mount(IDBFS, {}, "/data");
    } catch (e) {
      keepOut = true;
      Module.cumuloStorage = "none";
      lost("the store cannot be mounted", e);
      return;
    }
    // The saved files are read before the game starts; a store that cannot be
    // opened or read leaves an empty folder: the game starts as on a first
    // launch, and nothing is written over what the store may still hold.
    addRunDependency("cumulo-storage");
    var done = false;
    var finish = function () {
      if (!done) {
        done = true;
        removeRunDependency("cumulo-storage");
      }
    };
    var refused = function (why, detail) {
      keepOut = true;
      Module.cumuloStorage = "failed";
      lost(why, detail);
      finish();
    };
    setTimeout(function () {
      if (!done) refused("the store did not answer");
    }, 3000);
    try {
      FS.syncfs(true, function (err) {
        if (done) return;
        if (err) refused("the store cannot be read", err);
        else finish();
      });
    } catch (e) {
      refused("the store cannot be read", e);
    }
  });

  // After every save: the folder goes to IndexedDB. One write at a time; a
  // save during a write is written by the next one. A write that never
  // answers (a full quota aborts it without a word) is given up after a
  // while, so later saves are tried again.
  var writing = 0, again = false, tries = 0;
  var kWriteTimeoutMs = 10000;
  Module.cumuloSaves = 0;
  Module.cumuloFailedSaves = 0;
  Module.cumuloFlush = function () {
    if (keepOut) return;
    if (writing) {
      again = true;
      return;
    }
    var mine = ++tries;
    writing = mine;
    var settle = function (err) {
      if (writing !== mine) return; // given up on already
      writing = 0;
      clearTimeout(timer);
      if (err) {
        Module.cumuloFailedSaves++;
        if (Module.cumuloStorage === "ok") Module.cumuloStorage = "failed";
        lost("the store cannot be written", err);
      } else {
        Module.cumuloSaves++;
      }
      if (again) {
        again = false;
        Module.cumuloFlush();
      }
    };
    var timer = setTimeout(function () {
      settle(new Error("no answer in " + kWriteTimeoutMs / 1000 + " s (is the storage full?)"));
    }, kWriteTimeoutMs);
    try {
      FS.syncfs(false, settle);
    } catch (e) {
      settle(e);
    }
  };
})();
