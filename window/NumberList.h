// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "start/DisplayServer.h"

#include <QListWidget>

class QCursor;
class QPixmap;

// The drag image: a cursor showing the picture, held by its centre at any device pixel ratio.
QCursor DragCursor(const QPixmap &picture, HotSpotPixels pixels = PlatformHotSpotPixels());

// The number list `numeri`: reports every mouse press, carries the manual drag
// of its selected entry, which ends at the next button release, sends the
// selected entry to a bin with the Left and Right keys, and asks the time left
// with the T key.
class NumberList : public QListWidget {
    Q_OBJECT

public:
    using QListWidget::QListWidget;

    // The bins a drag can end over and the keys send to: odd on the left, even on the right.
    void SetBins(QWidget *odd, QWidget *even);

    // The image follows the pointer until the drag ends.
    void BeginDrag(const QCursor &image);
    void EndDrag();

signals:
    void mousePressed();
    // The selected entry was dropped on a bin or sent there by a key.
    void droppedOnOdd();
    void droppedOnEven();
    void timeLeftAsked();

protected:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    static constexpr int FocusMarkWidth = 2;

    void SelectKeyedEntry();

    QWidget *m_oddBin = nullptr;
    QWidget *m_evenBin = nullptr;
    bool m_dragging = false;
};
