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
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
#ifdef Q_OS_WASM
        // A page shows what was painted only at its next animation frame, when Qt
        // delivers a window's update request: the action waits for that.
        if (QWindow *window = static_cast<QWidget *>(watched)->window()->windowHandle()) {
            window->installEventFilter(this);
            window->requestUpdate();
            return false;
        }
#endif
        RunAfterThisFrame();
    } else if (event->type() == QEvent::UpdateRequest) {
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
