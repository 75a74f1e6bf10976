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
  // Set when the saved records could not be read in time (see below).
  var keepOut = false;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir("/data");
    var persistent = true;
    try {
      FS.mount(IDBFS, {}, "/data");
    } catch (e) {
      persistent = false;
    }
    // The saved files are read before the game starts; a store that cannot be
    // opened or read leaves an empty folder: the game starts as on a first
    // launch, and its saves make new files, as with missing ones.
    if (!persistent || typeof indexedDB === "undefined") return;
    addRunDependency("cumulo-storage");
    var done = false;
    var finish = function () {
      if (!done) {
        done = true;
        removeRunDependency("cumulo-storage");
      }
    };
    setTimeout(function () {
      if (done) return;
      // The store may still hold the records: nothing is written over it
      // this visit (the records made now stay in this tab), none is lost.
      console.warn("cumulo: the browser's storage did not answer; starting without saved records, " +
                   "and this visit's saves stay in this tab");
      keepOut = true;
      finish();
    }, 3000);
    try {
      FS.syncfs(true, function (err) {
        if (err) console.warn("cumulo: cannot read the saved records:", err);
        finish();
      });
    } catch (e) {
      console.warn("cumulo: cannot read the saved records:", e);
      finish();
    }
  });

  // After every save: the folder goes to IndexedDB. One write at a time; a
  // save during a write is written by the next one.
  var writing = false, again = false;
  Module.cumuloSaves = 0;
  Module.cumuloFlush = function () {
    if (keepOut) return;
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    try {
      FS.syncfs(false, function (err) {
        writing = false;
        if (err) console.warn("cumulo: cannot write the saved records:", err);
        else Module.cumuloSaves++;
        if (again) {
          again = false;
          Module.cumuloFlush();
        }
      });
    } catch (e) {
      writing = false;
      console.warn("cumulo: cannot write the saved records:", e);
    }
  };
})();
