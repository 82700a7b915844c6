// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FirstPaintWatcher.h"

#include "window/AfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// Filters the events of the whole application, which must exist first, and gives each shown window
// of the kind an AfterFirstPaint holding the action.
FirstPaintWatcher::FirstPaintWatcher(const QMetaObject &kind, Action action)
    : m_kind(kind), m_action(std::move(action))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstPaintWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Subclasses match too: with QDialog as the kind, a QInputDialog is caught.
    if (event->type() == QEvent::Show && watched->isWidgetType()
        && watched->metaObject()->inherits(&m_kind)) {
        auto *window = static_cast<QWidget *>(watched);
        if (window->isWindow())
            new AfterFirstPaint(window, [this, window] { m_action(window); });
    }
    // False lets the event go on to its receiver.
    return false;
}
