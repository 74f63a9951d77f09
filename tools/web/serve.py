#!/usr/bin/env python3
"""Serves the browser build's folder on the loopback interface and prints the page's address.

    tools/web/serve.py [--port N] [--page NAME] [--isolated] FOLDER

Only 127.0.0.1 is bound: the page is for this machine (or a phone reached through
`adb reverse`), never the network. WebAssembly goes out as application/wasm, which browsers
need to compile it while it downloads; nothing is cached, so a rebuilt page is always the one
loaded. --isolated adds the Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy headers
that make the page cross-origin isolated (what threads in the browser need).
"""

import argparse
import functools
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".wav": "audio/wav",
    ".mp4": "video/mp4",
    ".webm": "video/webm",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    isolated = False

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):
        sys.stderr.write("run-web: %s\n" % (format % args))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", help="the built page's folder")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--page", default="railstrike.html", help="the page to print")
    parser.add_argument("--isolated", action="store_true", help="serve cross-origin isolated")
    args = parser.parse_args()

    if not os.path.isfile(os.path.join(args.folder, args.page)):
        sys.exit("run-web: no %s in %s (build it first: make web)" % (args.page, args.folder))
    handler = functools.partial(Handler, directory=args.folder)
    Handler.isolated = args.isolated
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as error:
        sys.exit("run-web: cannot listen on 127.0.0.1:%d: %s (choose another with PORT=N)"
                 % (args.port, error.strerror))
    with server:
        print("run-web: http://127.0.0.1:%d/%s" % (server.server_address[1], args.page), flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
