// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowIcon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

QIcon WindowIcon()
{
    QIcon icon;
    // The sizes that the build drew (assets/CMakeLists.txt).
    for (const int side : {WINDOW_ICON_SIZES}) {
        // Bare pixels, drawn at build time: nothing to decode on the way to the first window.
        const QResource pixels(QStringLiteral(":/window-icon/penguin-%1.rgba").arg(side));
        if (pixels.size() != qint64(side) * side * 4)
            continue;
        const QImage image(pixels.data(), side, side, QImage::Format_RGBA8888_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
