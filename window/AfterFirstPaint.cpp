// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AfterFirstPaint.h"

#include "FrameShown.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

AfterFirstPaint::AfterFirstPaint(QWidget *widget, std::function<void()> action)
    : QObject(widget), m_action(std::move(action))
{
    widget->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        AfterFrameShown(*static_cast<QWidget *>(watched), [self = QPointer(this)] {
            if (self)
                self->RunAfterThisFrame();
        });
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
