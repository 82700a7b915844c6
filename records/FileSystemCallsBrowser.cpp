// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// In a browser, the one file call that differs from POSIX: keeping the record's folder.

#include "FolderKeeping.h"

#include <emscripten.h>

// In a browser the files live in memory; the page keeps the record's folder in
// IndexedDB and copies it there when told (packaging/web/record-folder.js).
EM_JS(void, KeepFolderInBrowser, (), {
    if (Module.smistanumiKeepRecord)
        Module.smistanumiKeepRecord();
});

void KeepFlushedFolder()
{
    KeepFolderInBrowser();
}
