// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlaceMidScreen.h"

#include "start/DisplayServer.h"

#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// A window manager gives all the program's windows much the same frame.
QMargins lastFrame;

QMargins FrameOf(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle ? WindowFrame(*handle) : QMargins();
}

QRect MidScreen(const QWidget &window, QMargins frame)
{
    const QRect area = window.screen()->availableGeometry();
    const QSize outer = window.size().grownBy(frame);
    const QPoint frameCorner(area.x() + (area.width() - outer.width()) / 2,
                             area.y() + (area.height() - outer.height()) / 2);
    return QRect(frameCorner + QPoint(frame.left(), frame.top()), window.size());
}

// Watches a window while its window manager frames and places it, and puts it
// back in the middle once its frame is known or if the manager placed it
// elsewhere. A manager may map a window where it pleases and tell the program
// only afterwards, so the watch lasts a moment after the window first shows.
class Settling : public QObject {
public:
    Settling(QWidget &window, QMargins assumed)
        : QObject(&window), m_window(window), m_assumed(assumed)
    {
        m_ending.setSingleShot(true);
        connect(&m_ending, &QTimer::timeout, this, &QObject::deleteLater);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Paint) {
            // The watch ends a moment after the window is first on screen.
            if (event->type() == QEvent::Paint && !m_ending.isActive())
                m_ending.start(WatchMs);
            // Queued: the frame and the place the window system reports come in with
            // the events around this one.
            QMetaObject::invokeMethod(
                this, [this] { Settle(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static constexpr int WatchMs = 1000;

    void Settle()
    {
        QMargins frame = FrameOf(m_window);
        if (frame.isNull())
            frame = m_assumed;
        else
            lastFrame = frame;
        const QRect target = MidScreen(m_window, frame);
        if (m_window.geometry() != target)
            m_window.setGeometry(target);
    }

    QWidget &m_window;
    QMargins m_assumed;
    QTimer m_ending;
};

} // namespace

void PlaceMidScreen(QWidget &window)
{
    const QMargins known = FrameOf(window);
    const QMargins assumed = known.isNull() ? lastFrame : known;
    window.setGeometry(MidScreen(window, assumed));
    if (known.isNull())
        new Settling(window, assumed);
}
