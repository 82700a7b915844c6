// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FrameShown.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// A page draws what was painted at its next animation frame, when Qt delivers a
// window's update request, and has shown it by the frame after that one.
class FramesToShow : public QObject {
public:
    FramesToShow(QWindow &window, std::function<void()> action)
        : QObject(&window), m_action(std::move(action))
    {
        window.installEventFilter(this);
        window.requestUpdate();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        if (--m_frames > 0) {
            static_cast<QWindow *>(watched)->requestUpdate();
            return false;
        }
        watched->removeEventFilter(this);
        m_action();
        deleteLater();
        return false;
    }

private:
    std::function<void()> m_action;
    int m_frames = 2;
};

} // namespace

void AfterFrameShown(QWidget &widget, std::function<void()> action)
{
    if (QWindow *window = widget.window()->windowHandle())
        new FramesToShow(*window, std::move(action));
    else
        action();
}
