// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AfterFirstPaint.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

AfterFirstPaint::AfterFirstPaint(QWidget *widget, std::function<void()> action)
    : QObject(widget), m_action(std::move(action))
{
    widget->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    // The widget's paint only: its window, watched below, has paint events of its own.
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        watched->removeEventFilter(this);
#ifdef Q_OS_WASM
        // A page draws what was painted at its next animation frame, when Qt delivers
        // a window's update request, and has shown it by the frame after that one.
        if (QWindow *window = static_cast<QWidget *>(watched)->window()->windowHandle()) {
            m_framesToShow = 2;
            window->installEventFilter(this);
            window->requestUpdate();
            return false;
        }
#endif
        RunAfterThisFrame();
    } else if (event->type() == QEvent::UpdateRequest) {
        if (--m_framesToShow > 0) {
            static_cast<QWindow *>(watched)->requestUpdate();
            return false;
        }
        watched->removeEventFilter(this);
        RunAfterThisFrame();
    }
    return false;
}

void AfterFirstPaint::RunAfterThisFrame()
{
    // Queued: the widget's children are painted and the frame flushed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_action();
            deleteLater();
        },
        Qt::QueuedConnection);
}
