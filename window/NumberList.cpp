// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NumberList.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

QCursor DragCursor(const QPixmap &picture, HotSpotPixels pixels)
{
    const QSizeF size = pixels == HotSpotPixels::Device ? QSizeF(picture.size())
                                                        : picture.deviceIndependentSize();
    return QCursor(picture, qRound(size.width() / 2), qRound(size.height() / 2));
}

void NumberList::BeginDrag(const QCursor &image)
{
    EndDrag();
    QApplication::setOverrideCursor(image);
    if (PlatformGrabsPointer())
        viewport()->grabMouse();
    m_dragging = true;
}

void NumberList::EndDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (PlatformGrabsPointer())
        viewport()->releaseMouse();
    QApplication::restoreOverrideCursor();
}

void NumberList::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QListWidget::rowsInserted(parent, start, end);
    // Every entry has the same height. A grid of that height places them where
    // they were, and spares the list asking each entry its size whenever it
    // lays them out again, after every batch and every drop.
    if (!gridSize().isValid())
        setGridSize(QSize(1, sizeHintForRow(start)));
}

void NumberList::mousePressEvent(QMouseEvent *event)
{
    // Only the main button selects; the others reach the game with the selection untouched.
    if (event->button() == Qt::LeftButton)
        QListWidget::mousePressEvent(event);
    emit mousePressed();
}

void NumberList::mouseDoubleClickEvent(QMouseEvent *)
{
    // The press that came with the double click has already reached the game.
}

void NumberList::mouseMoveEvent(QMouseEvent *event)
{
    // A held button would otherwise drag the selection along and scroll the list.
    if (!m_dragging)
        QListWidget::mouseMoveEvent(event);
}

void NumberList::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QListWidget::mouseReleaseEvent(event);
        return;
    }
    // The release belongs to the drag: the list would take it for a click beside
    // its entries and drop the selection the game is about to read.
    QWidget *target = QApplication::widgetAt(event->globalPosition().toPoint());
    EndDrag();
    emit dropped(target);
}

void NumberList::paintEvent(QPaintEvent *event)
{
    QListWidget::paintEvent(event);
    if (!hasFocus())
        return;
    // The list holds the focus from the start, mostly with nothing selected: a
    // dotted frame inside it, in its text colour, shows where the keys go.
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Text), FocusMarkWidth, Qt::DotLine));
    const int inset = FocusMarkWidth / 2;
    painter.drawRect(viewport()->rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}

void NumberList::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    viewport()->update();
}

void NumberList::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

void NumberList::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    // Scrolling moves the painted pixels along, the focus mark with them.
    if (hasFocus())
        viewport()->update();
}
