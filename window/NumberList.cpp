// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NumberList.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The widget hit by a drop is a bin's viewport or scroll bar, not the bin itself.
bool IsWithin(const QWidget *target, const QWidget *bin)
{
    return target && bin && (target == bin || bin->isAncestorOf(target));
}

} // namespace

QCursor DragCursor(const QPixmap &picture, HotSpotPixels pixels)
{
    const QSizeF size = pixels == HotSpotPixels::Device ? QSizeF(picture.size())
                                                        : picture.deviceIndependentSize();
    return QCursor(picture, qRound(size.width() / 2), qRound(size.height() / 2));
}

void NumberList::SetBins(QWidget *odd, QWidget *even)
{
    m_oddBin = odd;
    m_evenBin = even;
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

void NumberList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A press soon after a click, or a tap, comes only as a double click: it is a
    // press all the same, and a child often clicks a number, then drags it.
    mousePressEvent(event);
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
    const QWidget *target = QApplication::widgetAt(event->globalPosition().toPoint());
    EndDrag();
    if (IsWithin(target, m_oddBin))
        emit droppedOnOdd();
    else if (IsWithin(target, m_evenBin))
        emit droppedOnEven();
}

void NumberList::keyPressEvent(QKeyEvent *event)
{
    // While a number is held, the keys leave the list alone: the drop judges the number grabbed.
    if (m_dragging)
        return;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key();
    if (plain && key == Qt::Key_T) {
        emit timeLeftAsked();
        return;
    }
    if (!plain || (key != Qt::Key_Left && key != Qt::Key_Right)) {
        QListWidget::keyPressEvent(event);
        return;
    }
    // A key held down sends one number, not the whole list one after another.
    if (event->isAutoRepeat() || count() == 0)
        return;
    SelectKeyedEntry();
    if (key == Qt::Key_Left)
        emit droppedOnOdd();
    else
        emit droppedOnEven();
}

void NumberList::SelectKeyedEntry()
{
    // The game judges the selected entry, the one the player sees marked. With
    // none, as at the start or after a number went into a bin, the key takes the
    // entry that Up and Down move from, else the first one.
    if (!selectedItems().isEmpty())
        return;
    setCurrentRow(qMax(currentRow(), 0));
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
