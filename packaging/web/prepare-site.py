#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
"""Readies a folder of the site for web browsers once its files are in place.

Usage: packaging/web/prepare-site.py [--keep FOLDER] [--jobs N] SITE_FOLDER

- Tells the page how large the program is, for its progress bar, which a
  compressed download cannot tell.
- Names in the service worker (sw.js) every file of the site with the hash of its
  content, and the site's version, a hash of them all: a browser installs the new
  worker, and with it the new files, whenever any of them changes.
- Puts beside each file worth it a copy compressed with brotli (.br, best quality)
  and one with gzip (.gz, by zopfli where it is installed), which a web server
  sends in its place to a browser that accepts them.

Run again after a file of the site has changed, it does the same for what changed
and keeps the copies that still fit.
"""

import argparse
import base64
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

WORKER = "sw.js"
COMPRESSED = (".br", ".gz")
# Worth compressing: code and text. The pictures in PNG are compressed already, and
# the cues' samples shrink by a tenth or a fifth, which is not worth two more files.
COMPRESSIBLE = (".wasm", ".js", ".html", ".svg", ".webmanifest", ".json")
# Smaller files gain less than the extra request headers cost.
SMALLEST = 1024


def replace_in(path, pattern, replacement):
    """Rewrites the file only when it changes, so its compressed copies still fit."""
    with open(path, encoding="utf-8") as file:
        text = file.read()
    new, count = re.subn(pattern, replacement, text, count=1, flags=re.MULTILINE)
    if count != 1:
        raise SystemExit(f"prepare-site.py: {path} has no place for {pattern!r}")
    if new != text:
        with open(path, "w", encoding="utf-8") as file:
            file.write(new)


def site_files(site):
    """The site's own files, those that the service worker keeps."""
    return sorted(name for name in os.listdir(site)
                  if os.path.isfile(os.path.join(site, name))
                  and not name.endswith(COMPRESSED) and name != WORKER)


def integrity(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return "sha256-" + base64.b64encode(digest.digest()).decode()


def stamp(site):
    size = os.path.getsize(os.path.join(site, "smistanumi.wasm"))
    replace_in(os.path.join(site, "index.html"),
               r'(<progress id="progress" data-wasm-bytes=")[0-9]*(")', rf"\g<1>{size}\g<2>")
    files = {name: integrity(os.path.join(site, name)) for name in site_files(site)}
    version = hashlib.sha256("".join(f"{name}\0{hash}\n" for name, hash in files.items())
                             .encode()).hexdigest()[:16]
    line = json.dumps({"version": version, "files": files}, separators=(",", ":"))
    replace_in(os.path.join(site, WORKER), r"^const site = .*;$",
               lambda _: f"const site = {line};")
    return version


def compress_one(path, suffix, copy):
    if suffix == ".br":
        subprocess.run([shutil.which("brotli"), "-q", "11", "-w", "24", "-f", "-n", "-o", copy,
                        "--", path], check=True)
        return
    # zopfli makes the smallest gzip stream; gzip -9 does where it is missing.
    zopfli = shutil.which("zopfli")
    with open(copy, "wb") as out:
        subprocess.run([zopfli, "-c", path] if zopfli else ["gzip", "-9", "-n", "-c", path],
                       check=True, stdout=out)


def compress(site, keep=None, jobs=2):
    """Compresses the files worth it, whose copies are missing or older. With keep,
    a folder where copies made before are kept by the hash of what they hold, a
    file compressed before is not compressed again (best quality takes minutes)."""
    if not shutil.which("brotli"):
        raise SystemExit("prepare-site.py: brotli is not installed")
    wanted = []
    worth_compressing = []
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if not os.path.isfile(path) or name.endswith(COMPRESSED):
            continue
        worth = name.endswith(COMPRESSIBLE) and os.path.getsize(path) >= SMALLEST
        for suffix in COMPRESSED:
            copy = path + suffix
            if not worth:
                if os.path.exists(copy):
                    os.remove(copy)
                continue
            worth_compressing.append((path, copy))
            if not os.path.exists(copy) or os.path.getmtime(copy) < os.path.getmtime(path):
                wanted.append((path, copy))

    def kept_name(path, copy):
        hash = integrity(path).removeprefix("sha256-").replace("/", "_")
        return f"{os.path.basename(path)}.{hash}{copy[len(path):]}"

    def make(path, copy):
        suffix = copy[len(path):]
        if not keep:
            compress_one(path, suffix, copy)
            return copy
        kept = os.path.join(keep, kept_name(path, copy))
        if not os.path.exists(kept):
            compress_one(path, suffix, kept + ".part")
            os.replace(kept + ".part", kept)
        shutil.copyfile(kept, copy)
        return copy

    # The largest first, so that the others share the cores with it.
    wanted.sort(key=lambda job: -os.path.getsize(job[0]))
    if keep:
        os.makedirs(keep, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max(1, jobs)) as pool:
        made = list(pool.map(lambda job: make(*job), wanted))
    if keep:
        # Copies of what the site no longer holds go.
        needed = {kept_name(path, copy) for path, copy in worth_compressing}
        for name in set(os.listdir(keep)) - needed:
            os.remove(os.path.join(keep, name))
    return made


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--keep", help="a folder that keeps the compressed copies between builds")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("JOBS", "2")),
                        help="how many files to compress at once (default $JOBS or 2)")
    parser.add_argument("site", help="the site's folder")
    options = parser.parse_args()
    site = options.site
    version = stamp(site)
    for copy in compress(site, options.keep, options.jobs):
        print(f"Compressed: {os.path.basename(copy)}")
    print(f"Site version {version}: {site}")
    for name in ("smistanumi.wasm", "smistanumi.js"):
        sizes = [os.path.getsize(os.path.join(site, name + suffix))
                 for suffix in ("",) + COMPRESSED]
        print(f"{name}: {sizes[0]} bytes, {sizes[1]} with brotli, {sizes[2]} with gzip")
    return 0


if __name__ == "__main__":
    sys.exit(main())
