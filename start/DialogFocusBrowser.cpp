// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The focus of a dialog's chosen widget, kept in a browser.

#include "DialogFocusBrowser.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// A screen reader reads what has the page's focus, and Qt gives it to the mirror of
// the widget with Qt's focus only once that mirror is in the page: a box whose
// button has the focus before the box's elements are in the page leaves the page's
// focus on the box's canvas, which a screen reader does not see, and the box is not
// read. Once the window is shown, its focus is told again.
void TellFocusOnceShown(QWidget *window)
{
    QTimer::singleShot(0, window, [window] {
        QWidget *focused = window->focusWidget();
        if (!focused || !window->isActiveWindow())
            return;
        QAccessibleEvent focus(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    });
}

// In a browser Qt makes a window active while it is being shown, before its
// widgets are: the widget that the window had chosen for the focus (the name
// dialog's field) cannot take it yet, and the focus goes to the next one (its
// OK button), where typed letters are lost. The chosen widget gets it back once
// the window is on screen, as it has it on a desktop, which makes windows active
// only after showing them.
class DialogFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::WindowActivate && type != QEvent::Show)
            return false;
        auto *window = qobject_cast<QWidget *>(watched);
        if (!window || !window->isWindow())
            return false;
        if (type == QEvent::WindowActivate) {
            QWidget *chosen = window->focusWidget();
            m_window = window;
            m_chosen = chosen && !chosen->isVisible() ? chosen : nullptr;
            return false;
        }
        if (window == m_window && m_chosen) {
            if (m_chosen->isVisible() && m_chosen->isEnabled() && window->isActiveWindow())
                m_chosen->setFocus(Qt::ActiveWindowFocusReason);
            m_chosen = nullptr;
        }
        TellFocusOnceShown(window);
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_chosen;
};

} // namespace

void WatchDialogFocus()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new DialogFocus(application));
}
