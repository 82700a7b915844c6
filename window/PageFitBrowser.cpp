// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's size decides the scale of the windows: Qt's own scale factor for its
// screen, which Qt draws the windows at (their pixels, text and pictures rendered
// for the device's pixels) and which turns the page's pointer and touch positions
// into the windows' own. The windows' layout stays as it is, in its own pixels.

#include "PageFit.h"

#include "FormLayout.h"
#include "PlaceMidScreen.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWindow>
#include <private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// On a large screen or a projector the window grows, but no more than this.
constexpr qreal LargestScale = 2;

// What a browser adds around the main window's client area before it can be measured:
// Qt's frame, a 4 px border with a 22 px title bar, and the menu bar.
constexpr QMargins AssumedFrame(4, 26, 4, 4);
constexpr int AssumedMenuBarHeight = 23;

class PageFit : public QObject {
public:
    explicit PageFit(QMainWindow &mainWindow) : QObject(&mainWindow), m_mainWindow(mainWindow)
    {
        // The page's changes of size come as the screen's.
        connect(QGuiApplication::primaryScreen(), &QScreen::geometryChanged, this, &PageFit::Fit);
        // A window shown tells its frame, and the main window its whole size.
        qApp->installEventFilter(this);
        Fit();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow())
            QMetaObject::invokeMethod(this, &PageFit::Fit, Qt::QueuedConnection);
        return false;
    }

private:
    // The main window with its frame, at the scale of 1.
    QSize OuterSize() const
    {
        // Every window has the same frame, which the page draws at the windows' scale.
        QMargins frame = AssumedFrame;
        for (const QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowHandle())
                frame = window->windowHandle()->frameMargins();
        // Its size is fixed once its controls are made.
        const QSize size = m_mainWindow.minimumSize() == m_mainWindow.maximumSize()
            ? m_mainWindow.minimumSize()
            : ClientAreaSize() + QSize(0, AssumedMenuBarHeight);
        return size.grownBy(frame);
    }

    void Fit()
    {
        if (m_fitting)
            return;
        const QScopedValueRollback fitting(m_fitting, true);
        QScreen *screen = QGuiApplication::primaryScreen();
        const QSize page = screen->handle()->geometry().size();
        const QSize outer = OuterSize();
        if (page.isEmpty() || outer.isEmpty())
            return;
        // In hundredths, down: what the frame's measure rounds does not refit the window.
        const qreal scale
            = std::floor(100
                         * std::min({LargestScale, qreal(page.width()) / outer.width(),
                                     qreal(page.height()) / outer.height()}))
            / 100;
        const bool rescaled = !qFuzzyCompare(scale, QHighDpiScaling::factor(screen));
        if (rescaled)
            Rescale(screen, scale);
        if (rescaled || page != m_page) {
            m_page = page;
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->isVisible())
                    PlaceMidScreen(*window);
        }
    }

    // The windows keep their size and place in their own pixels, which now cover more
    // or fewer of the page's.
    static void Rescale(QScreen *screen, qreal scale)
    {
        std::vector<std::pair<QPointer<QWindow>, QRect>> kept;
        for (QWindow *window : QGuiApplication::topLevelWindows())
            if (window->handle())
                kept.emplace_back(window, window->geometry());
        QHighDpiScaling::setScreenFactor(screen, scale);
        for (const auto &[window, geometry] : kept)
            if (window)
                window->setGeometry(geometry);
    }

    QMainWindow &m_mainWindow;
    QSize m_page;
    bool m_fitting = false;
};

} // namespace

void FitToPage(QMainWindow &mainWindow)
{
    new PageFit(mainWindow);
}
