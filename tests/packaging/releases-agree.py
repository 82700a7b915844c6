#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
"""NEWS, the Debian changelog and the software centre's releases (the metainfo)
name the same releases: the same versions, newest first, with the same dates,
the newest being the project's version; the changelog's days of the week fit
its dates, as dpkg and lintian want.

Usage: releases-agree.py [--faults] NEWS CHANGELOG METAINFO VERSION
With --faults it checks the check: each fault of a table, written into the three
files' texts, must be found, and a change that keeps them agreeing must not.
"""

import email.utils
import re
import sys
import xml.etree.ElementTree as ElementTree

# As the changelog writes them, whatever the locale.
WEEKDAYS = ("Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun")


def news_releases(text):
    return re.findall(r"^(\S+) \((\d{4}-\d{2}-\d{2})\)\n=+$", text, re.MULTILINE)


def changelog_releases(text, problems):
    versions = re.findall(r"^\S+ \(([^)]+)\) ", text, re.MULTILINE)
    trailers = re.findall(r"^ -- .+?  ((\w+), .+)$", text, re.MULTILINE)
    if len(versions) != len(trailers):
        problems.append(f"the changelog has {len(versions)} entries but {len(trailers)} signatures")
    releases = []
    for version, (stamp, weekday) in zip(versions, trailers):
        written = email.utils.parsedate_to_datetime(stamp)
        if weekday != WEEKDAYS[written.weekday()]:
            problems.append(f"the changelog dates {version} {stamp}, which is a "
                            f"{WEEKDAYS[written.weekday()]}, not a {weekday}")
        releases.append((version, written.date().isoformat()))
    return releases


def metainfo_releases(text):
    root = ElementTree.fromstring(text)
    return [(release.get("version"), (release.get("date") or "")[:10])
            for release in root.iterfind("releases/release")]


def problems_with(news, changelog, metainfo, version):
    """What is wrong with the three texts, as sentences; none when they agree."""
    problems = []
    found = {"NEWS": news_releases(news),
             "the changelog": changelog_releases(changelog, problems),
             "the metainfo": metainfo_releases(metainfo)}
    for where, releases in found.items():
        if not releases:
            problems.append(f"{where} names no release")
        dates = [date for _, date in releases]
        if dates != sorted(dates, reverse=True):
            problems.append(f"{where} does not list its releases newest first: {releases}")
    news_list = found["NEWS"]
    for where, releases in found.items():
        if releases != news_list:
            problems.append(f"{where} names the releases {releases}, NEWS {news_list}")
    if news_list and news_list[0][0] != version:
        problems.append(f"the newest release is {news_list[0][0]}, the project's version {version}")
    return problems


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


OLDER_NEWS = "\n0.9.0 (2026-11-01)\n==================\n\n* A trial.\n"
OLDER_CHANGELOG = ("\nsmistanumi (0.9.0) unstable; urgency=medium\n\n  * A trial.\n\n"
                   " -- Gli sviluppatori di Smistanumi <nessun-indirizzo@smistanumi.invalid>"
                   "  Sun, 01 Nov 2026 12:00:00 +0000\n")
OLDER_RELEASE = '<release version="0.9.0" date="2026-11-01"/>'


def first(pattern, replacement):
    return lambda text: re.sub(pattern, replacement, text, count=1, flags=re.MULTILINE)


# Each case: what it does, its edits to the files (by the three names), the
# project's version if not the real one, and a word of the problem it must cause
# (None: the files must still agree).
CASES = [
    ("an older release added to all three, in order",
     {"news": lambda t: t + OLDER_NEWS, "changelog": lambda t: t + OLDER_CHANGELOG,
      "metainfo": lambda t: t.replace("</releases>", OLDER_RELEASE + "</releases>")},
     None, None),
    ("an older release added to all three, first in the metainfo",
     {"news": lambda t: t + OLDER_NEWS, "changelog": lambda t: t + OLDER_CHANGELOG,
      "metainfo": lambda t: t.replace("<releases>", "<releases>" + OLDER_RELEASE)},
     None, "newest first"),
    ("an older release added to NEWS only",
     {"news": lambda t: t + OLDER_NEWS}, None, "the changelog names"),
    ("the newest release another date in NEWS",
     {"news": first(r"\((\d{4}-\d{2})-(\d{2})\)$", r"(\1-31)")}, None, "the metainfo names"),
    ("the newest release another version in the changelog",
     {"changelog": first(r"^(\S+) \(([^)]+)\)", r"\1 (\2.1)")}, None, "the changelog names"),
    ("the newest release another date in the metainfo",
     {"metainfo": first(r'(<release [^>]*date=")\d{4}', r"\g<1>1999")}, None, "the metainfo names"),
    ("the changelog's newest entry signed on the wrong day of the week",
     {"changelog": first(r"^( -- .+?  )(\w+),",
                         lambda m: m[1] + WEEKDAYS[(WEEKDAYS.index(m[2]) + 1) % 7] + ",")},
     None, "not a"),
    ("the changelog's newest entry unsigned",
     {"changelog": first(r"^ -- .*\n", "")}, None, "signatures"),
    ("no release in the metainfo",
     {"metainfo": lambda t: re.sub(r"<release .*?</release>|<release [^>]*/>", "", t,
                                   flags=re.DOTALL)},
     None, "the metainfo names no release"),
    ("the project at a version the files do not name", {}, "9.9.9", "the project's version"),
]


def check_faults(texts, version):
    failures = 0
    for description, edits, project_version, expected in CASES:
        edited = {name: edits.get(name, lambda t: t)(text) for name, text in texts.items()}
        if any(edited[name] == texts[name] for name in edits):
            print(f"FAIL: {description}: an edit changed nothing")
            failures += 1
            continue
        problems = problems_with(edited["news"], edited["changelog"], edited["metainfo"],
                                 project_version or version)
        found = (not problems if expected is None
                 else any(expected in problem for problem in problems))
        print(f"{'ok' if found else 'FAIL'}: {description}: {problems or 'they agree'}")
        failures += not found
    return failures


def main():
    arguments = sys.argv[1:]
    faults = arguments[:1] == ["--faults"]
    if faults:
        arguments = arguments[1:]
    if len(arguments) != 4:
        sys.exit(__doc__.split("\n\n")[1])
    news, changelog, metainfo, version = arguments
    texts = {"news": read(news), "changelog": read(changelog), "metainfo": read(metainfo)}
    if faults:
        sys.exit(1 if check_faults(texts, version) else 0)
    problems = problems_with(texts["news"], texts["changelog"], texts["metainfo"], version)
    for problem in problems:
        print(f"FAIL: {problem}")
    if problems:
        sys.exit(1)
    print(f"The releases agree: {news_releases(texts['news'])}")


if __name__ == "__main__":
    main()
