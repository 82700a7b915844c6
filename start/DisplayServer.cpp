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
            LiftLimit(*widget);
            break;
        case QEvent::Resize:
            LiftLimit(*widget);
            // Without the limit, the compositor's edges could also resize the window:
            // it is given back its own size, as a window that is not maximised may be.
            if (!Maximised(*widget)) {
                const QSize own = widget->size()
                                      .boundedTo(widget->maximumSize())
                                      .expandedTo(widget->minimumSize());
                if (own != widget->size())
                    QMetaObject::invokeMethod(
                        widget, [widget, own] { widget->resize(own); }, Qt::QueuedConnection);
            }
            break;
        case QEvent::WindowStateChange:
            if (Maximised(*widget))
                QMetaObject::invokeMethod(widget, &QWidget::showNormal, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool Maximised(const QWidget &widget)
    {
        return widget.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    }

    // Only the window system's limit is lifted: the widget keeps its own fixed
    // size, which it sets again whenever its layout changes.
    static void LiftLimit(QWidget &widget)
    {
        widget.windowHandle()->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
};

} // namespace

void PreferX11()
{
    // Qt takes an empty QT_QPA_PLATFORM for an unset one, and tries each platform
    // of a list in turn until one connects. Wayland comes after only where the
    // session names a compositor: Qt would otherwise try one at a default name,
    // which over SSH may be the screen of someone else at the machine.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM",
                qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "xcb;wayland");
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

QMargins WindowFrame(const QWindow &window)
{
    const QMargins frame = window.frameMargins();
    // KWin on X11 puts a new window in a frame of 1 x 1 px before it sizes the frame
    // to the window, and Qt then reports margins below zero, which no frame has.
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return QMargins();
    return frame;
}
