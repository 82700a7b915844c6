// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SvgPixmap.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

void Render(QSvgRenderer &renderer, QPixmap &pixmap, QSize size)
{
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
}

} // namespace

QPixmap SvgPixmap(const QString &resource, QSize size, qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QSvgRenderer renderer(resource);
    Render(renderer, pixmap, size);
    return pixmap;
}

QIcon SvgWindowIcon(const QString &resource)
{
    QSvgRenderer renderer(resource);
    QIcon icon;
    for (const int side : {16, 32, 64, 128}) {
        QPixmap pixmap(side, side);
        Render(renderer, pixmap, QSize(side, side));
        icon.addPixmap(pixmap);
    }
    return icon;
}
