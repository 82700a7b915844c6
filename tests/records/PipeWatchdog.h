// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe in a record file's place, and a watchdog that opens it from the
// other end when the code under test is still waiting in open() after a few
// seconds: a blocking open then fails the test instead of hanging it.
class PipeWatchdog {
public:
    static bool MakePipe(const QString &path)
    {
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }

    explicit PipeWatchdog(QStringList pipes)
        : m_pipes(std::move(pipes)), m_thread([this] { Watch(); })
    {
    }
    ~PipeWatchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // Whether the code under test had to be let out of a pipe.
    bool Fired() const
    {
        const std::lock_guard lock(m_mutex);
        return m_fired;
    }

private:
    void Watch()
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::seconds(5), [this] { return m_done; }))
            return;
        m_fired = true;
        while (!m_done) {
            // Read and write at once: lets out a reader and a writer alike.
            for (const QString &pipe : m_pipes) {
                const int fd = open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK);
                if (fd >= 0)
                    close(fd);
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_done; });
        }
    }

    const QStringList m_pipes;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};
