// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// Renders an SVG resource at a logical size, sharp at the given device pixel ratio.
QPixmap SvgPixmap(const QString &resource, QSize size, qreal devicePixelRatio);

// A window icon drawn once from an SVG resource at the sizes window managers
// ask for, with no SVG icon engine to load and ask again for every window.
QIcon SvgWindowIcon(const QString &resource);
