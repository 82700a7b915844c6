// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameDialog.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

namespace {

// Room on a title bar for an icon and three buttons of up to 32 px, and a margin at each end.
constexpr int TitleBarAllowance = 4 * 32 + 2 * 8;

} // namespace

void FitTitle(QWidget &window)
{
    // Asked once: where no theme names a title font, each answer is a new fontconfig search.
    static const QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    QFont font = titleFont;
    // Most window managers draw their titles bold, which is the wider.
    font.setBold(true);
    const int width
        = QFontMetrics(font).horizontalAdvance(window.windowTitle()) + TitleBarAllowance;
    if (window.width() >= width)
        return;
    if (window.minimumWidth() == window.maximumWidth())
        window.setFixedWidth(width);
    else
        window.resize(width, window.height());
}
