// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs an action once a widget has first been painted, after the rest of that
// frame: the moment when work the widget does not need can begin without
// holding it back from the screen. Lives as long as the widget, or until then.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget *widget, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RunAfterThisFrame();

    std::function<void()> m_action;
};
