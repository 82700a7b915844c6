// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormLabel.h"

#include <algorithm>

QSize FormLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QRect ink = metrics.boundingRect(text());
    const int lean
        = std::max({0, -ink.left(), ink.right() + 1 - metrics.horizontalAdvance(text())});
    // A centred text leans out as far on both sides.
    return QLabel::sizeHint() + QSize(2 * lean, 0);
}
