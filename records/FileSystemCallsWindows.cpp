// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The record's file calls on Windows.

#include "FileDescriptorCalls.h"
#include "FileSystemCalls.h"
#include "FolderKeeping.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace {

const wchar_t *NativePath(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

// The errno value closest to an error of Windows, so one table says why.
int ErrorFromWindows(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    default:
        return -int(error);
    }
}

} // namespace

int CreateNewFile(const QString &path)
{
    return _wopen(NativePath(path), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

qint64 WriteSome(int fd, const char *data, qsizetype size)
{
    return _write(fd, data, unsigned(std::min<qsizetype>(size, INT_MAX)));
}

int FlushToDisk(int fd)
{
    return _commit(fd);
}

int CloseFile(int fd)
{
    return _close(fd);
}

bool OpenRegularFile(QFile &file)
{
    // Pipes and devices do not live among ordinary files on Windows; a folder
    // is the one thing that can stand in a record file's place.
    return QFileInfo(file.fileName()).isFile() && file.open(QIODevice::ReadOnly);
}

int MoveFileOver(const QString &from, const QString &to)
{
    // Write-through returns only once the new name is on the disk.
    if (MoveFileExW(NativePath(from), NativePath(to),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return ErrorFromWindows(GetLastError());
}

HeldFile::HeldFile(const QString &) { }

HeldFile::~HeldFile() = default;

int SyncFolder(const QString &)
{
    // Windows has no flush for a folder; MoveFileOver writes its rename through.
    return 0;
}

void KeepSavedFolder(const QString &, std::function<void(QStringList failures)> whenKept)
{
    // A record whose renames were written through is on the disk already.
    whenKept({});
}
