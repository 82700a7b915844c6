#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every relative link of the README and the guides leads to a file that exists,
and to a heading of it that exists where the link names one.

Usage: tests/docs/links.py SOURCE_FOLDER

Reads README.md, CONTRIBUTING.md and docs/*.md, links and pictures alike, outside
their code blocks; a heading is named as GitHub names it (lower case, spaces made
hyphens, other punctuation left out, a repeated one numbered). Prints every broken
link, not only the first.
"""

import collections
import glob
import os
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")


def prose(path):
    """The file's lines outside its fenced code blocks."""
    lines, fenced = [], False
    with open(path, encoding="utf-8") as file:
        for line in file:
            if line.lstrip().startswith("```"):
                fenced = not fenced
            elif not fenced:
                lines.append(line.rstrip("\n"))
    return lines


def anchors(path):
    seen = collections.Counter()
    names = set()
    for line in prose(path):
        heading = HEADING.match(line)
        if not heading:
            continue
        text = re.sub(r"[`*_]|\[([^\]]*)\]\([^)]*\)", r"\1", heading[1]).strip().lower()
        slug = re.sub(r"[^\w\- ]", "", text).replace(" ", "-")
        names.add(f"{slug}-{seen[slug]}" if seen[slug] else slug)
        seen[slug] += 1
    return names


def broken_links(source):
    pages = [os.path.join(source, name) for name in ("README.md", "CONTRIBUTING.md")]
    pages += sorted(glob.glob(os.path.join(source, "docs", "*.md")))
    for page in pages:
        for number, line in enumerate(prose(page), 1):
            for target in LINK.findall(line):
                if re.match(r"^[a-z]+:", target):
                    continue
                path, _, anchor = target.partition("#")
                linked = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
                where = f"{os.path.relpath(page, source)}:{number}: {target}"
                if not os.path.exists(linked) or not linked.startswith(source + os.sep):
                    yield f"{where}: no such file"
                elif anchor and (not linked.endswith(".md") or anchor not in anchors(linked)):
                    yield f"{where}: no such heading in {os.path.relpath(linked, source)}"


def main():
    source = os.path.realpath(sys.argv[1])
    broken = list(broken_links(source))
    for link in broken:
        print(f"broken link {link}")
    if broken:
        return 1
    print("every link of the README and the guides leads where it says")
    return 0


if __name__ == "__main__":
    sys.exit(main())
