// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>
#include <QTimer>

// A status-bar panel showing the time of day in hours and minutes.
class StatusClock : public QLabel {
public:
    explicit StatusClock(QWidget *parent = nullptr);

private:
    void ShowTime();

    QTimer m_nextMinute;
};
