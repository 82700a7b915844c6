#include "PlaceMidScreen.h"

#include "AfterFirstPaint.h"

#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// A window manager gives all the program's windows much the same frame.
QMargins lastFrame;

QMargins FrameOf(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void Place(QWidget &window, QMargins frame)
{
    const QRect area = window.screen()->availableGeometry();
    const QSize outer = window.size().grownBy(frame);
    const QPoint frameCorner(area.x() + (area.width() - outer.width()) / 2,
                             area.y() + (area.height() - outer.height()) / 2);
    window.setGeometry(QRect(frameCorner + QPoint(frame.left(), frame.top()), window.size()));
}

} // namespace

void PlaceMidScreen(QWidget &window)
{
    const QMargins known = FrameOf(window);
    const QMargins assumed = known.isNull() ? lastFrame : known;
    Place(window, assumed);
    if (!known.isNull())
        return;
    new AfterFirstPaint(&window, [&window, assumed] {
        const QMargins frame = FrameOf(window);
        // Without a window manager nothing frames the window, and it stands right.
        if (frame.isNull())
            return;
        lastFrame = frame;
        if (frame != assumed)
            Place(window, frame);
    });
}
