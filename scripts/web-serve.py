#!/usr/bin/env python3
"""Serves the web page folder on 127.0.0.1 only: python3 scripts/web-serve.py DIR PORT.

PORT 0 takes a free port; the line "serving http://127.0.0.1:PORT/" tells which.
Files go out gzip-compressed when the browser accepts it (as any real host would
send them), never cached by the browser itself: the page's worker does that.
"""
import functools
import gzip
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest": "application/manifest+json",
         ".data": "application/octet-stream", ".svg": "image/svg+xml", ".json": "application/json"}
COMPRESS = {".wasm", ".js", ".data", ".html", ".json", ".webmanifest", ".svg", ".txt"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    _gz = {}

    def log_message(self, fmt, *args):
        if os.environ.get("CUMULO_WEB_LOG"):
            super().log_message(fmt, *args)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        if ext not in COMPRESS or "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().do_GET()
        st = os.stat(path)
        key = (path, st.st_mtime_ns, st.st_size)
        body = self._gz.get(key)
        if body is None:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), 9)
            self._gz[key] = body
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def main():
    if len(sys.argv) != 3:
        print("usage: web-serve.py DIR PORT", file=sys.stderr)
        return 2
    folder, port = sys.argv[1], int(sys.argv[2])
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"web-serve.py: no index.html in {folder}", file=sys.stderr)
        return 1
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as srv:
        print(f"serving http://127.0.0.1:{srv.server_address[1]}/", flush=True)
        try:
            srv.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
