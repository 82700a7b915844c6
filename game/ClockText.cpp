// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ClockText.h"

#include <QDate>
#include <QLocale>

// Turns clock fields and the current date into display text; neither function keeps any state.
QString ClockText(qint16 hours, qint16 minutes, float seconds)
{
    const auto field
        = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // The cast drops the fraction, so 59.9 seconds reads as 59.
    return field(hours) + u':' + field(minutes) + u':' + field(int(seconds));
}

QString TodayText()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}
