// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecordLock.h"

#include "SystemErrorText.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>

namespace {

// A save holds the lock for milliseconds; even a slow disk is done long before.
constexpr std::chrono::milliseconds StaleLockTime = std::chrono::seconds(30);

constexpr unsigned long PollInterval = 10;

} // namespace

RecordLock::RecordLock(const QString &systemDir, std::chrono::milliseconds wait)
    : m_fileName(systemDir + QStringLiteral("record.lock")), m_lock(m_fileName)
{
    m_lock.setStaleLockTime(StaleLockTime);
    // QLockFile's own wait doubles its pauses up to seconds; short, even ones
    // let a game in soon after another's save.
    QDeadlineTimer deadline(wait);
    m_locked = m_lock.tryLock();
    while (!m_locked && m_lock.error() == QLockFile::LockFailedError && !deadline.hasExpired()) {
        QThread::msleep(PollInterval);
        m_locked = m_lock.tryLock();
    }
}

QString RecordLock::ErrorString() const
{
    switch (m_lock.error()) {
    case QLockFile::LockFailedError:
        return QStringLiteral("Il record è in uso da un'altra partita");
    case QLockFile::PermissionError:
        return SystemErrorText(EACCES);
    default:
        return QStringLiteral("Impossibile creare il file di blocco");
    }
}
