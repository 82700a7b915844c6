// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing a new file whole, the same on every system, over its raw file calls.

#include "FileSystemCalls.h"

#include "FileDescriptorCalls.h"

#include <cerrno>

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
