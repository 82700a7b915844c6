// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// The few file calls the record needs that Qt does not offer: opening without
// ever waiting on a pipe, flushing a file and a folder to the disk, and
// replacing one file by another in one step. Each returns 0 or the system's
// error code (an errno value; a negative number for an error of Windows that
// has no errno).

// Opens the file read-only when, and only when, it is a regular file. A pipe,
// a device or a folder in its place fails at once instead of blocking.
bool OpenRegularFile(QFile &file);

// Creates a new file (never an existing one) holding the bytes, wholly written
// and flushed to the disk.
int WriteNewFile(const QString &path, const QByteArray &bytes);

// Puts the file from in to's place in one step, replacing what was there.
int MoveFileOver(const QString &from, const QString &to);

// Holds the regular file at the path open while it is replaced, so that the
// system frees the old file's blocks afterwards rather than during MoveFileOver:
// two replacements in a row then follow each other within microseconds.
// Holds nothing on Windows, where an open file cannot be replaced.
class HeldFile {
public:
    explicit HeldFile(const QString &path);
    ~HeldFile();
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

private:
    int m_fd = -1;
};

// Flushes the folder's names to the disk, so new and renamed files survive a
// power cut. Does nothing where the system has no such flush.
int SyncFolder(const QString &dir);
