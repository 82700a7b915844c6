// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLockFile>
#include <QString>

#include <chrono>

// Holds the record folder for one game while it reads or saves the record, so
// two games never interleave their files. A lock left by a game that was killed
// is taken over at once; one whose holder cannot be checked (another machine
// sharing the folder) once it is older than any save could take.
class RecordLock {
public:
    RecordLock(const QString &systemDir, std::chrono::milliseconds wait);

    bool IsLocked() const { return m_locked; }
    QString FileName() const { return m_fileName; }
    // Why the lock could not be taken, in Italian.
    QString ErrorString() const;

private:
    QString m_fileName;
    QLockFile m_lock;
    bool m_locked;
};
