// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameDialog.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QWidget>

#include <cmath>

namespace {

// Room on a title bar for an icon and three buttons of up to 32 px, and a margin at each end.
constexpr int TitleBarAllowance = 4 * 32 + 2 * 8;

// Most window managers draw their titles bold; in the common sans faces bold
// text is at most this much wider than regular (DejaVu Sans, the widest, 1.14).
constexpr qreal BoldWidening = 1.15;

// How much larger the title font is than the window's own.
qreal TitleScale(const QFont &windowFont)
{
    // Asked once: where no theme names a title font, each answer is a new fontconfig search.
    static const QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    if (titleFont.pointSizeF() > 0 && windowFont.pointSizeF() > 0)
        return titleFont.pointSizeF() / windowFont.pointSizeF();
    if (titleFont.pixelSize() > 0 && windowFont.pixelSize() > 0)
        return qreal(titleFont.pixelSize()) / windowFont.pixelSize();
    return 1;
}

} // namespace

void FitTitle(QWidget &window)
{
    // Measured in the window's own face, which its texts have loaded already:
    // loading the bold title face too would hold up the first dialog's paint.
    const QFont &font = window.font();
    const qreal titleWidth = QFontMetricsF(font).horizontalAdvance(window.windowTitle())
        * TitleScale(font) * BoldWidening;
    const int width = int(std::ceil(titleWidth)) + TitleBarAllowance;
    if (window.width() >= width)
        return;
    if (window.minimumWidth() == window.maximumWidth())
        window.setFixedWidth(width);
    else
        window.resize(width, window.height());
}
