// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Watches every window of one kind that the program shows and acts on it once
// its first frame is on screen: how the benchmarks drive a program from inside
// its own event loop, with no hook in the program.
class FirstPaintWatcher : public QObject {
public:
    using Action = std::function<void(QWidget *window)>;

    FirstPaintWatcher(const QMetaObject &kind, Action action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const QMetaObject &m_kind;
    Action m_action;
};
