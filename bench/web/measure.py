#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares the game's site with the floor's, the bare name dialog, in headless Chromium.

Usage: bench/web/measure.py GAME_SITE FLOOR_SITE [ROUNDS]

Each site is served from a copy of its own, each file with its .br (brotli at its
best) and .gz (gzip -9) beside it, made here where the site has none, and sent
compressed as the browser asks (Cache-Control: no-cache, so a second visit asks
again and gets 304 Not Modified). In each round, the two in turn, the first going
first in odd rounds: a fresh Chromium profile visits the page (cold), Chromium is
closed and started again on the same profile, which visits it again (warm). Prints
one table, with the figures for the game, for the floor, their ratio, the budget
and whether it is met, and exits with status 1 when a budget is missed.

- Download: the bytes of the files that the page fetched, up to a second after the
  name dialog was painted, as the server holds them compressed with brotli and with
  gzip.
- Start: from the navigation (the page's time origin) to the name dialog painted:
  Qt's window titled "Smistanumi" shown in the page, as tests/web/play_in_browser.py
  waits for it, then two animation frames; the page notes the time itself, looking
  at every frame. The median of the rounds; the ratio is the median of each round's.
  For the cold visit, the moments when the program's code had come, was compiled
  and was instantiated are shown too, for where the time goes.
- Memory, a second after the dialog was painted on the cold visit: the peak resident
  memory (VmHWM) of Chromium's renderer process, the largest of them, which holds
  the page, its JavaScript and the program's memory; the program's WebAssembly
  memory; and the JavaScript heap in use (CDP Performance.getMetrics).
"""

import functools
import http.server
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The test's driver of Chromium, taken as it is.
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
import browsers  # noqa: E402
import play_in_browser as player  # noqa: E402

DEFAULT_ROUNDS = 7
SETTLE_SECONDS = 1
DOWNLOAD_BUDGET = 1.2
START_BUDGET = 1.2

# Run in every document of the page before its own scripts: notes when the name
# dialog is painted and when the program was compiled and instantiated, and keeps
# the program's WebAssembly memory in sight.
WATCH = f"""
(() => {{
  {player.PAGE_HELPERS}
  const look = () => {{
    let shown = false;
    try {{ shown = !!qtWindow('Smistanumi'); }} catch (e) {{ }}
    if (shown)
      requestAnimationFrame(() => requestAnimationFrame(() => {{
        globalThis.benchDialogPainted = performance.now();
      }}));
    else
      requestAnimationFrame(look);
  }};
  requestAnimationFrame(look);
  const compile = WebAssembly.compile;
  WebAssembly.compile = function (...args) {{
    return compile.apply(this, args).then(module => {{
      globalThis.benchCompiled = performance.now();
      return module;
    }});
  }};
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (...args) {{
    return instantiate.apply(this, args).then(result => {{
      globalThis.benchInstantiated = performance.now();
      const instance = result.instance ?? result;
      // Emscripten gives the memory's export a short name of its own.
      globalThis.benchWasmMemory = [...Object.values(instance.exports ?? {{}}),
                                    ...Object.values(args[1]?.env ?? {{}})]
          .find(value => value instanceof WebAssembly.Memory);
      return result;
    }});
  }};
}})();
"""


class Failure(Exception):
    pass


def compress_beside(folder):
    """Gives each file of the folder its .br and .gz, where it has none yet."""
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if name.endswith((".br", ".gz")):
                continue
            if not os.path.exists(path + ".br"):
                subprocess.run(["brotli", "--best", "--keep", "--force", "--output=" + path + ".br",
                                path], check=True)
            if not os.path.exists(path + ".gz"):
                with open(path + ".gz", "wb") as out:
                    subprocess.run(["gzip", "-9", "--no-name", "--stdout", path], stdout=out,
                                   check=True)


class PrecompressedHandler(player.site_server.SiteHandler):
    """Sends a file's .br or .gz, as the site's server does, and notes what it sent. In
    HTTP/1.1, as any web server: Chromium revalidates nothing that came in HTTP/1.0."""

    protocol_version = "HTTP/1.1"
    quiet = True

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return None
        accepted = {part.split(";")[0].strip()
                    for part in self.headers.get("Accept-Encoding", "").split(",")}
        sent, encoding = path, None
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if name in accepted and os.path.isfile(path + suffix):
                sent, encoding = path + suffix, name
                break
        file = open(sent, "rb")
        size = os.fstat(file.fileno()).st_size
        stat = os.stat(path)
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}-{encoding}"'
        relative = os.path.relpath(path, self.directory)
        if self.headers.get("If-None-Match") == tag:
            file.close()
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            self.server.requests.append((relative, encoding, 304, 0))
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
        self.end_headers()
        self.server.requests.append((relative, encoding, 200, size))
        return file


def serve(folder):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(PrecompressedHandler, directory=folder))
    server.requests = []
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def launch(profile):
    # A profile used before keeps the port of its last Chromium.
    stale = os.path.join(profile, "DevToolsActivePort")
    if os.path.exists(stale):
        os.remove(stale)
    browser = browsers.Chromium(profile)
    browser.call("Performance.enable")
    browser.call("Page.addScriptToEvaluateOnNewDocument", source=WATCH)
    return browser


def close(browser):
    """Closes Chromium as a player does, so that its cache is on disk for the next visit."""
    try:
        browser.call("Browser.close")
    except Exception:
        pass
    try:
        browser.process.wait(15)
        browser.socket.close()
    except subprocess.TimeoutExpired:
        browser.close()


def visit(browser, url):
    """Goes to the page; returns the milliseconds to the name dialog painted."""
    browser.call("Page.navigate", url=url)
    deadline = time.monotonic() + player.START_TIMEOUT
    while True:
        try:
            painted = browser.evaluate("globalThis.benchDialogPainted ?? null")
        except player.Failure:
            painted = None  # the page is between two documents
        if painted:
            return painted
        if time.monotonic() > deadline:
            raise Failure(f"{url}: no name dialog painted; errors: {browser.errors}")
        time.sleep(0.05)


def renderers(browser_pid):
    """The process ids of Chromium's renderers, wherever they hang under the browser."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(name))
    found, waiting = [], [browser_pid]
    while waiting:
        pid = waiting.pop()
        for child in children.get(pid, []):
            waiting.append(child)
            try:
                with open(f"/proc/{child}/cmdline", "rb") as cmdline:
                    if b"--type=renderer" in cmdline.read():
                        found.append(child)
            except OSError:
                pass
    return found


def peak_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def memory(browser):
    renderer = max(peak_kb(pid) for pid in renderers(browser.process.pid))
    wasm = browser.evaluate("globalThis.benchWasmMemory?.buffer.byteLength ?? 0") // 1024
    metrics = {m["name"]: m["value"] for m in browser.call("Performance.getMetrics")["metrics"]}
    return renderer, wasm, int(metrics["JSHeapUsedSize"]) // 1024


def steps(browser):
    """When the program's code had come, was compiled and was instantiated, in ms."""
    return tuple(browser.evaluate(
        "[performance.getEntriesByType('resource').find(e => e.name.endsWith('.wasm'))"
        "?.responseEnd ?? 0, globalThis.benchCompiled ?? 0, globalThis.benchInstantiated ?? 0]"))


def sizes(folder, fetched):
    """The bytes of the files fetched, as brotli and as gzip -9 hold them."""
    def size(name, suffix):
        path = os.path.join(folder, name)
        return os.path.getsize(path + suffix if os.path.exists(path + suffix) else path)
    return (sum(size(name, ".br") for name in fetched),
            sum(size(name, ".gz") for name in fetched))


def measure(sites, rounds):
    work = tempfile.mkdtemp(prefix="smistanumi-webbench-")
    servers = {}
    try:
        for who, site in sites.items():
            copy = os.path.join(work, who)
            shutil.copytree(site, copy)
            compress_beside(copy)
            servers[who] = serve(copy)
        urls = {who: f"http://127.0.0.1:{server.server_address[1]}/index.html"
                for who, server in servers.items()}
        figures = {who: {"cold": [], "warm": [], "memory": [], "steps": [], "fetched": None, "encodings": set(),
                         "warm_bytes": []} for who in sites}
        for round_number in range(rounds):
            order = list(sites) if round_number % 2 == 0 else list(reversed(sites))
            for who in order:
                server, mine = servers[who], figures[who]
                profile = tempfile.mkdtemp(prefix="profile-", dir=work)
                browser = launch(profile)
                try:
                    server.requests.clear()
                    mine["cold"].append(visit(browser, urls[who]))
                    time.sleep(SETTLE_SECONDS)
                    mine["memory"].append(memory(browser))
                    mine["steps"].append(steps(browser))
                    fetched = sorted({name for name, _, status, _ in server.requests
                                      if status == 200})
                    mine["fetched"] = mine["fetched"] or fetched
                    mine["encodings"] |= {encoding or "identity"
                                          for _, encoding, _, _ in server.requests}
                finally:
                    close(browser)
                browser = launch(profile)
                try:
                    server.requests.clear()
                    mine["warm"].append(visit(browser, urls[who]))
                    time.sleep(SETTLE_SECONDS)
                    mine["warm_bytes"].append(sum(size for *_, size in server.requests))
                finally:
                    close(browser)
                shutil.rmtree(profile, ignore_errors=True)
            print(f"round {round_number + 1}: cold "
                  + ", ".join(f"{who} {figures[who]['cold'][-1]:.0f} ms" for who in sites)
                  + "; warm "
                  + ", ".join(f"{who} {figures[who]['warm'][-1]:.0f} ms" for who in sites),
                  file=sys.stderr)
        for who in sites:
            figures[who]["bytes"] = sizes(os.path.join(work, who), figures[who]["fetched"])
        return figures
    finally:
        for server in servers.values():
            server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


def paired_ratio(ours, floor):
    ratios = [a / b for a, b in zip(ours, floor) if b]
    return statistics.median(ratios) if ratios else float("nan")


def table(figures):
    ours, floor = figures["ours"], figures["floor"]
    rows, missed = [], False

    def row(figure, a, b, ratio, budget=None):
        nonlocal missed
        met = "-"
        if budget is not None:
            # Judged as shown, as bench/run.sh does.
            met = "yes" if round(ratio, 3) <= budget else "NO"
            missed |= met == "NO"
        rows.append(f"{figure:<46} {a:>13} {b:>13} {ratio:>8.3f} "
                    f"{'<= ' + str(budget) if budget else 'report':>13} {met:>5}")

    for index, kind in ((0, "brotli"), (1, "gzip -9")):
        row(f"Download to the name dialog, {kind}, bytes", ours["bytes"][index],
            floor["bytes"][index], ours["bytes"][index] / floor["bytes"][index], DOWNLOAD_BUDGET)
    for kind in ("cold", "warm"):
        row(f"Navigation to the name dialog painted, {kind}, ms",
            f"{statistics.median(ours[kind]):.0f}", f"{statistics.median(floor[kind]):.0f}",
            paired_ratio(ours[kind], floor[kind]), START_BUDGET)
        if kind != "cold":
            continue
        # Where the time went: each step's moment, from the navigation.
        for index, what in ((0, "  to the program's code come, ms"),
                            (1, "  to the program compiled, ms"),
                            (2, "  to the program instantiated, ms")):
            a = [step[index] for step in ours["steps"]]
            b = [step[index] for step in floor["steps"]]
            row(what, f"{statistics.median(a):.0f}", f"{statistics.median(b):.0f}",
                paired_ratio(a, b))
    for index, what in ((0, "Renderer's peak memory (VmHWM), kB"),
                        (1, "  of which WebAssembly memory, kB"),
                        (2, "  and JavaScript heap in use, kB")):
        a = [m[index] for m in ours["memory"]]
        b = [m[index] for m in floor["memory"]]
        row(what, f"{statistics.median(a):.0f}", f"{statistics.median(b):.0f}",
            paired_ratio(a, b))
    print(f"{'Figure':<46} {'Ours':>13} {'Floor':>13} {'Ratio':>8} {'Budget':>13} {'Met':>5}")
    print("\n".join(rows))
    for who, name in (("ours", "The game"), ("floor", "The floor, Qt's bare dialog,")):
        mine = figures[who]
        print(f"{name} fetched {', '.join(mine['fetched'])}: {mine['bytes'][0]} bytes with"
              f" brotli, {mine['bytes'][1]} with gzip -9; Chromium took them as"
              f" {'/'.join(sorted(mine['encodings']))}; a warm visit had"
              f" {statistics.median(mine['warm_bytes']):.0f} bytes sent again")
    return missed


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    rounds = int(sys.argv[3]) if len(sys.argv) == 4 else DEFAULT_ROUNDS
    try:
        figures = measure({"ours": sys.argv[1], "floor": sys.argv[2]}, rounds)
    except (Failure, player.Failure) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    return 1 if table(figures) else 0


if __name__ == "__main__":
    sys.exit(main())
