#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs a folder into a zip that is the same byte for byte whenever its files are.

Usage: packaging/zip-folder.py FOLDER ZIP [NAME]

The zip holds the folder under NAME (its own name by default), its folders and
files in the order of their names, each with the time SOURCE_DATE_EPOCH gives
(the release's commit; the present moment without it), mode 755 or 644 as the
file is executable or not, and no owner, compressed at the highest level:
nothing of the machine, the checkout or the moment of the build goes in.
"""

import os
import sys
import time
import zipfile

UNIX = 3
DIRECTORY_FLAG = 0x10


def entry(name, date_time, mode):
    info = zipfile.ZipInfo(name, date_time)
    info.create_system = UNIX
    info.external_attr = mode << 16
    return info


def pack(folder, archive, top):
    # Zip's dates start in 1980 and carry no time zone: they are read in UTC.
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", time.time()))
    date_time = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as zipped:
        for parent, folders, files in os.walk(folder):
            folders.sort()
            inside = os.path.relpath(parent, folder)
            prefix = top if inside == "." else f"{top}/{inside}"
            folder_entry = entry(prefix + "/", date_time, 0o40755)
            folder_entry.external_attr |= DIRECTORY_FLAG
            zipped.writestr(folder_entry, b"")
            for name in sorted(files):
                path = os.path.join(parent, name)
                mode = 0o100755 if os.access(path, os.X_OK) else 0o100644
                with open(path, "rb") as file:
                    zipped.writestr(entry(f"{prefix}/{name}", date_time, mode), file.read(),
                                    compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.split("\n\n")[1])
    folder, archive = sys.argv[1:3]
    top = sys.argv[3] if len(sys.argv) == 4 else os.path.basename(os.path.abspath(folder))
    partial = archive + ".part"
    pack(folder, partial, top)
    os.replace(partial, archive)


if __name__ == "__main__":
    main()
