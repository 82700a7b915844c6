#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the licences folder of the Windows build: the game's licence, and for
every file shipped beside it that the game does not make, its licence texts,
notices and where its source is. Qt's third-party code is found from what the
Qt build actually compiled into the shipped libraries, and Debian's files from
the packages they came from.

Usage: notices.py <program folder> <shipped.tsv> <Qt cache> <version> <source archive>
  shipped.tsv lists, one a line, a file's path below the program folder and
  the file it was copied from."""

import hashlib
import json
import re
import shutil
import subprocess
import sys
from pathlib import Path

here = Path(__file__).resolve().parent
source_dir = here.parent.parent

# What Debian's packages ship here is, and under which licence, as their
# copyright files say; texts from /usr/share/common-licenses that they refer to.
debian_sources = {
    "gcc-mingw-w64": ("GCC's run-time libraries (libgcc, libstdc++), from GCC 12",
                      "GPL-3.0-or-later WITH GCC-exception-3.1", ["GPL-3"]),
    "mingw-w64": ("MinGW-w64's POSIX threads library (winpthreads)",
                  "MIT (expat), with parts under BSD-3-Clause and in the public domain", []),
    "qt6-translations": ("Qt's Italian translations",
                         "GPL-3.0-only WITH Qt-GPL-exception-1.0", ["GPL-3"]),
}


class Folder:
    """The licences folder; a text met twice is written once."""

    def __init__(self, path):
        self.path = path
        self.written = {}

    def text(self, name, text):
        text = text.replace("\r\n", "\n")
        key = hashlib.sha256(text.encode()).hexdigest()
        if key not in self.written:
            target = self.path / name
            target.parent.mkdir(parents=True, exist_ok=True)
            # Notepad before Windows 10 (1809) shows a file without carriage returns as one line.
            target.write_bytes(text.replace("\n", "\r\n").encode())
            self.written[key] = name
        return self.written[key]

    def copy(self, name, source):
        return self.text(name, Path(source).read_text(encoding="utf-8", errors="replace"))

    def exact(self, name, source):
        """A file copied byte for byte, as a patch must be to apply."""
        (self.path / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source, self.path / name)
        return name


def sha256(path):
    return hashlib.sha256(Path(path).read_bytes()).hexdigest()


def run(*command, cwd=None):
    return subprocess.run(command, cwd=cwd, check=True, capture_output=True, text=True).stdout


def compiled_files(build, outputs):
    """Every file that the given outputs of a Ninja build were made from, the
    headers that their objects included as well."""
    inputs = set(run("ninja", "-t", "inputs", *outputs, cwd=build).split())
    objects = [i for i in inputs if i.endswith(".obj")]
    deps = run("ninja", "-t", "deps", *objects, cwd=build) if objects else ""
    files = inputs | {line.strip() for line in deps.splitlines() if line.startswith(" ")}
    files = {(build / f).resolve() for f in files if f}
    # With the folders that hold them, which some entries name.
    return files.union(*(f.parents for f in files))


def attributions(tree, compiled):
    """The qt_attribution.json entries of a Qt source tree whose files were compiled."""
    found = []
    for attribution in sorted(tree.rglob("qt_attribution.json")):
        if {"tests", "examples"} & set(attribution.relative_to(tree).parts):
            continue
        # Qt writes these with raw line breaks inside strings, and repeats keys
        # to keep old values as comments: the last one counts.
        entries = json.loads(attribution.read_text(), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            base = attribution.parent
            if "Files" in entry:
                paths = [base / name for name in entry["Files"].split()]
            else:
                paths = [base / entry.get("Path", ".")]
            # Some entries misname their files (Qt SVG's XSVG names
            # qtsvghandler.cpp): then the entry's folder counts.
            paths = [p for p in paths if p.exists()] or [base]
            if any(p.resolve() in compiled for p in paths):
                entry["licence files"] = [base / f for f in
                                          entry.get("LicenseFiles", [entry.get("LicenseFile")]) if f]
                found.append(entry)
    return found


def debian_package(path):
    package = run("dpkg", "-S", str(path)).split(":")[0]
    version, source, source_version = run(
        "dpkg-query", "-W", "-f", "${Version}\t${source:Package}\t${source:Version}", package).split("\t")
    return package, version, source, source_version


def gcc_exception(copyright_text):
    """The GCC Runtime Library Exception, which GCC's Debian copyright file quotes whole."""
    match = re.search(r"^GCC RUNTIME LIBRARY EXCEPTION$.*?^requirements of the license of GCC\.$",
                      copyright_text, re.S | re.M)
    if not match:
        sys.exit("notices.py: no GCC Runtime Library Exception in GCC's copyright file")
    return match.group(0) + "\n"


def main():
    app, shipped, cache, version, source_archive = sys.argv[1:]
    app, cache = Path(app), Path(cache)
    folder = Folder(app / "licenses")
    prefix = next(cache.glob("qt-*-mingw64")).resolve()
    qtbase = next(cache.glob("src/qt6-base-*/"))
    qtsvg = next(cache.glob("src/qtsvg-everywhere-src-*/"))
    qt_builds = {"qtbase": (cache / "build-qtbase", qtbase), "qtsvg": (cache / "build-qtsvg", qtsvg)}

    # Each shipped file by where it came from: a Qt module built here, or a Debian package.
    qt_files = {module: [] for module in qt_builds}
    ninja_files = {module: (build / "build.ninja").read_text() for module, (build, _) in qt_builds.items()}
    debian = {}
    shipped = dict(line.split("\t") for line in Path(shipped).read_text().splitlines())
    for name, origin in shipped.items():
        if prefix in Path(origin).resolve().parents:
            output = str(Path(origin).resolve().relative_to(prefix))
            module = next((m for m, text in ninja_files.items() if f"\nbuild {output}" in text), None)
            if not module:
                sys.exit(f"notices.py: no Qt build made {origin}")
            qt_files[module].append((name, output))
        else:
            debian.setdefault(debian_package(origin), []).append(name)
    own = sorted(str(f.relative_to(app)) for f in app.rglob("*") if f.is_file()
                 and str(f.relative_to(app)) not in shipped and "licenses" not in f.relative_to(app).parts)

    notes = [f"Smistanumi {version} for Windows: licences, notices and sources",
             "=" * 60, "",
             "This folder holds the licence of Smistanumi and those of the libraries that",
             "come with it, with their copyright notices and where their source code is.",
             "The files named here are in this folder.", ""]

    game = folder.copy("GPL-3.0-or-later.txt", source_dir / "LICENSES/GPL-3.0-or-later.txt")
    notes += [f"Smistanumi {version}",
              "  " + ", ".join(own),
              "  Copyright 2026 Gli sviluppatori di Smistanumi",
              "  Free software under the GNU General Public License, version 3 or (at your",
              f"  option) any later version: {game}",
              f"  Source: {source_archive}, published with this program's zip and installer", ""]

    patch = folder.exact("qt/qtbase-without-wintab.patch", here / "qtbase-without-wintab.patch")
    debian_version = re.match(r"\S+ \((\S+)\)", (qtbase / "debian/changelog").read_text()).group(1)
    dsc = next(cache.glob(f"src/qt6-base_{debian_version.split(':')[-1]}.dsc"))
    svg_record = qtsvg.parent / f"{qtsvg.name}.sha256"
    if not svg_record.exists():
        sys.exit(f"notices.py: {svg_record} does not say which archive Qt SVG was built from; "
                 f"write it as sha256sum does, or remove {cache} to build Qt again")
    svg_sum, svg_archive = svg_record.read_text().split()
    qt_version = qtsvg.name.rsplit("-", 1)[1]
    minor = qt_version.rsplit(".", 1)[0]

    def lgpl_terms(tree):
        lgpl = folder.copy("qt/LGPL-3.0-only.txt", tree / "LICENSES/LGPL-3.0-only.txt")
        gpl = folder.copy("qt/GPL-3.0-only.txt", tree / "LICENSES/GPL-3.0-only.txt")
        return [f"  GNU Lesser General Public License, version 3: {lgpl}",
                f"  (it adds its permissions to the GNU GPL, version 3: {gpl}).",
                "  These libraries are separate DLL files: you may replace them with your own",
                f"  build of Qt {qt_version}."]

    notes += [f"Qt Base {qt_version}",
              "  " + ", ".join(name for name, _ in qt_files["qtbase"]),
              "  Copyright (C) The Qt Company Ltd. and other contributors"] + lgpl_terms(qtbase) + [
              f"  Source: Debian's source package qt6-base {debian_version}",
              f"  ({dsc.name}, SHA-256 {sha256(dsc)}):",
              f"    apt-get source qt6-base={debian_version}",
              f"    https://snapshot.debian.org/package/qt6-base/{debian_version.replace('+', '%2B')}/",
              f"  built with our change to it, {patch} (patch -p1).", "",
              f"Qt SVG {qt_version}",
              "  " + ", ".join(name for name, _ in qt_files["qtsvg"]),
              "  Copyright (C) The Qt Company Ltd. and other contributors"] + lgpl_terms(qtsvg) + [
              f"  Source: {svg_archive}, SHA-256 {svg_sum}",
              f"    https://download.qt.io/official_releases/qt/{minor}/{qt_version}/submodules/"
              f"qtsvg-everywhere-src-{qt_version}.tar.xz", ""]

    notes += ["Third-party code built into the Qt libraries above",
              "  (its source is part of Qt's, named above)", ""]
    for module, (build, tree) in qt_builds.items():
        if not qt_files[module]:
            continue
        compiled = compiled_files(build, [output for _, output in qt_files[module]])
        for entry in attributions(tree, compiled):
            files = entry["licence files"]
            texts = [folder.copy(f"qt/third-party/{entry['Id']}" + (f"-{f.stem}" if len(files) > 1 else "") + ".txt", f)
                     for f in files]
            notes += [f"  {entry['Name']}" + (f" {entry['Version']}" if "Version" in entry else "")]
            notes += [f"    {entry['QtUsage']}"] if entry.get("QtUsage") else []
            # The public-domain ones (MD4, MD5, SHA-1) name no identifier nor file.
            licence = entry.get("LicenseId", entry.get("License"))
            notes += [f"    Licence: {licence}" + (f": {', '.join(texts)}" if texts else "")]
            notes += [f"    {line.strip()}" for line in entry.get("Copyright", "").splitlines()]
            notes.append("")

    for (package, package_version, source, source_version), names in sorted(debian.items()):
        what, licence, common = debian_sources[source]
        copyright_text = Path(f"/usr/share/doc/{package}/copyright").read_text()
        texts = [folder.text(f"debian/{package}.copyright.txt", copyright_text)]
        texts += [folder.copy(f"debian/{name}.txt", f"/usr/share/common-licenses/{name}") for name in common]
        if "WITH GCC-exception" in licence:
            texts.append(folder.text("debian/GCC-exception-3.1.txt", gcc_exception(copyright_text)))
        notes += [what, "  " + ", ".join(sorted(names)),
                  f"  Licence: {licence}: {', '.join(texts)}",
                  f"  From Debian 12's package {package} {package_version}; source: Debian's source",
                  f"  package {source} {source_version}:",
                  f"    apt-get source {source}={source_version}",
                  f"    https://snapshot.debian.org/package/{source}/{source_version.replace('+', '%2B')}/", ""]

    folder.text("NOTICES.txt", "\n".join(notes))


main()
