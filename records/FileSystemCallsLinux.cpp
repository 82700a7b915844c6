// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// On Linux, and any Unix with a disk, a record saved and flushed by SyncFolder is already kept.

#include "FolderKeeping.h"

void KeepSavedFolder(const QString &, std::function<void(QStringList failures)> whenKept)
{
    whenKept({});
}
