// The page around the game: downloads the code and its files with a real
// progress bar, starts the game on the canvas, and gives it what only the page
// has (the back gesture, sound unlocking, the wake lock, the offline worker).
// window.cumulo.command(line) answers as the headless console does.
"use strict";

(function () {
  var loading = document.getElementById("loading");
  var fill = document.getElementById("fill");
  var statusText = document.getElementById("status");
  var canvas = document.getElementById("canvas");
  var started = false;
  // Before the game's own texts are there: the browser's language picks these.
  var es = /^es\b/i.test(navigator.language || "");
  var T = es
    ? { loading: "Cargando\u2026 ", starting: "Iniciando\u2026", stopped: "El juego se ha detenido: ",
        noWasm: "Este navegador no puede ejecutar el juego (no tiene WebAssembly).",
        noCode: "No se puede cargar el juego. Comprueba la conexi\u00f3n y recarga.",
        noFiles: "No se puede descargar el juego (%s). Comprueba la conexi\u00f3n y recarga." }
    : { loading: "Loading\u2026 ", starting: "Starting\u2026", stopped: "The game stopped: ",
        noWasm: "This browser cannot run the game (no WebAssembly).",
        noCode: "Cannot load the game's code. Check the connection and reload.",
        noFiles: "Cannot download the game (%s). Check the connection and reload." };

  function fail(why) {
    loading.classList.remove("done");
    loading.classList.add("failed");
    statusText.textContent = why;
    console.error("cumulo: " + why);
  }

  // ---- the console and measurements -------------------------------------
  var cumulo = (window.cumulo = {
    firstFrameMs: null, // performance.now() (ms since navigation) at the first drawn frame
    frames: 0,
    frameTimes: [], // ms between drawn frames, the newest 600
    workTimes: [], // ms of game work (steps and drawing) per drawn frame, the newest 600
    errors: [],
    screenKeptOn: false,
    wakeLocked: false,
    ready: null, // a promise: the game has drawn its first frame
    command: function (line) {
      if (!started) return "error: the game has not started\n";
      return Module.ccall("cumulo_command", "string", ["string"], [String(line)]);
    },
    state: function () {
      return JSON.parse(cumulo.command("state"));
    },
  });
  var readyResolve;
  cumulo.ready = new Promise(function (r) {
    readyResolve = r;
  });
  var lastFrameAt = null;
  cumulo.frameDrawn = function (frame, workMs) {
    var now = performance.now();
    cumulo.frames = frame;
    if (lastFrameAt !== null) {
      cumulo.frameTimes.push(now - lastFrameAt);
      if (cumulo.frameTimes.length > 600) cumulo.frameTimes.shift();
    }
    cumulo.workTimes.push(workMs);
    if (cumulo.workTimes.length > 600) cumulo.workTimes.shift();
    lastFrameAt = now;
    if (cumulo.firstFrameMs === null) {
      cumulo.firstFrameMs = now;
      loading.classList.add("done");
      setTimeout(function () {
        loading.style.display = "none";
      }, 300);
      readyResolve();
    }
  };

  // ---- keep the screen on --------------------------------------------------
  var wantAwake = false,
    wakeLock = null;
  function requestWake() {
    if (!wantAwake || wakeLock || !navigator.wakeLock || document.visibilityState !== "visible") return;
    navigator.wakeLock.request("screen").then(
      function (l) {
        wakeLock = l;
        cumulo.wakeLocked = true;
        l.addEventListener("release", function () {
          wakeLock = null;
          cumulo.wakeLocked = false;
        });
      },
      function () {} // refused (no gesture yet, battery saver): the game goes on
    );
  }
  cumulo.keepScreenOn = function (on) {
    wantAwake = on;
    cumulo.screenKeptOn = on; // what the game asked; cumulo.wakeLocked: what the browser granted
    if (on) requestWake();
    else if (wakeLock) {
      wakeLock.release();
      wakeLock = null;
    }
  };
  document.addEventListener("visibilitychange", function () {
    requestWake();
    // After SDL's own listener has queued the event: a hidden tab pauses the run now.
    setTimeout(function () {
      if (started) Module._cumulo_pump();
    }, 0);
  });

  // ---- sound: browsers start it only after a touch -------------------------
  function unlockSound() {
    var ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === "suspended") ctx.resume();
    requestWake();
    armBack();
  }
  ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"].forEach(function (t) {
    window.addEventListener(t, unlockSound, { capture: true, passive: true });
  });

  // ---- the back gesture/button: the game's back key ------------------------
  // An extra history entry catches the back navigation; it is put back at
  // once. Browsers skip entries made without a user gesture, hence the arming
  // on the first touch.
  var backArmed = false;
  function armBack() {
    if (backArmed) return;
    backArmed = true;
    history.pushState({ cumulo: "game" }, "");
  }
  window.addEventListener("popstate", function () {
    if (!backArmed) return;
    history.pushState({ cumulo: "game" }, "");
    if (started) Module._cumulo_back();
  });

  // No page gestures on the game: pinch, double-tap zoom, long-press menus.
  document.addEventListener(
    "touchmove",
    function (e) {
      e.preventDefault();
    },
    { passive: false }
  );
  ["gesturestart", "dblclick", "contextmenu", "selectstart"].forEach(function (t) {
    document.addEventListener(t, function (e) {
      e.preventDefault();
    });
  });

  // ---- offline ---------------------------------------------------------------
  if ("serviceWorker" in navigator && window.isSecureContext) {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").catch(function (e) {
        console.warn("cumulo: no offline play:", e);
      });
    });
  }

  // ---- download with progress -----------------------------------------------
  var sizes = {};
  var loaded = {};
  function showProgress() {
    var total = 0,
      got = 0;
    Object.keys(sizes).forEach(function (k) {
      total += sizes[k];
      got += Math.min(loaded[k] || 0, sizes[k]);
    });
    var pct = total > 0 ? Math.floor((got * 100) / total) : 0;
    fill.style.width = pct + "%";
    loading.setAttribute("aria-valuenow", String(pct));
    statusText.textContent = pct < 100 ? T.loading + pct + "%" : T.starting;
  }
  function download(name) {
    return fetch(name).then(function (res) {
      if (!res.ok) throw new Error(name + ": " + res.status + " " + res.statusText);
      if (!res.body || !res.body.getReader) return res.arrayBuffer();
      var reader = res.body.getReader();
      var parts = [],
        n = 0;
      function pump() {
        return reader.read().then(function (r) {
          if (r.done) {
            loaded[name] = sizes[name] || n;
            showProgress();
            var out = new Uint8Array(n),
              at = 0;
            parts.forEach(function (p) {
              out.set(p, at);
              at += p.length;
            });
            return out.buffer;
          }
          parts.push(r.value);
          n += r.value.length;
          loaded[name] = n;
          showProgress();
          return pump();
        });
      }
      return pump();
    });
  }

  function start(wasm, data) {
    window.Module = {
      canvas: canvas,
      wasmBinary: wasm,
      getPreloadedPackage: function () {
        return data;
      },
      print: function (t) {
        console.log(t);
      },
      printErr: function (t) {
        console.warn(t);
        cumulo.errors.push(String(t));
      },
      onRuntimeInitialized: function () {
        started = true;
      },
      onAbort: function (what) {
        fail(T.stopped + what);
      },
      // The page sets its own options (pre.js reads them from the address).
      noExitRuntime: true,
    };
    var s = document.createElement("script");
    s.src = "cumulo.js";
    s.onerror = function () {
      fail(T.noCode);
    };
    document.body.appendChild(s);
  }

  if (typeof WebAssembly !== "object") {
    fail(T.noWasm);
    return;
  }
  fetch("bundle.json", { cache: "no-cache" })
    .then(function (r) {
      if (!r.ok) throw new Error("bundle.json: " + r.status);
      return r.json();
    })
    .then(function (b) {
      sizes = b.files || {};
    })
    .catch(function () {
      sizes = {}; // no sizes: the bar still moves once the files are there
    })
    .then(function () {
      showProgress();
      return Promise.all([download("cumulo.wasm"), download("cumulo.data")]);
    })
    .then(
      function (r) {
        start(r[0], r[1]);
      },
      function (e) {
        fail(T.noFiles.replace("%s", e.message));
      }
    );
})();
