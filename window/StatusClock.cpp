// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StatusClock.h"

#include <QTime>

StatusClock::StatusClock(QWidget *parent) : QLabel(parent)
{
    m_nextMinute.setSingleShot(true);
    connect(&m_nextMinute, &QTimer::timeout, this, &StatusClock::ShowTime);
    ShowTime();
}

void StatusClock::ShowTime()
{
    const QTime now = QTime::currentTime();
    setText(now.toString(QStringLiteral("hh:mm")));
    // Waking once a minute, at its turn, keeps the panel current at almost no cost;
    // a timer that fires early just shows the same minute again and waits the rest.
    m_nextMinute.start(60'000 - (now.second() * 1000 + now.msec()));
}
