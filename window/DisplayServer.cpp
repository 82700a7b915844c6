// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DisplayServer.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Watches every top-level widget of the program.
class Unmaximised : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !widget->isWindow() || !widget->windowHandle())
            return false;
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Resize:
            // Only the window system's limit is lifted: the widget keeps its own
            // fixed size, which it sets again whenever its layout changes.
            widget->windowHandle()->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
            break;
        case QEvent::WindowStateChange:
            if (widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
                QMetaObject::invokeMethod(widget, &QWidget::showNormal, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void PreferX11()
{
    // Qt takes an empty QT_QPA_PLATFORM for an unset one, and tries each platform
    // of a list in turn until one connects.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

void KeepWindowsUnmaximised()
{
    if (OnWayland())
        qApp->installEventFilter(new Unmaximised(qApp));
}

HotSpotPixels PlatformHotSpotPixels()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") ? HotSpotPixels::Device
                                                                   : HotSpotPixels::Logical;
}

bool PlatformGrabsPointer()
{
    return !OnWayland();
}
