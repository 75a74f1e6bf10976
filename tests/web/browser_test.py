#!/usr/bin/python3
"""The browser build on a phone-sized touch screen, in headless Chromium.

usage: browser_test.py PAGE_DIR [--native BINARY] [--out DIR]

Serves PAGE_DIR on 127.0.0.1, opens it as a phone (412x915 CSS px, device
pixel ratio 2.625, touch) through the DevTools protocol with real touch
events, and checks: the menu shows; the shop sells with a tap and the back
gesture closes it; play starts a run; a drag left moves the character to the
left column; a double tap fires a power; the records survive a reload; the
run's screenshot is not blank; --lang=es-ES shows Spanish; the page says what
it is (title, description, zoom allowed, a maskable icon); every way storage
fails leaves the game drawing with one notice; a second tab refuses until it
takes over, keeping both tabs' purchases; Exit leaves or says the tab can be
closed; a tab hidden on the death card keeps the run's coins though it dies;
a notch keeps the game below it; six screen shapes draw (a phone on its side
shows the turn-your-phone card over a paused run) in both languages; without
WebGL the game fills the screen and takes touches; under Fast 3G the loading
bar reaches 100 %. With --native it
also checks that a console script gives the same state as the native headless
game, that a run played by touch in the page replays natively to the same
end, and that a native run replays in the page to the same end. Prints the download size, the time to the first frame and frame times.
Every wait is bounded; nothing but 127.0.0.1 is reached.
"""
import argparse
import gzip
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

import websocket

PHONE = {"width": 412, "height": 915, "deviceScaleFactor": 2.625, "mobile": True}
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


def wait_for(fn, what, timeout=20.0, step=0.05):
    end = time.monotonic() + timeout
    last = None
    while time.monotonic() < end:
        last = fn()
        if last:
            return last
        time.sleep(step)
    raise Failure(f"timed out after {timeout:.0f} s waiting for {what} (last: {last!r})")


class Server:
    def __init__(self, folder):
        self.proc = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts", "web-serve.py"), folder, "0"],
                                     stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        m = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        if not m:
            self.close()
            raise Failure(f"the page server did not start: {line!r}")
        self.url = m.group(0)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()


def chromium_binary():
    for b in ("chromium", "chromium-browser", "google-chrome"):
        p = shutil.which(b)
        if p:
            return p
    raise Failure("no chromium on PATH (Debian package: chromium)")


class Browser:
    """One headless Chromium with its own fresh profile, and one page."""

    def __init__(self, lang="en-US", extra_args=()):
        self.profile = tempfile.mkdtemp(prefix="cumulo-chromium-")
        args = [chromium_binary(), "--headless=new", "--remote-debugging-port=0", f"--user-data-dir={self.profile}",
                f"--lang={lang}", f"--accept-lang={lang}", "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
                "--disable-default-apps", "--mute-audio", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                # Only the page's own server answers.
                "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1", "--window-size=412,915", *extra_args]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
        env = dict(os.environ, LANGUAGE=lang.replace("-", "_"), TZ=os.environ.get("TZ", "UTC"))
        self.log = open(os.path.join(self.profile, "chromium.log"), "w")
        self.proc = subprocess.Popen(args + ["about:blank"], stdout=self.log, stderr=subprocess.STDOUT, env=env)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        wait_for(lambda: os.path.exists(port_file) and open(port_file).read().strip(), "Chromium's DevTools port", 30)
        port = int(open(port_file).read().split()[0])
        self.port = port
        pages = wait_for(lambda: [t for t in self._json(port, "list") if t.get("type") == "page"], "a page", 10)
        self._attach(pages[0]["webSocketDebuggerUrl"], PHONE)

    def _attach(self, ws_url, screen, init_script=None):
        self.ws = websocket.create_connection(ws_url, timeout=30, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Network.enable")
        if init_script:
            self.send("Page.addScriptToEvaluateOnNewDocument", source=init_script)
        self.send("Emulation.setDeviceMetricsOverride", **screen)
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def new_tab(self, url, screen=PHONE, init_script=None, direct=False):
        """Another tab of the same browser (the same profile), driven on its own
        connection; the page is opened after the init script is in place, or,
        `direct`, as the tab's first page (a tab with no history before it)."""
        target = self.send("Target.createTarget", url=url if direct else "about:blank")["targetId"]
        info = wait_for(lambda: [t for t in self._json(self.port, "list") if t.get("id") == target],
                        "the new tab", 10)[0]
        tab = object.__new__(Tab)
        tab.target = target
        tab.owner = self
        tab.site = getattr(self, "site", None)
        tab._attach(info["webSocketDebuggerUrl"], screen, init_script)
        if url and not direct:
            tab.events.clear()
            tab.send("Page.navigate", url=url)
        return tab

    @staticmethod
    def _json(port, what):
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/{what}", timeout=5) as r:
                return json.load(r)
        except OSError:
            return []

    def send(self, method, timeout=30.0, **params):
        return self.send_all([(method, params)], timeout)[0]

    def send_all(self, calls, timeout=30.0):
        """Sends every call before reading any answer (no round trip between them)."""
        ids = {}
        for method, params in calls:
            self.next_id += 1
            ids[self.next_id] = method
            self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        results = {}
        end = time.monotonic() + timeout
        while len(results) < len(ids) and time.monotonic() < end:
            self.ws.settimeout(max(0.1, end - time.monotonic()))
            msg = json.loads(self.ws.recv())
            if msg.get("id") in ids:
                if "error" in msg:
                    raise Failure(f"{ids[msg['id']]}: {msg['error'].get('message')}")
                results[msg["id"]] = msg.get("result", {})
            elif "method" in msg:
                self.events.append(msg)
        if len(results) < len(ids):
            missing = [m for i, m in ids.items() if i not in results]
            raise Failure(f"no answer to {', '.join(missing)} within {timeout:.0f} s")
        return [results[i] for i in sorted(ids)]

    def eval(self, expr, await_promise=False, timeout=30.0):
        r = self.send("Runtime.evaluate", timeout=timeout, expression=expr, returnByValue=True,
                      awaitPromise=await_promise)
        if "exceptionDetails" in r:
            d = r["exceptionDetails"]
            raise Failure(f"page error in {expr[:60]!r}: {d.get('exception', {}).get('description', d.get('text'))}")
        return r.get("result", {}).get("value")

    def command(self, line):
        out = self.eval(f"window.cumulo.command({json.dumps(line)})")
        check(out is not None, f"no answer to console command {line!r}")
        check(not out.startswith("error:"), f"console command {line!r} failed: {out.strip()}")
        return out

    def state(self):
        return json.loads(self.command("state"))

    def open(self, url, timeout=30.0):
        self.events.clear()
        self.eval("window.cumuloOldPage = true")  # gone once the new page is there
        start = time.monotonic()
        self.send("Page.navigate", url=url)
        self.wait_started(timeout)
        return time.monotonic() - start

    # What Chromium answers to an evaluation that meets a navigation half way.
    NAVIGATING = ("Inspected target navigated or closed", "Execution context was destroyed",
                  "Cannot find context with specified id")

    def wait_started(self, timeout=30.0):
        def probe():
            v = self.eval("!window.cumuloOldPage && window.cumulo && window.cumulo.firstFrameMs !== null && "
                          "window.cumulo.frames >= 2 ? "
                          "{first: window.cumulo.firstFrameMs, errors: window.cumulo.errors} : null")
            if v is None:
                failed = self.eval("document.getElementById('loading') && "
                                   "document.getElementById('loading').classList.contains('failed') ? "
                                   "document.getElementById('status').textContent : null")
                if failed:
                    raise Failure(f"the page reports: {failed}")
            return v

        def ready():
            try:
                return probe()
            except Failure as e:
                # The reload or navigation is still under way: ask again.
                if any(m in str(e) for m in self.NAVIGATING):
                    return None
                raise

        try:
            return wait_for(ready, "the game's first frames", timeout)
        except Failure as e:
            raise Failure(f"{e}; page console: {self.console_lines()[-12:]}")

    def console_lines(self):
        out = []
        for e in self.events:
            if e.get("method") == "Runtime.consoleAPICalled":
                out.append(" ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"]))
            elif e.get("method") == "Runtime.exceptionThrown":
                d = e["params"]["exceptionDetails"]
                out.append("exception: " + str(d.get("exception", {}).get("description", d.get("text"))))
        return out

    def frames_later(self, n=2, timeout=10.0):
        """Waits until the page has drawn n more frames."""
        start = self.eval("window.cumulo.frames")
        wait_for(lambda: self.eval("window.cumulo.frames") >= start + n, f"{n} more frames", timeout, 0.01)

    @staticmethod
    def _touch_call(kind, x, y):
        pts = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 0, "radiusX": 4, "radiusY": 4, "force": 1}]
        return ("Input.dispatchTouchEvent", {"type": kind, "touchPoints": pts})

    def touch(self, kind, x, y):
        self.send_all([self._touch_call(kind, x, y)])

    def touches(self, kinds, x, y):
        """Touch events at one point, all sent at once."""
        self.send_all([self._touch_call(k, x, y) for k in kinds])

    def tap(self, name):
        where = json.loads(self.command(f"where {name}"))
        check(where["active"], f"control {name} is not shown")
        self.touch("touchStart", where["x"], where["y"])
        self.frames_later(2)
        self.touch("touchEnd", where["x"], where["y"])
        self.frames_later(3)

    def key(self, name, code=27):
        for kind in ("rawKeyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", type=kind, key=name, code=name, windowsVirtualKeyCode=code,
                      nativeVirtualKeyCode=code)
        self.frames_later(2)

    def screenshot(self, path):
        import base64
        data = base64.b64decode(self.send("Page.captureScreenshot", format="png")["data"])
        with open(path, "wb") as f:
            f.write(data)
        return data

    def downloaded_bytes(self):
        return sum(e["params"].get("encodedDataLength", 0) for e in self.events
                   if e.get("method") == "Network.loadingFinished")

    def release_game(self, page, url=None):
        """Takes `page` off the game (to a plain page of the same site) and
        waits until no tab of this browser holds the game."""
        url = url or getattr(self, "site", None)
        if not url:
            return
        page.send("Page.navigate", url=url + "DejaVu-LICENSE.txt", timeout=5)

        def free():
            try:
                return page.eval("navigator.locks.query().then(q => q.held.length === 0 && "
                                 "location.href.includes('LICENSE'))", await_promise=True, timeout=5)
            except Failure as e:
                if any(m in str(e) for m in self.NAVIGATING):
                    return False
                raise
        wait_for(free, "the game to be free of every tab", 10, 0.1)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait(5)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Tab(Browser):
    """A second tab of a Browser: closing it closes only the tab, once its page
    has let go of the game (the next tab must find the game free)."""

    def close(self):
        try:
            self.owner.release_game(self)
        except Exception:
            pass
        try:
            self.ws.close()
        except Exception:
            pass
        try:
            self.owner.send("Target.closeTarget", targetId=self.target)
        except Exception:
            pass


def png_colours(data, region=(0, 0, 1, 1)):
    """Distinct colours of an 8-bit RGB(A) PNG (enough to tell a drawn frame from a blank one),
    sampled in `region` (left, top, right, bottom as fractions of the image)."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "the screenshot is not a PNG")
    pos, idat, w, h, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            check(depth == 8 and ctype in (2, 6), f"unexpected PNG format {depth}/{ctype}")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = w * bpp
    prev = bytearray(stride)
    colours = set()
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if y % 8 == 0 and region[1] * h <= y < region[3] * h:
            for x in range(int(region[0] * w) // 8 * 8, int(region[2] * w), 8):
                colours.add(bytes(line[x * bpp:x * bpp + 3]))
        prev = line
    return len(colours), w, h


def stats(values):
    v = sorted(values)
    if not v:
        return "none"
    p = lambda q: v[min(len(v) - 1, int(q * len(v)))]
    return f"n={len(v)} mean={sum(v) / len(v):.2f} p50={p(0.5):.2f} p95={p(0.95):.2f} max={v[-1]:.2f} ms"


def page_sizes(folder):
    first_play = ["index.html", "loader.js", "bundle.json", "cumulo.js", "cumulo.wasm", "cumulo.data",
                  "manifest.webmanifest", "icons/cumulo.svg"]
    raw = gz = 0
    parts = []
    for f in first_play:
        b = open(os.path.join(folder, f), "rb").read()
        g = len(gzip.compress(b, 9))
        raw += len(b)
        gz += g
        parts.append(f"{f} {len(b) / 1e6:.2f}/{g / 1e6:.2f}")
    return raw, gz, parts


PARITY_SCRIPT = """set datos.hasJugado true
frames 1
tap BotonJugar
wait 1.6
drag left
frames 30
doubletap
frames 60
state"""


# A native run with a focus loss between two frames: its replay applies it
# before the step it was recorded for, in any host.
NATIVE_RUN_SCRIPT = """set datos.hasJugado true
frames 1
tap BotonJugar
wait 3
focus out
wait 1
focus in
tap BotonReanudar
wait-death 60
wait 8
expect run.jugando == false
state"""

RESULT_KEYS = ("frames", "deathFrame", "distance", "coins")


def replays_cross(b, server, native, env):
    """A run played by touch in the live page replays natively to the same end,
    and a native run replays in the page to the same end, by the console and
    in the page's own frame loop."""
    b.open(server.url + "?seed=11&lang=en")
    if "BotonConfirmarIntro" in b.state()["active"]:
        b.tap("BotonConfirmarIntro")
    b.tap("BotonJugar")
    wait_for(lambda: b.state()["run"]["jugando"], "the run to start", 5)
    # A drag to the right column by touch, then the run left to end by itself.
    w, h = PHONE["width"], PHONE["height"]
    sx, sy = w / 2, h * 0.6
    b.touch("touchStart", sx, sy)
    b.frames_later(1)
    for i in range(1, 5):
        b.touch("touchMove", sx + w / 5 * i / 4, sy)
        b.frames_later(1)
    b.touch("touchEnd", sx + w / 5, sy)
    page = wait_for(lambda: (lambda r: r if r["last"] and not r["recording"] and not r["playing"] else None)(
        b.state()["replay"]), "the page's run to end and its replay to be kept", 120, 0.5)["last"]
    check(not page["played"], f"the page's last run was a playback: {page}")
    data = bytes(b.eval("Array.from(FS.readFile('/data/last.replay'))"))
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "page.replay")
        with open(path, "wb") as f:
            f.write(data)
        p = subprocess.run([native, "--headless", "--data-dir", d, "--replay", path], capture_output=True,
                           text=True, timeout=120, env=env)
    check(p.returncode == 0, f"the page's replay went another way natively: {p.stderr.strip()}")
    got = json.loads(p.stdout.strip().splitlines()[-1])["replay"]["last"]
    check(all(got[k] == page[k] for k in RESULT_KEYS), f"the page's run ended {page}, its native replay {got}")
    print(f"page run replayed natively: distance {got['distance']}, {got['frames']} frames, the same end")

    with tempfile.TemporaryDirectory() as d:
        p = subprocess.run([native, "--headless", "--seed", "9", "--data-dir", d, "--script", "-"],
                           input=NATIVE_RUN_SCRIPT + "\n", capture_output=True, text=True, timeout=120, env=env)
        check(p.returncode == 0, f"the native game failed the run script: {p.stderr.strip()}")
        recorded = json.loads(p.stdout.strip().splitlines()[-1])["replay"]["last"]
        data = list(open(os.path.join(d, "last.replay"), "rb").read())
    b.eval(f"FS.writeFile('/tmp/native.replay', new Uint8Array({json.dumps(data)}))")
    b.command("replay /tmp/native.replay")
    played = b.state()["replay"]["last"]
    check(played["played"] and all(played[k] == recorded[k] for k in RESULT_KEYS),
          f"the native run ended {recorded}, its replay in the page {played}")
    print(f"native run replayed in the page: distance {played['distance']}, {played['frames']} frames, the same end")
    # Once more in the page's own frame loop: the card's Watch button, by touch.
    b.tap("BotonRepeticion")
    wait_for(lambda: b.state()["replay"]["playing"], "the watched replay to start", 5)
    watched = wait_for(lambda: (lambda r: r["last"] if not r["playing"] else None)(b.state()["replay"]),
                       "the page to play the replay to its end", 150, 0.5)
    check(watched["played"] and all(watched[k] == recorded[k] for k in RESULT_KEYS),
          f"the native run ended {recorded}, watched in the page's loop {watched}")
    print("native run watched in the page's own loop: the same end")


def english():
    return json.load(open(os.path.join(ROOT, "assets", "Idiomas", "ingles.json"), encoding="utf-8"))


def visible(b, selector):
    """The element's text if it shows on the page (not hidden, with a size), else None."""
    try:
        return _visible(b, selector)
    except Failure as e:
        if any(m in str(e) for m in Browser.NAVIGATING):
            return None
        raise


def _visible(b, selector):
    return b.eval(f"(() => {{ const e = document.querySelector({json.dumps(selector)}); if (!e || e.hidden) return null;"
                  " const r = e.getBoundingClientRect(); const s = getComputedStyle(e);"
                  " return r.width > 0 && r.height > 0 && s.display !== 'none' && s.visibility !== 'hidden' ?"
                  " e.textContent : null; })()")


def tap_element(b, selector):
    """A real touch on the middle of a page element (a card's button)."""
    r = b.eval(f"(() => {{ const r = document.querySelector({json.dumps(selector)}).getBoundingClientRect();"
               " return [r.x + r.width / 2, r.y + r.height / 2, r.width, r.height]; })()")
    b.touches(("touchStart", "touchEnd"), r[0], r[1])
    return r


# Storage that fails in each way a phone's browser fails it: none at all
# (storage switched off), an open() that throws or reports an error (private
# mode, a policy), and writes that never answer (a full quota aborts them).
STORAGE_FAULTS = [
    ("no IndexedDB", "Object.defineProperty(window, 'indexedDB', {get: () => undefined, configurable: true});"),
    ("open() throws", "IDBFactory.prototype.open = function () {"
     " throw new DOMException('The user denied permission.', 'SecurityError'); };"),
    ("open() fails", "IDBFactory.prototype.open = function () { const r = {};"
     " setTimeout(() => { r.error = new DOMException('denied', 'UnknownError');"
     " if (r.onerror) r.onerror.call(r, {preventDefault() {}}); }, 0); return r; };"),
    ("writes never answer", "(() => { const real = IDBDatabase.prototype.transaction;"
     " IDBDatabase.prototype.transaction = function (names, mode) {"
     " if (mode !== 'readwrite') return real.apply(this, arguments);"
     " const req = () => ({}); const store = {put: req, delete: req, get: req, index: () => ({openKeyCursor: req})};"
     " return {objectStore: () => store}; }; })();"),
]


def storage_faults(b, server):
    """In every storage failure the game keeps drawing, saves in memory, and
    says once, in its language, that this browser keeps no progress."""
    notice = english()["sinAlmacen"]
    for name, script in STORAGE_FAULTS:
        tab = b.new_tab(None, init_script=script)
        try:
            tab.send("Page.navigate", url=server.url + "?lang=en")
            tab.wait_started()
            if "BotonConfirmarIntro" in tab.state()["active"]:
                tab.tap("BotonConfirmarIntro")  # a save
            tab.command("set datos.coin 500")
            tab.command("save datos")
            shown = wait_for(lambda: visible(tab, "#notice"), f"{name}: the storage notice", 12, 0.1)
            check(shown == notice, f"{name}: the notice says {shown!r}, not {notice!r}")
            tab.frames_later(10)
            failed = tab.eval("document.getElementById('loading').classList.contains('failed') ? "
                              "document.getElementById('status').textContent : null")
            check(not failed, f"{name}: the page reports {failed!r}")
            check(tab.state()["datos"]["coin"] == 500, f"{name}: the game lost its records in memory")
            aborts = [e for e in tab.eval("window.cumulo.errors") if "abort" in e.lower()]
            check(not aborts, f"{name}: the runtime aborted: {aborts}")
            print(f"storage fault, {name}: the game goes on; notice {shown!r} "
                  f"(storage: {tab.eval('window.cumulo.storage')})")
        finally:
            tab.close()


def two_tabs(b, server):
    """Only one tab plays: the second says the game is open elsewhere and
    takes over on a touch, with the first one's records; the first stops
    saving. Both purchases are there in a fresh tab afterwards."""
    a = b.new_tab(server.url + "?lang=en")
    tabs = [a]
    try:
        a.wait_started()
        if "BotonConfirmarIntro" in a.state()["active"]:
            a.tap("BotonConfirmarIntro")
        a.command("set datos.coin 2000")
        a.command("save datos")
        hearts = a.state()["datos"]["corazon"]
        a.tap("BotonTienda")
        saves = a.eval("Module.cumuloSaves")
        a.tap("ItemCorazon")
        check(a.state()["datos"]["corazon"] == hearts + 1, "tab A could not buy a heart")
        wait_for(lambda: a.eval("Module.cumuloSaves") > saves, "tab A's purchase to reach the store", 5)

        bt = b.new_tab(server.url + "?lang=en")
        tabs.append(bt)
        card = wait_for(lambda: visible(bt, "#card"), "the second tab's card", 20, 0.1)
        check(english()["otraPestana"] in card or "another tab" in card, f"the second tab says {card!r}")
        check(bt.eval("window.cumulo.frames") == 0, "the second tab started a game beside the first")
        print(f"second tab: {card.strip()!r}")
        r = tap_element(bt, "#card-button")
        check(r[2] >= 48 and r[3] >= 48, f"the take-over button is {r[2]:.0f}x{r[3]:.0f} CSS px")
        bt.wait_started()
        s = bt.state()
        check(s["datos"]["corazon"] == hearts + 1, f"the tab that took over has {s['datos']['corazon']} hearts, "
              f"not tab A's {hearts + 1}")
        wait_for(lambda: a.eval("window.cumulo.card") == "tab", "tab A to step aside", 5)
        # Tab B buys a power; tab A, stale, buys one more heart, which must not undo it.
        powers = s["datos"]["poder"]
        if "BotonConfirmarIntro" in s["active"]:
            bt.tap("BotonConfirmarIntro")
        bt.tap("BotonTienda")
        saves = bt.eval("Module.cumuloSaves")
        bt.tap("ItemPoder")
        check(bt.state()["datos"]["poder"] == powers + 1, "tab B could not buy a power")
        wait_for(lambda: bt.eval("Module.cumuloSaves") > saves, "tab B's purchase to reach the store", 5)
        a.command("set datos.corazon 99")
        a.command("save datos")
        time.sleep(0.5)
        bt.close()
        tabs.remove(bt)
        a.close()
        tabs.remove(a)
        c = b.new_tab(server.url + "?lang=en")
        tabs.append(c)
        c.wait_started()
        d = c.state()["datos"]
        check(d["corazon"] == hearts + 1 and d["poder"] == powers + 1,
              f"a fresh tab finds corazon={d['corazon']} poder={d['poder']}, expected {hearts + 1} and {powers + 1}")
        print("two tabs: the second took over with the first's records; both purchases kept")
    finally:
        for t in tabs:
            t.close()


def leaving(b, server):
    """Exit on the quit question leaves the game: back to the page before it,
    or, in a tab that has none, a screen that says the tab can be closed."""
    texts = english()
    for came_from in (True, False):
        tab = b.new_tab(None) if came_from else b.new_tab(server.url + "?lang=en", direct=True)
        try:
            if came_from:
                tab.send("Page.navigate", url=server.url + "DejaVu-LICENSE.txt")  # any page before the game
                time.sleep(0.3)
                tab.send("Page.navigate", url=server.url + "?lang=en")
            tab.wait_started()
            entries = tab.eval("history.length")
            check((entries >= 2) == came_from, f"{entries} history entries with the game's")
            if "BotonConfirmarIntro" in tab.state()["active"]:
                tab.tap("BotonConfirmarIntro")
            tab.key("Escape")
            wait_for(lambda: "PanelSalir" in tab.state()["active"], "the quit question", 5)
            where = json.loads(tab.command("where BotonSalir"))
            tab.touch("touchStart", where["x"], where["y"])
            tab.frames_later(2)
            tab.touch("touchEnd", where["x"], where["y"])
            if came_from:
                def away():
                    try:
                        return "DejaVu-LICENSE" in tab.eval("location.href")
                    except Failure as e:
                        if any(m in str(e) for m in Browser.NAVIGATING):
                            return False
                        raise
                wait_for(away, "Exit to go back to the page before the game", 5)
                print("Exit: back to the page before the game")
            else:
                card = wait_for(lambda: visible(tab, "#card"), "the you-can-close-this-tab screen", 5, 0.1)
                check(texts["cerrarPestana"] in card, f"after Exit the screen says {card!r}")
                tap_element(tab, "#card-button")
                wait_for(lambda: not visible(tab, "#card"), "the way back to the game", 5)
                tab.frames_later(2)
                print(f"Exit in a tab of its own: {card.strip()!r}, and back to the game")
        finally:
            tab.close()


def coins_kept_on_close(b, server):
    """A page hidden on the death card saves the run's coins at once: a tab
    that then dies without a word (a killed browser) keeps them."""
    tab = b.new_tab(server.url + "?lang=en&seed=4")
    try:
        tab.wait_started()
        if "BotonConfirmarIntro" in tab.state()["active"]:
            tab.tap("BotonConfirmarIntro")
        before = tab.state()["datos"]["coin"]
        tab.tap("BotonJugar")
        tab.command("wait-death 90")
        tab.command("wait 2.5")
        s = tab.state()
        check("MenuPerdio" in s["active"], f"no death card after a death; active: {s['active']}")
        tab.command("set run.coins 25")
        saves = tab.eval("Module.cumuloSaves")
        other = b.send("Target.createTarget", url="about:blank")["targetId"]
        wait_for(lambda: tab.eval("document.visibilityState") == "hidden", "the tab to be hidden", 5)
        wait_for(lambda: tab.eval("Module.cumuloSaves") > saves, "the hidden page's save to reach the store", 5)
        b.send("Target.closeTarget", targetId=other)
        try:
            tab.send("Page.crash", timeout=3)
        except Exception:
            pass  # a crashed page answers nothing
        time.sleep(0.5)
    finally:
        tab.close()
    again = b.new_tab(server.url + "?lang=en")
    try:
        again.wait_started()
        coins = again.state()["datos"]["coin"]
        check(coins == before + 25, f"after the tab died on the death card the coins are {coins}, not {before + 25}")
        print(f"death card, tab hidden then killed: the run's 25 coins kept ({before} -> {coins})")
    finally:
        again.close()


def slow_network(server):
    """The bar counts every byte it waits for: under Fast 3G it climbs to 100 %
    and says it is starting, and the game's first frame follows."""
    b = Browser("en-US")
    try:
        # Lighthouse's Fast 3G: 562.5 ms round trips, 1.6 Mbit/s down, 750 kbit/s up (with its 0.9 factor).
        b.send("Network.emulateNetworkConditions", offline=False, latency=562.5,
               downloadThroughput=1.6e6 * 0.9 / 8, uploadThroughput=750e3 * 0.9 / 8)
        b.eval("window.cumuloOldPage = true")
        b.send("Page.navigate", url=server.url + "?lang=en")
        statuses, shown = set(), []

        def started():
            try:
                t = b.eval("(() => { const s = document.getElementById('status'), "
                           "p = document.querySelector('[role=progressbar]');"
                           " return s && p ? [s.textContent, +p.getAttribute('aria-valuenow')] : null; })()")
                if t and not b.eval("!!window.cumuloOldPage"):
                    statuses.add(t[0])
                    if not shown or shown[-1] != t[1]:
                        shown.append(t[1])
                return b.eval("!window.cumuloOldPage && window.cumulo && window.cumulo.firstFrameMs")
            except Failure as e:
                if any(m in str(e) for m in Browser.NAVIGATING):
                    return None
                raise
        wait_for(started, "the first frame under Fast 3G", 120, 0.2)
        # Every value the page showed, where it keeps them; else what the polls saw.
        progress = b.eval("window.cumulo.progress || null") or shown
        first = b.eval("window.cumulo.firstFrameMs")
        check(progress and progress[-1] == 100 and max(progress) == 100,
              f"the loading bar went {progress[:3]}...{progress[-3:]}, not to 100 %")
        check(progress == sorted(progress), f"the loading bar went backwards: {progress}")
        check("Starting\u2026" in statuses, f"the bar never said it was starting: {sorted(statuses)[:6]}")
        label = b.eval("document.querySelector('[role=progressbar]').getAttribute('aria-label')")
        check(label, "the progress bar has no name")
        print(f"Fast 3G: the bar went through {len(progress)} values to 100 %; first frame {first / 1000:.1f} s "
              "after navigation")
    finally:
        b.close()


def page_metadata(b, server):
    """What a search engine, a screen reader and a home screen read."""
    meta = b.eval("document.querySelector('meta[name=viewport]').content")
    check("user-scalable=no" not in meta and "maximum-scale=1" not in meta.replace(" ", ""),
          f"the page blocks zooming: {meta!r}")
    check(len(b.eval("document.title")) > 10, "the page's title says nothing")
    check(len(b.eval("document.querySelector('meta[name=description]').content")) >= 50,
          "the page has no real description")
    manifest = json.loads(b.eval("fetch('manifest.webmanifest').then(r => r.text())", await_promise=True))
    check(manifest.get("id"), "the manifest has no id")
    maskable = [i for i in manifest["icons"] if "maskable" in i.get("purpose", "")]
    check(maskable, "the manifest has no maskable icon")
    ok = b.eval(f"fetch({json.dumps(maskable[0]['src'])}).then(r => r.ok)", await_promise=True)
    check(ok, f"the maskable icon {maskable[0]['src']} is not there")
    print(f"page: zoom allowed, title {b.eval('document.title')!r}, manifest id {manifest['id']!r}, maskable icon")


def no_webgl(server, out):
    """Without WebGL the game draws through SDL's software path: over the
    whole screen at a pixel ratio of 2.625, and a real touch at `where` hits."""
    b = Browser("en-US", ("--disable-webgl", "--disable-3d-apis"))
    try:
        b.open(server.url + "?lang=en")
        check(not b.eval("!!document.createElement('canvas').getContext('webgl')"), "this browser still has WebGL")
        png = b.screenshot(os.path.join(out, "no-webgl.png"))
        corner, pw, ph = png_colours(png, (0.55, 0.55, 1, 1))
        check(corner >= 8, f"without WebGL the bottom right quarter of the screen is blank ({corner} colours)")
        check("BotonConfirmarIntro" in b.state()["active"], "no instructions on a first visit")
        b.tap("BotonConfirmarIntro")
        wait_for(lambda: "BotonJugar" in b.state()["active"], "a touch at where to confirm the instructions", 5)
        b.tap("BotonJugar")
        wait_for(lambda: b.state()["run"]["jugando"], "a touch at where to start a run", 5)
        ft = b.eval("window.cumulo.frameTimes.slice(-120)")
        fps = 1000 * len(ft) / sum(ft) if ft else 0
        print(f"no WebGL: drawn over the whole {pw}x{ph} screen, touches hit; {fps:.1f} frames a second")
    finally:
        b.close()


def safe_area(b, server, out):
    """On a phone with a notch (a 32 px inset at the top, 24 at the bottom)
    the game, its pause control and its counters stay below the notch."""
    tab = b.new_tab(None)
    try:
        tab.send("Emulation.setSafeAreaInsetsOverride", insets={"top": 32, "topMax": 32, "bottom": 24,
                                                                "bottomMax": 24})
        tab.send("Page.navigate", url=server.url + "?lang=en")
        tab.wait_started()
        if "BotonConfirmarIntro" in tab.state()["active"]:
            tab.tap("BotonConfirmarIntro")
        tab.tap("BotonJugar")
        wait_for(lambda: tab.state()["run"]["jugando"] and "ImagePause" in tab.state()["active"], "the run", 5)
        top = tab.eval("document.getElementById('canvas').getBoundingClientRect().top")
        bottom = tab.eval("innerHeight - document.getElementById('canvas').getBoundingClientRect().bottom")
        check(top >= 32 and bottom >= 24, f"the game reaches into the safe area: {top} px from the top, "
              f"{bottom} px from the bottom")
        where = json.loads(tab.command("where ImagePause"))
        check(where["y"] > 32, f"the pause control's centre is at y={where['y']:.0f}, under the notch")
        tab.tap("ImagePause")
        wait_for(lambda: "PanelMenuP" in tab.state()["active"], "a touch on the pause control below the notch", 5)
        tab.screenshot(os.path.join(out, "safe-area.png"))
        print(f"safe area: the game starts {top:.0f} px down, the pause control at y={where['y']:.0f} answers a touch")
    finally:
        tab.close()


# The screens a phone game meets: a 20:9 phone, two small ones, a tablet, and
# a phone and a tablet held sideways.
SHAPES = [
    ("phone-412x915", {"width": 412, "height": 915, "deviceScaleFactor": 2.625, "mobile": True}),
    ("phone-360x640", {"width": 360, "height": 640, "deviceScaleFactor": 3, "mobile": True}),
    ("phone-375x667", {"width": 375, "height": 667, "deviceScaleFactor": 2, "mobile": True}),
    ("tablet-800x1280", {"width": 800, "height": 1280, "deviceScaleFactor": 1, "mobile": True}),
    ("phone-915x412", {"width": 915, "height": 412, "deviceScaleFactor": 2.625, "mobile": True,
                       "screenOrientation": {"type": "landscapePrimary", "angle": 90}}),
    ("tablet-1280x800", {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": True,
                         "screenOrientation": {"type": "landscapePrimary", "angle": 90}}),
]


def shapes(b, server, out, lang="en"):
    """Every shape draws the game; a phone held sideways shows the turn-your-
    phone card over a paused run (a tablet on its side plays), in the game's
    language. Screenshots of each land in OUT/shape-NAME-LANG.png."""
    texts = json.load(open(os.path.join(ROOT, "assets", "Idiomas", "espanol.json" if lang == "es" else "ingles.json"),
                           encoding="utf-8"))
    tab = b.new_tab(server.url + f"?lang={lang}")
    try:
        tab.wait_started()
        if "BotonConfirmarIntro" in tab.state()["active"]:
            tab.tap("BotonConfirmarIntro")
        # The upright shapes on the main menu, then those on their side over a run.
        for name, screen in sorted(SHAPES, key=lambda s: s[1]["width"] > s[1]["height"]):
            if screen["width"] > screen["height"] and not tab.state()["run"]["jugando"]:
                tab.send("Emulation.setDeviceMetricsOverride", **PHONE)
                wait_for(lambda: tab.eval("innerWidth") == PHONE["width"], "the phone's size", 5)
                tab.frames_later(3)
                tab.tap("BotonJugar")
                wait_for(lambda: tab.state()["run"]["jugando"], "the run", 5)
                tab.command("bot on")  # the run goes on while the card is tested
            tab.send("Emulation.setDeviceMetricsOverride", **screen)
            wait_for(lambda: tab.eval("innerWidth") == screen["width"], f"{name}: the new size", 5)
            sideways = screen["width"] > screen["height"] and screen["height"] < 540
            if sideways:
                card = wait_for(lambda: visible(tab, "#card"), f"{name}: the turn-your-phone card", 5, 0.05)
                check(texts["girarTelefono"] in card, f"{name}: the card says {card!r}")
                s = wait_for(lambda: (lambda st: st if st["time"]["scale"] == 0 else None)(tab.state()),
                             f"{name}: the card to pause the run", 5)
                check("PanelMenuP" in s["active"], f"{name}: no pause panel under the card")
            else:
                wait_for(lambda: not visible(tab, "#card"), f"{name}: the game without a card", 5, 0.05)
                tab.frames_later(3)
                # The smallest controls on show, for the record (a finger wants 48 CSS px).
                sizes = []
                for n in tab.state()["active"]:
                    w = tab.eval(f"window.cumulo.command({json.dumps('where ' + n)})")
                    if w and not w.startswith("error"):
                        w = json.loads(w)
                        if w["active"]:
                            sizes.append((min(w["w"], w["h"]), n, w["w"], w["h"]))
                small = ", ".join(f"{n} {w:.0f}x{h:.0f}" for _, n, w, h in sorted(sizes)[:3])
                print(f"  {name}: smallest controls {small} CSS px")
            png = tab.screenshot(os.path.join(out, f"shape-{name}-{lang}.png"))
            colours, pw, ph = png_colours(png)
            check(colours >= 16, f"{name}: the screen looks blank ({colours} colours)")
        print(f"shapes ({lang}): {', '.join(n for n, _ in SHAPES)} drawn; the sideways phone shows "
              f"{texts['girarTelefono']!r} over a paused run")
    finally:
        tab.close()


def slow_device(b, server):
    """A device that cannot keep up (the CPU slowed forty times) draws fewer
    pixels rather than a slow-motion game; touches still land."""
    tab = b.new_tab(server.url + "?lang=en")
    try:
        tab.wait_started()
        if "BotonConfirmarIntro" in tab.state()["active"]:
            tab.tap("BotonConfirmarIntro")
        full = tab.eval("document.getElementById('canvas').width")
        # The page starts measuring its pace after its start's first 90
        # frames: past them before the slow-down, so that the 45 frames it
        # measures come within the wait on a loaded machine too.
        tab.frames_later(max(0, 100 - tab.eval("window.cumulo.frames")), timeout=30.0)
        # Forty times slower: at twelve an idle machine still drew the menu at
        # 40 frames a second, and the check passed only on a loaded one.
        tab.send("Emulation.setCPUThrottlingRate", rate=40)
        try:
            ratio = wait_for(lambda: (lambda r: r if r < PHONE["deviceScaleFactor"] else None)(
                tab.eval("window.cumulo.renderRatio()")), "the page to lower its render scale", 60, 0.5)
        finally:
            tab.send("Emulation.setCPUThrottlingRate", rate=1)
        wait_for(lambda: tab.eval("document.getElementById('canvas').width") < full, "a smaller canvas", 5)
        width = tab.eval("document.getElementById('canvas').width")
        tab.tap("BotonTienda")
        wait_for(lambda: "PanelTienda" in tab.state()["active"], "a touch on the smaller canvas", 5)
        print(f"slow device: drawn at {ratio:.2f} pixels per CSS pixel ({full} -> {width} px wide); touches land")
    finally:
        tab.close()


def run(args):
    out = args.out or tempfile.mkdtemp(prefix="cumulo-web-test-")
    os.makedirs(out, exist_ok=True)
    raw, gz, parts = page_sizes(args.page)
    print(f"page size: {raw / 1e6:.2f} MB, {gz / 1e6:.2f} MB gzip ({'; '.join(parts)})")
    check(gz <= 10e6, f"the first download is {gz / 1e6:.1f} MB compressed, over 10 MB")

    server = Server(args.page)
    browsers = []
    try:
        b = Browser("en-US")
        browsers.append(b)
        took = b.open(server.url)
        first = b.eval("window.cumulo.firstFrameMs")
        print(f"first drawn frame: {first:.0f} ms after navigation (page ready in {took:.2f} s); "
              f"downloaded {b.downloaded_bytes() / 1e6:.2f} MB over the wire")
        check(first <= 3000, f"the first frame came {first:.0f} ms after navigation, over 3 s")

        errs = b.send("Page.getInstallabilityErrors")["installabilityErrors"]
        check(not errs, f"the page does not install to the home screen: {errs}")
        s = b.state()
        check(s["platform"]["language"] == "en", f"language {s['platform']['language']!r}, expected en")
        # A first visit shows the instructions; confirming them (the first touch) shows the main menu.
        check("BotonConfirmarIntro" in s["active"], f"a first visit shows no instructions; active: {s['active']}")
        b.tap("BotonConfirmarIntro")
        s = b.state()
        audio = b.eval("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")
        check(audio == "running", f"after a touch the page's sound is {audio!r}, not running")
        check("PanelInicio" in s["active"] and "BotonJugar" in s["active"],
              f"the main menu does not show; active: {s['active']}")
        b.screenshot(os.path.join(out, "menu.png"))

        # The shop: a purchase by touch, then the phone's back gesture closes it.
        b.command("set datos.coin 1000")
        hearts = s["datos"]["corazon"]
        b.tap("BotonTienda")
        check("PanelTienda" in b.state()["active"], "the shop did not open")
        b.tap("ItemCorazon")
        s = b.state()
        check(s["datos"]["corazon"] == hearts + 1 and s["datos"]["coin"] < 1000,
              f"buying a heart gave corazon={s['datos']['corazon']} coin={s['datos']['coin']}")
        bought = {"coin": s["datos"]["coin"], "corazon": s["datos"]["corazon"]}
        b.eval("history.back()")
        wait_for(lambda: "PanelTienda" not in b.state()["active"], "the back gesture to close the shop", 5)

        # Escape is the back key too: the exit question, and away again.
        b.key("Escape")
        wait_for(lambda: "PanelSalir" in b.state()["active"], "Escape to ask about leaving", 5)
        b.key("Escape")
        wait_for(lambda: "PanelSalir" not in b.state()["active"], "Escape to close the exit question", 5)

        b.tap("BotonJugar")
        wait_for(lambda: b.state()["player"]["active"] and b.state()["run"]["jugando"], "the run to start", 5)
        x0 = b.state()["player"]["x"]
        check(abs(x0) < 1e-4, f"the character starts at x={x0}")

        # A real drag: down in the middle, a fifth of the screen to the left over a few frames, up.
        w, h = PHONE["width"], PHONE["height"]
        sx, sy = w / 2, h * 0.6
        b.touch("touchStart", sx, sy)
        b.frames_later(1)
        for i in range(1, 5):
            b.touch("touchMove", sx - w / 5 * i / 4, sy)
            b.frames_later(1)
        b.touch("touchEnd", sx - w / 5, sy)
        wait_for(lambda: abs(b.state()["player"]["x"] + 1.9) < 1e-4, "the character to reach x = -1.9", 3)
        print("drag left: player.x = -1.9")

        # A double tap fires a banked power.
        s = b.state()
        check(s["run"]["jugando"], "the run ended before the double tap (the bot is off; a hazard?)")
        power = s["datos"]["poder"]
        check(power > 0, "no power banked to fire")
        wait_for(lambda: not b.state()["run"]["poderActivo"], "a power picked up on the way to end", 15, 0.2)
        power = b.state()["datos"]["poder"]
        # Sent at once: the page keeps each touch edge to a frame of its own,
        # and a loaded machine's round trips must not stretch the 0.3 s a
        # double tap has.
        b.touches(("touchStart", "touchEnd", "touchStart", "touchEnd"), sx, sy)
        try:
            wait_for(lambda: b.state()["run"]["poderActivo"], "the double tap to fire a power", 3)
        except Failure as e:
            s = b.state()
            raise Failure(f"{e}; run: jugando={s['run']['jugando']} conVida={s['run']['conVida']} "
                          f"poder={s['datos']['poder']}")
        after = b.state()["datos"]["poder"]
        check(after == power - 1, f"the power's charge was not spent: {power} before, {after} after")
        print("double tap: power fired")

        # A hidden tab pauses the run as a lost focus does; it stays paused when shown again.
        other = b.send("Target.createTarget", url="about:blank")["targetId"]
        wait_for(lambda: b.eval("document.visibilityState") == "hidden", "the game's tab to be hidden", 5)
        s = wait_for(lambda: (lambda st: st if st["time"]["scale"] == 0 else None)(b.state()),
                     "a hidden tab to pause the run", 5)
        check("PanelMenuP" in s["active"], f"no pause panel after the tab was hidden; active: {s['active']}")
        b.send("Target.closeTarget", targetId=other)
        b.send("Page.bringToFront")
        wait_for(lambda: b.eval("document.visibilityState") == "visible", "the game's tab to show again", 5)
        b.frames_later(3)
        check(b.state()["time"]["scale"] == 0, "the run went on by itself when the tab showed again")
        b.tap("BotonReanudar")
        wait_for(lambda: b.state()["time"]["scale"] == 1, "the resume countdown", 6, 0.1)
        print("hidden tab: the run paused, resumed from the pause panel")
        awake = b.eval("[window.cumulo.screenKeptOn, window.cumulo.wakeLocked]")
        check(awake[0] and b.state()["platform"]["screenKeptOn"], "the game did not ask to keep the screen on")
        print(f"keep the screen on: asked; wake lock granted by this browser: {awake[1]}")

        # Frame times on the run screen, the autopilot steering clear of hazards meanwhile.
        b.command("bot on")
        b.eval("window.cumulo.frameTimes.length = 0; window.cumulo.workTimes.length = 0")
        time.sleep(3)
        ft = b.eval("window.cumulo.frameTimes.slice()")
        wt = b.eval("window.cumulo.workTimes.slice()")
        print(f"run screen frame interval: {stats(ft)}")
        print(f"run screen game work per frame: {stats(wt)}")
        fps = 1000 * len(ft) / sum(ft) if ft else 0
        print(f"run screen: {fps:.1f} frames a second")

        b.command("bot off")
        png = b.screenshot(os.path.join(out, "run.png"))
        colours, pw, ph = png_colours(png)
        print(f"run screenshot: {pw}x{ph}, {colours} colours sampled ({os.path.join(out, 'run.png')})")
        check(pw == round(PHONE["width"] * PHONE["deviceScaleFactor"]), f"screenshot width {pw}")
        check(colours >= 16, f"the run screenshot looks blank ({colours} colours)")

        # Records survive a reload: what the shop sold is still there.
        b.eval("window.cumuloOldPage = true")
        b.send("Page.reload")
        b.wait_started()
        s = b.state()
        got = {"coin": s["datos"]["coin"], "corazon": s["datos"]["corazon"]}
        check(got == bought, f"after a reload the records are {got}, expected {bought}")
        print(f"reload: records kept {got}")

        # Offline after the first visit: the page's worker has every file.
        wait_for(lambda: b.eval("navigator.serviceWorker && navigator.serviceWorker.controller ? "
                                "navigator.serviceWorker.controller.state : null") == "activated",
                 "the offline worker to take over the page", 10, 0.1)
        b.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
               uploadThroughput=-1)
        b.eval("window.cumuloOldPage = true")
        b.send("Page.reload")
        b.wait_started()
        check(b.state()["datos"]["coin"] == bought["coin"], "offline, the records are not there")
        b.send("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
               uploadThroughput=-1)
        print("offline: the page starts from its worker's cache")

        # A broken record in the store is refused as a broken file is: the game starts, that record fresh.
        files = b.eval("FS.readdir('/data').filter(f => f !== '.' && f !== '..')")
        check(len(files) >= 1, f"no saved records in the browser's storage: {files}")
        saves = b.eval("Module.cumuloSaves")
        b.eval("FS.readdir('/data').forEach(f => { if (f.startsWith('Datos')) "
               "FS.writeFile('/data/' + f, new Uint8Array([1, 2, 3, 4, 5])); }); Module.cumuloFlush()")
        wait_for(lambda: b.eval("Module.cumuloSaves") > saves, "the broken records to reach the storage", 5)
        b.eval("window.cumuloOldPage = true")
        b.send("Page.reload")
        b.wait_started()
        s = b.state()
        check(s["datos"]["coin"] != bought["coin"] or s["datos"]["corazon"] != bought["corazon"],
              f"a broken record file still gave the old records {s['datos']}")
        print(f"broken store file: the game starts with fresh records (files: {', '.join(files)})")
        page_metadata(b, server)

        # More tabs of this browser from here on; this one steps aside.
        b.site = server.url
        b.release_game(b)
        storage_faults(b, server)
        two_tabs(b, server)
        leaving(b, server)
        coins_kept_on_close(b, server)
        safe_area(b, server, out)
        shapes(b, server, out, "en")
        slow_device(b, server)
        b.close()
        browsers.remove(b)

        # The browser's language picks the texts.
        es = Browser("es-ES")
        browsers.append(es)
        es.open(server.url)
        s = es.state()
        check(s["platform"]["language"] == "es", f"with --lang=es-ES the game's language is {s['platform']['language']!r}")
        texts = " ".join(str(v) for v in s["texts"].values())
        spanish = json.load(open(os.path.join(ROOT, "assets", "Idiomas", "espanol.json"), encoding="utf-8"))
        values = set(str(v) for v in (spanish.values() if isinstance(spanish, dict) else []))
        shown = [t for t in s["texts"].values() if str(t) in values]
        check(shown, f"no Spanish text on screen: {texts[:200]}")
        print(f"--lang=es-ES: Spanish texts shown, e.g. {shown[0]!r}")
        es.screenshot(os.path.join(out, "menu-es.png"))

        # A link opens in a new tab (the game's page stays).
        es.tap("BotonConfirmarIntro")
        before = {t["targetId"] for t in es.send("Target.getTargets")["targetInfos"]}
        where = json.loads(es.command("where BotonContacto"))
        es.touch("touchStart", where["x"], where["y"])
        es.frames_later(2)
        es.touch("touchEnd", where["x"], where["y"])  # the new tab takes the front: no frames to wait for
        new_tabs = wait_for(lambda: [t for t in es.send("Target.getTargets")["targetInfos"]
                                     if t["type"] == "page" and t["targetId"] not in before],
                            "the link's new tab", 5)
        for t in new_tabs:
            es.send("Target.closeTarget", targetId=t["targetId"])
        es.send("Page.bringToFront")
        wait_for(lambda: es.eval("document.visibilityState") == "visible", "the game's tab to show again", 5)
        opened = es.state()["opened"]
        check(len(opened) == 1 and opened[0].startswith("http"), f"the contact link was not opened: {opened}")
        check(new_tabs[0]["url"].rstrip("/") == opened[0].rstrip("/"),
              f"the new tab shows {new_tabs[0]['url']!r}, not {opened[0]!r}")
        print(f"link: {opened[0]} opened in a new tab")

        # The same script gives the same state as the native headless game.
        if args.native:
            es.open(server.url + "?console&seed=5&lang=en&now=2026-03-01T10:00:00")
            answers = [es.command(line) for line in PARITY_SCRIPT.splitlines()]
            web_state = json.loads(answers[-1])
            env = dict(os.environ, TZ=os.environ.get("TZ", "UTC"))
            with tempfile.TemporaryDirectory() as d:
                p = subprocess.run([args.native, "--headless", "--seed", "5", "--lang", "en", "--data-dir", d,
                                    "--now", "2026-03-01T10:00:00", "--script", "-"], input=PARITY_SCRIPT + "\n",
                                   capture_output=True, text=True, timeout=60, env=env)
            check(p.returncode == 0, f"the native game failed the script: {p.stderr.strip()}")
            native_state = json.loads(p.stdout.strip().splitlines()[-1])
            for k in ("log",):
                web_state.pop(k, None)
                native_state.pop(k, None)
            if web_state != native_state:
                diff = [k for k in native_state if native_state.get(k) != web_state.get(k)]
                raise Failure(f"the browser's state differs from the native game's in {diff}: "
                              f"{json.dumps({k: web_state.get(k) for k in diff})[:600]} vs "
                              f"{json.dumps({k: native_state.get(k) for k in diff})[:600]}")
            print("console script: the same state JSON as the native headless game")
            replays_cross(es, server, args.native, env)
        es.site = server.url
        es.release_game(es)
        shapes(es, server, out, "es")
        es.close()
        browsers.remove(es)
        no_webgl(server, out)
        slow_network(server)
    finally:
        for b in browsers:
            b.close()
        server.close()
    print(f"screenshots in {out}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("page")
    ap.add_argument("--native")
    ap.add_argument("--out")
    args = ap.parse_args()
    start = time.monotonic()
    try:
        run(args)
    except Failure as e:
        print(f"browser test FAILED: {e}", file=sys.stderr)
        return 1
    print(f"browser test passed in {time.monotonic() - start:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
