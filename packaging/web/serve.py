#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves the site for web browsers from a folder, as a static web server should.

Usage: packaging/web/serve.py [--bind ADDRESS] [--port PORT] SITE_FOLDER

Python's own http.server cannot send the files that the build compressed ahead
(smistanumi.wasm.br beside smistanumi.wasm): this one sends the .br, or else the
.gz, when the browser accepts that encoding, with the original file's type and
"Vary: Accept-Encoding", and smistanumi.wasm as application/wasm. Every answer
says "Cache-Control: no-cache", so that a browser asks again, cheaply, whether a
file has changed, and a new site is never mixed with pieces of the old.
"""

import argparse
import email.utils
import functools
import http.server
import os
import socket
import sys
import threading

# What a browser accepts, in the order preferred: brotli is the smaller.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The content codings that an Accept-Encoding header allows (q above zero)."""
    accepted = set()
    for item in (header or "").split(","):
        name, _, parameters = item.strip().partition(";")
        quality = 1.0
        for parameter in parameters.split(";"):
            key, _, value = parameter.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if name and quality > 0:
            accepted.add(name.strip().lower())
    return accepted


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """A static server that sends a file's compressed copy in its place."""

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".html": "text/html; charset=utf-8",
        ".svg": "image/svg+xml",
        ".webmanifest": "application/manifest+json",
        ".wav": "audio/wav",
        ".png": "image/png",
    }
    quiet = False

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                # As Python's server does: a folder's address ends in a slash.
                return super().send_head()
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()

        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        compressed = [(name, path + suffix) for name, suffix in ENCODINGS
                      if os.path.isfile(path + suffix)]
        encoding, sent = next(((name, file) for name, file in compressed if name in accepted),
                              (None, path))
        try:
            file = open(sent, "rb")
        except OSError:
            self.send_error(http.HTTPStatus.NOT_FOUND, "File not found")
            return None
        try:
            status = os.fstat(file.fileno())
            modified = email.utils.formatdate(status.st_mtime, usegmt=True)
            if self.not_modified_since(status.st_mtime):
                self.send_response(http.HTTPStatus.NOT_MODIFIED)
                self.send_vary(compressed)
                self.send_header("Last-Modified", modified)
                self.end_headers()
                file.close()
                return None
            self.send_response(http.HTTPStatus.OK)
            self.send_header("Content-Type", self.guess_type(path))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.send_vary(compressed)
            self.send_header("Content-Length", str(status.st_size))
            self.send_header("Last-Modified", modified)
            self.end_headers()
            return file
        except Exception:
            file.close()
            raise

    def send_vary(self, compressed):
        # Caches on the way must keep the copies for each encoding apart.
        if compressed:
            self.send_header("Vary", "Accept-Encoding")

    def not_modified_since(self, mtime):
        since = self.headers.get("If-Modified-Since")
        if not since or self.headers.get("If-None-Match"):
            return False
        try:
            when = email.utils.parsedate_to_datetime(since)
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return when is not None and int(mtime) <= when.timestamp()


class SiteServer(http.server.ThreadingHTTPServer):
    """A server whose stop() ends it as a server's end would: with the connections
    that it holds open, which a browser opens ahead and sends requests on later."""

    def __init__(self, *args, **kwargs):
        self.connections = set()
        self.connections_lock = threading.Lock()
        super().__init__(*args, **kwargs)

    def process_request(self, request, client_address):
        with self.connections_lock:
            self.connections.add(request)
        super().process_request(request, client_address)

    def shutdown_request(self, request):
        with self.connections_lock:
            self.connections.discard(request)
        super().shutdown_request(request)

    def stop(self):
        self.shutdown()
        self.server_close()
        with self.connections_lock:
            for connection in self.connections:
                try:
                    connection.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass


def serve(folder, address="127.0.0.1", port=0, quiet=True):
    """Serves the folder in a thread of its own; returns the server, whose
    server_address says the port, and whose stop() ends it."""
    handler = functools.partial(type("Handler", (SiteHandler,), {"quiet": quiet}),
                                directory=os.fspath(folder))
    server = SiteServer((address, port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--bind", default="127.0.0.1", help="address (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8000, help="port (default 8000)")
    parser.add_argument("folder", help="the site's folder")
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.folder, "index.html")):
        print(f"serve.py: {options.folder} holds no index.html", file=sys.stderr)
        return 2
    handler = functools.partial(SiteHandler, directory=options.folder)
    with http.server.ThreadingHTTPServer((options.bind, options.port), handler) as server:
        host, port = server.server_address[:2]
        print(f"Serving {options.folder} at http://{host}:{port}/ (Ctrl+C stops)")
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
