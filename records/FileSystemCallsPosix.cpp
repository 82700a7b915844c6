// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The record's file calls on a POSIX system: Linux, and a browser's emulated one.

#include "FileDescriptorCalls.h"
#include "FileSystemCalls.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int CreateNewFile(const QString &path)
{
    return open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

qint64 WriteSome(int fd, const char *data, qsizetype size)
{
    return write(fd, data, size_t(size));
}

int FlushToDisk(int fd)
{
    // macOS declares no fdatasync.
#ifdef Q_OS_DARWIN
    return fsync(fd);
#else
    return fdatasync(fd);
#endif
}

int CloseFile(int fd)
{
    return close(fd);
}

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
    return error;
}
