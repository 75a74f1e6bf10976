#!/usr/bin/python3
"""The browser build in Debian's Firefox ESR, headless, through WebDriver BiDi.

usage: firefox_test.py PAGE_DIR [--out DIR]

Serves PAGE_DIR on 127.0.0.1, opens it in a fresh Firefox profile at a
phone's size and pixel ratio, and plays it with real pointer input: the
instructions are confirmed with a touch at the control's place (`where`),
play starts a run, a drag moves the character to the left column, and the
records survive a reload. A proxy that leads nowhere keeps Firefox's own
traffic off the network; nothing but 127.0.0.1 is reached.
"""
import argparse
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import websocket

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from browser_test import Failure, Server, check, wait_for  # noqa: E402

WIDTH, HEIGHT, RATIO = 412, 915, 2.625

PREFS = {
    # A phone's screen: its pixel ratio, and touch events as a phone has them.
    "layout.css.devPixelsPerPx": str(RATIO),
    "dom.w3c_touch_events.enabled": 1,
    # No first-run pages, updates, telemetry or background services.
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "extensions.update.enabled": False,
    "media.autoplay.default": 0,
    # Everything but the page's own server goes to a proxy that is not there.
    "network.proxy.type": 1,
    "network.proxy.http": "127.0.0.1",
    "network.proxy.http_port": 9,
    "network.proxy.ssl": "127.0.0.1",
    "network.proxy.ssl_port": 9,
    "network.proxy.no_proxies_on": "127.0.0.1",
    "network.proxy.allow_hijacking_localhost": False,
}


class Firefox:
    def __init__(self):
        binary = shutil.which("firefox-esr") or shutil.which("firefox")
        if not binary:
            raise Failure("no firefox-esr on PATH (Debian package: firefox-esr)")
        self.profile = tempfile.mkdtemp(prefix="cumulo-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for k, v in PREFS.items():
                f.write(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n")
        self.proc = subprocess.Popen(
            [binary, "--headless", "--no-remote", "--profile", self.profile, "--remote-debugging-port", "0",
             f"--width={WIDTH}", f"--height={HEIGHT}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
            env=dict(os.environ, MOZ_HEADLESS="1", LANG="en_US.UTF-8"))
        found = {}
        self.log = []

        def read():
            for line in self.proc.stderr:
                self.log.append(line.rstrip())
                m = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
                if m:
                    found["url"] = m.group(1)

        threading.Thread(target=read, daemon=True).start()
        url = wait_for(lambda: found.get("url"), "Firefox's WebDriver BiDi address", 60)
        self.ws = websocket.create_connection(url.rstrip("/") + "/session", timeout=30, suppress_origin=True)
        self.next_id = 0
        self.send("session.new", capabilities={})
        self.context = self.send("browsingContext.getTree")["contexts"][0]["context"]
        self.send("browsingContext.setViewport", context=self.context,
                  viewport={"width": WIDTH, "height": HEIGHT})

    def send(self, method, timeout=60.0, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.ws.settimeout(max(0.1, end - time.monotonic()))
            msg = json.loads(self.ws.recv())
            if msg.get("id") == mine:
                if msg.get("type") == "error":
                    raise Failure(f"{method}: {msg.get('error')}: {msg.get('message')}")
                return msg.get("result", {})
        raise Failure(f"no answer to {method} within {timeout:.0f} s")

    def eval(self, expr):
        r = self.send("script.evaluate", expression=expr, target={"context": self.context}, awaitPromise=True,
                      resultOwnership="none")
        if r.get("type") == "exception":
            raise Failure(f"page error in {expr[:60]!r}: {r['exceptionDetails'].get('text')}")
        return unwrap(r["result"])

    def command(self, line):
        out = self.eval(f"window.cumulo.command({json.dumps(line)})")
        check(out is not None and not out.startswith("error:"), f"console command {line!r}: {out!r}")
        return out

    def state(self):
        return json.loads(self.command("state"))

    def wait_started(self, timeout=90):
        def ready():
            try:
                failed = self.eval("document.getElementById('loading') && "
                                   "document.getElementById('loading').classList.contains('failed') ? "
                                   "document.getElementById('status').textContent : null")
                if failed:
                    raise Failure(f"the page reports: {failed}")
                return self.eval("window.cumulo && window.cumulo.firstFrameMs !== null && window.cumulo.frames >= 2 "
                                 "? window.cumulo.firstFrameMs : null")
            except Failure as e:
                if "reports" in str(e):
                    raise
                return None
        return wait_for(ready, "the game's first frames in Firefox", timeout, 0.2)

    def pointer(self, steps):
        actions = []
        for kind, x, y in steps:
            if kind == "move":
                actions.append({"type": "pointerMove", "x": int(x), "y": int(y), "duration": 50})
            elif kind == "down":
                actions += [{"type": "pointerMove", "x": int(x), "y": int(y)}, {"type": "pointerDown", "button": 0}]
            elif kind == "up":
                actions.append({"type": "pointerUp", "button": 0})
            actions.append({"type": "pause", "duration": 60})
        self.send("input.performActions", context=self.context, actions=[
            {"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}, "actions": actions}])

    def tap(self, name):
        where = json.loads(self.command(f"where {name}"))
        check(where["active"], f"control {name} is not shown")
        self.pointer([("down", where["x"], where["y"]), ("up", 0, 0)])

    def screenshot(self, path):
        data = self.send("browsingContext.captureScreenshot", context=self.context)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.send("session.end", timeout=5)
        except Exception:
            pass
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
        shutil.rmtree(self.profile, ignore_errors=True)


def unwrap(v):
    """A BiDi remote value as a Python value."""
    t = v.get("type")
    if t in ("undefined", "null"):
        return None
    if t in ("string", "boolean"):
        return v["value"]
    if t == "number":
        return v["value"] if isinstance(v["value"], (int, float)) else None
    if t == "array":
        return [unwrap(x) for x in v.get("value", [])]
    if t == "object":
        return {k: unwrap(x) for k, x in v.get("value", [])}
    return v.get("value")


def run(args):
    out = args.out or tempfile.mkdtemp(prefix="cumulo-firefox-test-")
    os.makedirs(out, exist_ok=True)
    server = Server(args.page)
    ff = None
    try:
        ff = Firefox()
        ff.send("browsingContext.navigate", context=ff.context, url=server.url + "?lang=en", wait="complete")
        first = ff.wait_started()
        webgl = ff.eval("!!document.createElement('canvas').getContext('webgl')")
        print(f"Firefox: first drawn frame {first:.0f} ms after navigation (WebGL: {webgl}, pixel ratio "
              f"{ff.eval('devicePixelRatio')})")
        check("BotonConfirmarIntro" in ff.state()["active"], "a first visit shows no instructions")
        ff.tap("BotonConfirmarIntro")
        wait_for(lambda: "BotonJugar" in ff.state()["active"], "a touch to confirm the instructions", 10)
        ff.screenshot(os.path.join(out, "firefox-menu.png"))
        ff.command("set datos.coin 700")
        ff.command("save datos")
        ff.tap("BotonJugar")
        wait_for(lambda: ff.state()["run"]["jugando"] and ff.state()["player"]["active"], "the run to start", 10)
        sx, sy = WIDTH / 2, HEIGHT * 0.6
        ff.pointer([("down", sx, sy)] + [("move", sx - WIDTH / 5 * i / 4, sy) for i in range(1, 5)] +
                   [("up", 0, 0)])
        wait_for(lambda: abs(ff.state()["player"]["x"] + 1.9) < 1e-4, "a drag to move the character left", 5)
        print("Firefox: touches confirm, play and steer (player.x = -1.9)")
        ff.screenshot(os.path.join(out, "firefox-run.png"))
        wait_for(lambda: ff.eval("Module.cumuloSaves") > 0, "the records to reach the store", 10)
        ff.send("browsingContext.reload", context=ff.context, wait="complete")
        ff.wait_started()
        coins = ff.state()["datos"]["coin"]
        check(coins == 700, f"after a reload Firefox's records give {coins} coins, not 700")
        print("Firefox: records kept over a reload")
    except Failure as e:
        if ff:
            print("firefox log:\n  " + "\n  ".join(ff.log[-15:]), file=sys.stderr)
        raise e
    finally:
        if ff:
            ff.close()
        server.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("page")
    ap.add_argument("--out")
    args = ap.parse_args()
    start = time.monotonic()
    try:
        run(args)
    except Failure as e:
        print(f"firefox test FAILED: {e}", file=sys.stderr)
        return 1
    print(f"firefox test passed in {time.monotonic() - start:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
