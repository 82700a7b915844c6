// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// "hh:mm:ss", each field with at least two digits, as in 00:05:00.
QString ClockText(qint16 hours, qint16 minutes, float seconds);

// Today's date in the system's short date form.
QString TodayText();
