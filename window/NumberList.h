#pragma once

#include <QListWidget>

class QCursor;

// The number list `numeri`: reports every mouse press and carries the manual
// drag of its selected entry, which ends at the next button release.
class NumberList : public QListWidget {
    Q_OBJECT

public:
    using QListWidget::QListWidget;

    // The image follows the pointer until the drag ends.
    void BeginDrag(const QCursor &image);
    void EndDrag();

signals:
    void mousePressed();
    // The drag ended with the pointer over target, null outside the program's windows.
    void dropped(QWidget *target);

protected:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_dragging = false;
};
