// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The raw file calls each system supplies for WriteNewFile, which is the same on all.

#pragma once

#include <QString>

// Each returns what its system call does: -1 (or a negative count) with errno set on error.

// Creates a new file for writing, never an existing one; returns its descriptor.
int CreateNewFile(const QString &path);

// Writes at most size bytes; returns how many were written.
qint64 WriteSome(int fd, const char *data, qsizetype size);

int FlushToDisk(int fd);

int CloseFile(int fd);
