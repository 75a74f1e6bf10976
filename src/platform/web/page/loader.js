// The page around the game: downloads the code and its files with a real
// progress bar, starts the game on the canvas, and gives it what only the page
// has (the back gesture, sound unlocking, the wake lock, the offline worker,
// one tab at a time, leaving, the cards over the game).
// window.cumulo.command(line) answers as the headless console does.
"use strict";

(function () {
  var loading = document.getElementById("loading");
  var fill = document.getElementById("fill");
  var bar = document.getElementById("bar");
  var statusText = document.getElementById("status");
  var canvas = document.getElementById("canvas");
  var started = false;
  // The game's language is the browser's unless the address says (?lang=es).
  var pageLang = navigator.language || "";
  try {
    var q = new URLSearchParams(window.location.search);
    if (q.has("lang")) pageLang = q.get("lang");
  } catch (e) {}
  var es = /^es\b/i.test(pageLang);
  document.documentElement.lang = es ? "es" : "en";
  // The page's own texts, for what shows before the game's texts are there.
  // Once the game runs, the cards take its language record's texts.
  var T = es
    ? { loading: "Cargando\u2026 ", starting: "Iniciando\u2026", stopped: "El juego se ha detenido: ",
        noWasm: "Este navegador no puede ejecutar el juego (no tiene WebAssembly).",
        noCode: "No se puede cargar el juego. Comprueba la conexi\u00f3n y recarga.",
        noFiles: "No se puede descargar el juego (%s). Comprueba la conexi\u00f3n y recarga.",
        otraPestana: "Cumulo est\u00e1 abierto en otra pesta\u00f1a.", jugarAqui: "Jugar aqu\u00ed",
        bar: "Cargando Cumulo" }
    : { loading: "Loading\u2026 ", starting: "Starting\u2026", stopped: "The game stopped: ",
        noWasm: "This browser cannot run the game (no WebAssembly).",
        noCode: "Cannot load the game's code. Check the connection and reload.",
        noFiles: "Cannot download the game (%s). Check the connection and reload.",
        otraPestana: "Cumulo is open in another tab.", jugarAqui: "Play here",
        bar: "Loading Cumulo" };
  bar.setAttribute("aria-label", T.bar);

  function fail(why) {
    loading.style.display = "";
    loading.classList.remove("done");
    loading.classList.add("failed");
    statusText.textContent = why;
    console.error("cumulo: " + why);
  }

  // One of the game's texts (the language record's key), or the page's own.
  function text(key) {
    if (started) {
      try {
        var t = Module.ccall("cumulo_text", "string", ["string"], [key]);
        if (t) return t;
      } catch (e) {}
    }
    return T[key] || "";
  }

  // ---- the console and measurements -------------------------------------
  var cumulo = (window.cumulo = {
    firstFrameMs: null, // performance.now() (ms since navigation) at the first drawn frame
    frames: 0,
    frameTimes: [], // ms between drawn frames, the newest 600
    workTimes: [], // ms of game work (steps and drawing) per drawn frame, the newest 600
    progress: [], // every value the loading bar showed, in order
    errors: [],
    screenKeptOn: false,
    wakeLocked: false,
    storage: "ok", // "ok", or why this browser keeps no progress
    card: null, // the card over the game: "tab", "closed", "turn" or null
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
    if (lastFrameAt !== null) watchPace(now - lastFrameAt, frame);
    lastFrameAt = now;
    if (cumulo.firstFrameMs === null) {
      cumulo.firstFrameMs = now;
      loading.classList.add("done");
      setTimeout(function () {
        if (!loading.classList.contains("failed")) loading.style.display = "none";
      }, 300);
      readyResolve();
      if (touched) Module._cumulo_sound_allowed(); // a touch while it loaded
      // What waited for the game's texts.
      if (pendingNotice) showNotice();
      updateCards();
    }
  };

  // ---- the render scale: a device that cannot keep up draws fewer pixels ----
  // Below 25 frames a second (the median of the last second or so), the
  // canvas loses a quarter of its pixels per side, down to one per CSS pixel:
  // fewer pixels to fill before the game's clock has to fall behind.
  var renderCap = Infinity,
    paces = [];
  cumulo.renderRatio = function () {
    return Math.min(window.devicePixelRatio || 1, renderCap);
  };
  function watchPace(dt, frame) {
    // The start's first frames rasterise what they show: not a measure.
    if (frame < 90 || document.visibilityState !== "visible" || cumulo.card) {
      paces.length = 0;
      return;
    }
    paces.push(dt);
    if (paces.length < 45) return;
    var sorted = paces.slice().sort(function (a, b) {
      return a - b;
    });
    paces.length = 0;
    var ratio = cumulo.renderRatio();
    if (sorted[sorted.length >> 1] <= 40 || ratio <= 1) return;
    renderCap = Math.max(1, ratio * 0.75);
    console.info("cumulo: drawing at " + renderCap.toFixed(2) + " pixels per CSS pixel to keep up");
    window.dispatchEvent(new Event("resize")); // SDL sizes the canvas again
  }

  // ---- cards over the game ---------------------------------------------------
  // At most one shows: another tab has the game, then the leave screen, then
  // the phone held sideways. A card covers a live run, which pauses.
  var cardEl = document.getElementById("card");
  var cardText = document.getElementById("card-text");
  var cardButton = document.getElementById("card-button");
  var cards = {}; // kind -> {text, button, action}
  var covered = false;
  function setCard(kind, c) {
    if (c) cards[kind] = c;
    else delete cards[kind];
    updateCards();
  }
  function updateCards() {
    var kind = ["tab", "closed", "turn"].filter(function (k) {
      return cards[k];
    })[0];
    cumulo.card = kind || null;
    if (!kind) {
      cardEl.hidden = true;
    } else {
      var c = cards[kind];
      cardText.textContent = text(c.text);
      cardButton.hidden = !c.button;
      if (c.button) cardButton.textContent = text(c.button);
      cardButton.onclick = c.action || null;
      cardEl.hidden = false;
    }
    var cover = !!kind;
    if (started && cover !== covered) {
      covered = cover;
      Module._cumulo_cover(cover ? 1 : 0);
    }
  }

  // A phone held sideways leaves the game a thin column with tiny controls:
  // it asks to be turned upright instead. A tablet on its side is tall
  // enough to play.
  var sideways = window.matchMedia("(orientation: landscape) and (max-height: 540px)");
  function onTurn() {
    setCard("turn", sideways.matches ? { text: "girarTelefono" } : null);
  }
  if (sideways.addEventListener) sideways.addEventListener("change", onTurn);
  else if (sideways.addListener) sideways.addListener(onTurn);
  onTurn();

  // ---- progress that cannot be kept ------------------------------------------
  var noticeEl = document.getElementById("notice");
  var pendingNotice = false,
    noticeShown = false;
  function showNotice() {
    pendingNotice = false;
    if (noticeShown) return;
    noticeShown = true;
    noticeEl.textContent = text("sinAlmacen");
    noticeEl.hidden = false;
    var hide = function () {
      noticeEl.hidden = true;
    };
    noticeEl.onclick = hide;
    setTimeout(hide, 15000);
  }
  // pre.js calls this (before the game starts, or at a failed write).
  function storageLost(why) {
    if (cumulo.storage === "ok") cumulo.storage = why;
    if (cumulo.firstFrameMs === null) pendingNotice = true;
    else showNotice();
  }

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

  // ---- a page hidden, frozen or closed: what was earned is saved -----------
  var gone = false;
  function pageGoing() {
    if (started) Module._cumulo_page_hidden();
  }
  document.addEventListener("visibilitychange", function () {
    requestWake();
    if (document.visibilityState === "hidden") pageGoing();
    // After SDL's own listener has queued the event: a hidden tab pauses the run now.
    setTimeout(function () {
      if (started) Module._cumulo_pump();
    }, 0);
  });
  window.addEventListener("pagehide", function () {
    gone = true;
    pageGoing();
  });
  document.addEventListener("freeze", pageGoing);
  window.addEventListener("pageshow", function (e) {
    if (!e.persisted) return;
    // Back from the browser's page cache (after Exit, say): the game again.
    gone = false;
    leaving = false;
    backArmed = false;
    setCard("closed", null);
  });

  // ---- sound: browsers start it only after a touch -------------------------
  var touched = false; // a touch or key came (sound may start)
  function unlockSound() {
    touched = true;
    if (started) Module._cumulo_sound_allowed();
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
  var backArmed = false,
    leaving = false;
  // Entries before the game's own: a page the player came from.
  var cameFrom = history.length > 1;
  function armBack() {
    if (backArmed || leaving) return;
    backArmed = true;
    history.pushState({ cumulo: "game" }, "");
  }
  window.addEventListener("popstate", function () {
    if (!backArmed || leaving) return;
    history.pushState({ cumulo: "game" }, "");
    if (started) Module._cumulo_back();
  });

  // ---- Exit ----------------------------------------------------------------
  // A page cannot quit: it goes back to where the player came from, closes a
  // window a script opened for it, or says the tab can be closed.
  cumulo.leave = function () {
    if (leaving) return;
    leaving = true;
    pageGoing();
    try {
      window.close(); // only a window a script opened closes; others ignore it
    } catch (e) {}
    if (cameFrom) history.go(backArmed ? -2 : -1);
    setTimeout(function () {
      if (gone || !leaving) return;
      setCard("closed", {
        text: "cerrarPestana",
        button: "volverJuego",
        action: function () {
          leaving = false;
          setCard("closed", null);
        },
      });
    }, 800);
  };

  // No page gestures on the game: pinch, double-tap zoom, long-press menus.
  document.addEventListener(
    "touchmove",
    function (e) {
      if (e.target === canvas) e.preventDefault();
    },
    { passive: false }
  );
  ["gesturestart", "dblclick", "contextmenu", "selectstart"].forEach(function (t) {
    document.addEventListener(t, function (e) {
      if (e.target === canvas) e.preventDefault();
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
  // Every byte waited for counts: the code, the game and its files. The
  // game's code compiles while it downloads.
  var sizes = {};
  var loaded = {};
  var lastPct = -1;
  function showProgress() {
    var total = 0,
      got = 0;
    Object.keys(sizes).forEach(function (k) {
      total += sizes[k];
      got += Math.min(loaded[k] || 0, sizes[k]);
    });
    var pct = total > 0 ? Math.floor((got * 100) / total) : 0;
    if (pct === lastPct) return;
    lastPct = pct;
    cumulo.progress.push(pct);
    fill.style.width = pct + "%";
    bar.setAttribute("aria-valuenow", String(pct));
    statusText.textContent = pct < 100 ? T.loading + pct + "%" : T.starting;
  }
  // The body of `res` as a stream that counts what passes through.
  function counted(name, res) {
    if (!res.ok) throw new Error(name + ": " + res.status + " " + res.statusText);
    if (!res.body || !res.body.getReader || typeof ReadableStream === "undefined") return null;
    var reader = res.body.getReader();
    var n = 0;
    return new ReadableStream({
      pull: function (ctl) {
        return reader.read().then(function (r) {
          if (r.done) {
            loaded[name] = sizes[name] || n;
            showProgress();
            ctl.close();
            return;
          }
          n += r.value.length;
          loaded[name] = n;
          showProgress();
          ctl.enqueue(r.value);
        });
      },
      cancel: function (why) {
        return reader.cancel(why);
      },
    });
  }
  function done(name, n) {
    loaded[name] = sizes[name] || n;
    showProgress();
  }
  function download(name) {
    return fetch(name).then(function (res) {
      var s = counted(name, res);
      var body = s ? new Response(s).arrayBuffer() : res.arrayBuffer();
      return body.then(function (b) {
        done(name, b.byteLength);
        return b;
      });
    });
  }
  // The game's code: compiled as it arrives where the browser can.
  function downloadCode(name) {
    return fetch(name).then(function (res) {
      var s = counted(name, res);
      if (s && WebAssembly.compileStreaming) {
        var streamed = new Response(s, { headers: { "Content-Type": "application/wasm" } });
        return WebAssembly.compileStreaming(streamed).then(function (m) {
          done(name, 0);
          return m;
        });
      }
      return (s ? new Response(s).arrayBuffer() : res.arrayBuffer()).then(function (b) {
        done(name, b.byteLength);
        return WebAssembly.compile(b);
      });
    });
  }

  function start(wasmModule, data, code) {
    window.Module = {
      canvas: canvas,
      // The module compiled while it downloaded; the runtime only instantiates it.
      instantiateWasm: function (imports, receive) {
        WebAssembly.instantiate(wasmModule, imports).then(
          function (instance) {
            receive(instance, wasmModule);
          },
          function (e) {
            fail(T.stopped + e);
          }
        );
        return {};
      },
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
      cumuloStorageLost: storageLost,
      cumuloPixelRatio: cumulo.renderRatio,
      // The page sets its own options (pre.js reads them from the address).
      noExitRuntime: true,
    };
    var url = URL.createObjectURL(new Blob([code], { type: "text/javascript" }));
    var s = document.createElement("script");
    s.src = url;
    s.onload = function () {
      URL.revokeObjectURL(url);
    };
    s.onerror = function () {
      fail(T.noCode);
    };
    document.body.appendChild(s);
  }

  function load() {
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
        return Promise.all([downloadCode("cumulo.wasm"), download("cumulo.data"), download("cumulo.js")]);
      })
      .then(
        function (r) {
          start(r[0], r[1], r[2]);
        },
        function (e) {
          fail(T.noFiles.replace("%s", e.message));
        }
      );
  }

  // ---- one tab at a time -----------------------------------------------------
  // Two tabs would each save their own stale records over the other's. The
  // tab that holds the lock plays; another one offers to take over, and the
  // one taken over from stops saving and says so.
  var LOCK = "cumulo-game";
  var TAKE_OVER = "cumulo-take-over";
  function takeOver() {
    try {
      sessionStorage.setItem(TAKE_OVER, "1");
    } catch (e) {}
    location.reload(); // the records are read again from the store
  }
  function takenAway() {
    if (window.Module && Module.cumuloKeepOut) Module.cumuloKeepOut();
    setCard("tab", { text: "otraPestana", button: "jugarAqui", action: takeOver });
  }
  function playWhenAlone(go) {
    if (!navigator.locks || !navigator.locks.request) return go();
    var steal = false;
    try {
      steal = sessionStorage.getItem(TAKE_OVER) === "1";
      sessionStorage.removeItem(TAKE_OVER);
    } catch (e) {}
    navigator.locks
      .request(LOCK, steal ? { steal: true } : { ifAvailable: true }, function (lock) {
        if (!lock) {
          setCard("tab", { text: "otraPestana", button: "jugarAqui", action: takeOver });
          return;
        }
        go();
        return new Promise(function () {}); // held while this page lives
      })
      .catch(function (e) {
        if (e && e.name === "AbortError") takenAway(); // another tab took over
      });
  }

  if (typeof WebAssembly !== "object") {
    fail(T.noWasm);
    return;
  }
  playWhenAlone(load);
})();
