// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileSystemCalls.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WASM
#include <emscripten.h>

// In a browser the files live in memory; the page keeps the record's folder in
// IndexedDB and copies it there when told (packaging/web/record-folder.js).
EM_JS(void, KeepFolderInBrowser, (), {
    if (Module.smistanumiKeepRecord)
        Module.smistanumiKeepRecord();
});
#endif

#ifdef Q_OS_WIN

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

} // namespace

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

#else

namespace {

int FlushToDisk(int fd)
{
#ifdef Q_OS_DARWIN
    return fsync(fd);
#else
    return fdatasync(fd);
#endif
}

int CreateNewFile(const QString &path)
{
    return open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

qint64 WriteSome(int fd, const char *data, qsizetype size)
{
    return write(fd, data, size_t(size));
}

int CloseFile(int fd)
{
    return close(fd);
}

} // namespace

bool OpenRegularFile(QFile &file)
{
    const QByteArray path = QFile::encodeName(file.fileName());
    // Look first, so a device is never opened at all; then check the file that
    // was really opened, since another one may have taken its place meanwhile.
    struct stat info;
    if (stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        return false;
    }
    return true;
}

int MoveFileOver(const QString &from, const QString &to)
{
    if (rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return errno;
    return 0;
}

HeldFile::HeldFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (lstat(native.constData(), &info) == 0 && S_ISREG(info.st_mode))
        m_fd = open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
}

HeldFile::~HeldFile()
{
    if (m_fd >= 0)
        close(m_fd);
}

int SyncFolder(const QString &dir)
{
    const int fd = open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    // EINVAL: this file system keeps no names to flush, so there is nothing to wait for.
    if (fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    close(fd);
#ifdef Q_OS_WASM
    if (error == 0)
        KeepFolderInBrowser();
#endif
    return error;
}

#endif

int WriteNewFile(const QString &path, const QByteArray &bytes)
{
    const int fd = CreateNewFile(path);
    if (fd < 0)
        return errno;
    int error = 0;
    for (qsizetype done = 0; done < bytes.size() && error == 0;) {
        const qint64 written = WriteSome(fd, bytes.constData() + done, bytes.size() - done);
        if (written > 0)
            done += written;
        else if (written == 0)
            error = ENOSPC;
        else if (errno != EINTR)
            error = errno;
    }
    if (error == 0 && FlushToDisk(fd) != 0)
        error = errno;
    if (CloseFile(fd) != 0 && error == 0)
        error = errno;
    return error;
}
