// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// Renders an SVG resource at a logical size, sharp at the given device pixel ratio.
QPixmap SvgPixmap(const QString &resource, QSize size, qreal devicePixelRatio);
