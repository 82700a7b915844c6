// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// What a POSIX system does once SyncFolder has flushed a folder's names.

#pragma once

// Has the system keep the folder just flushed, where a flush alone does not keep
// it: a browser's files live in memory until the page stores them.
void KeepFlushedFolder();
