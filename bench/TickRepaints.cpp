// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// Watches what the clock ticks repaint in the real window with a game going,
// with a picture box flashing up on every tick, the worst case of the game's
// one in fifteen. Prints "ticks N", "window AREA", "largest AREA" (the most
// any one tick painted, in pixels of the window) and "outside AREA" (what any
// tick painted beyond the clock, the status bar's clock and the picture boxes).

#include "StartedGame.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int Ticks = 8;

// Every other draw is 0, which flashes a picture box up; the draws between
// pick the boxes in turn.
class FlashingRandom : public RandomSource {
public:
    float NextRandom() override
    {
        m_flash = !m_flash;
        if (m_flash)
            return 0.0f;
        m_box = (m_box + 1) % 9;
        return (m_box + 0.5f) / 9;
    }

private:
    bool m_flash = false;
    int m_box = 0;
};

int Area(const QRegion &region)
{
    int area = 0;
    for (const QRect &rect : region)
        area += rect.width() * rect.height();
    return area;
}

// Collects the regions painted in one window, in the window's coordinates.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget *window) : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    QRegion Take() { return std::exchange(m_painted, {}); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->window() == m_window) {
                const QRegion region = static_cast<QPaintEvent *>(event)->region();
                m_painted += region.translated(widget->mapTo(m_window, QPoint(0, 0)));
            }
        }
        return false;
    }

private:
    QWidget *m_window;
    QRegion m_painted;
};

QRegion Place(QWidget *widget, QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FlashingRandom random;
    StartedGame game(random);
    QWidget *window = &game.window;

    QRegion allowed = Place(window->findChild<QLabel *>("tempo"), window);
    for (QLabel *box : window->findChildren<QLabel *>()) {
        if (box->objectName().startsWith(QLatin1String("picIcon")))
            allowed += Place(box, window);
    }
    // The status bar's clock, which changes once a minute.
    const QRegularExpression clockText(QStringLiteral("^\\d\\d:\\d\\d$"));
    for (QLabel *label : window->findChild<QStatusBar *>()->findChildren<QLabel *>()) {
        if (clockText.match(label->text()).hasMatch())
            allowed += Place(label, window);
    }

    PaintRecorder recorder(window);
    auto *tick = window->findChild<QTimer *>("Timer1");
    int ticks = -1;
    int largest = 0;
    int outside = 0;
    QObject::connect(tick, &QTimer::timeout, [&] {
        // What was painted since the last tick belongs to that tick.
        const QRegion painted = recorder.Take();
        if (++ticks > 0) {
            largest = std::max(largest, Area(painted));
            outside = std::max(outside, Area(painted - allowed));
        }
        if (ticks == Ticks)
            QCoreApplication::quit();
    });
    app.exec();
    printf("ticks %d\nwindow %d\nlargest %d\noutside %d\n", ticks,
           window->width() * window->height(), largest, outside);
    return 0;
}
