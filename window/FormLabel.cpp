// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormLabel.h"

#include <QFontMetricsF>

#include <algorithm>

void FormLabel::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    setWordWrap(!autoSize);
}

void FormLabel::ShowText(const QString &text)
{
    // A record read from its file ends in a line break, which would add an empty line
    // below the label's one, and which no screen reader should spell out.
    // Trimmed by hand: a pattern engine would stay in memory for this one use.
    QStringView line = text;
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    setText(line.toString());
    setAccessibleName(text.simplified());
    FitToText();
}

void FormLabel::FitToText()
{
    if (m_autoSize)
        resize(sizeHint().width(), height());
    PlaceLines();
}

QSize FormLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QRect ink = metrics.boundingRect(text());
    const int lean
        = std::max({0, -ink.left(), ink.right() + 1 - metrics.horizontalAdvance(text())});
    // A centred text leans out as far on both sides.
    return QLabel::sizeHint() + QSize(2 * lean, 0);
}

// Lines sit at the top of the label where all their letters show there; else in the
// middle, or at the bottom, whichever first shows them whole. A face whose line is
// taller than Arial's, such as Nimbus Sans, sets its baseline lower, and its
// descenders may reach past the room that Arial's fit in. The letters' ink is taken
// as reaching as high on the first line and as low on the last as any letter of the
// text does.
void FormLabel::PlaceLines()
{
    const Qt::Alignment across = alignment() & Qt::AlignHorizontal_Mask;
    const QRectF room = contentsRect();
    const int wrap = wordWrap() ? Qt::TextWordWrap : 0;
    const QFontMetricsF metrics(font(), this);
    const qreal linesHeight = metrics.boundingRect(room, int(across) | wrap, text()).height();
    const QRectF ink = metrics.tightBoundingRect(text());
    const qreal inkTop = metrics.ascent() + ink.top();
    const qreal inkBottom = linesHeight - metrics.descent() + ink.bottom();
    const auto showsWhole
        = [&](qreal offset) { return offset + inkTop >= 0 && offset + inkBottom <= room.height(); };
    Qt::Alignment down = Qt::AlignVCenter;
    if (showsWhole(0))
        down = Qt::AlignTop;
    else if (!showsWhole((room.height() - linesHeight) / 2)
             && showsWhole(room.height() - linesHeight))
        down = Qt::AlignBottom;
    setAlignment(across | down);
}
