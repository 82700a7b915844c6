// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScreenReaderText.h"

#include <QStringList>

namespace {

// Puts the shown score and clock into Italian phrases. The clock is split into three numbers, and
// each part worth saying becomes a number with its noun, singular for exactly 1.
QString Count(int count, const char *one, const char *many)
{
    return QString::number(count) + u' ' + QLatin1String(count == 1 ? one : many);
}

} // namespace

QString SpokenScore(const QString &score)
{
    return QStringLiteral("Punti realizzati: ") + score;
}

QString SpokenTimeLeft(const QString &clock)
{
    const QString said = QStringLiteral("Tempo restante: ");
    const QStringList fields = clock.split(u':');
    bool ok = fields.size() == 3;
    int parts[3] = {};
    // A field that is not a number clears ok and ends the loop.
    for (int i = 0; ok && i < 3; ++i)
        parts[i] = fields.at(i).toInt(&ok);
    // A clock that is not hours, minutes and seconds is said as it shows.
    if (!ok)
        return said + clock;
    const auto [hours, minutes, seconds] = parts;
    QStringList words;
    if (hours != 0)
        words << Count(hours, "ora", "ore");
    if (minutes != 0)
        words << Count(minutes, "minuto", "minuti");
    // Zero seconds are said only when nothing else is: "00:00:00" gives "0 secondi", "00:01:00"
    // just "1 minuto".
    if (seconds != 0 || words.isEmpty())
        words << Count(seconds, "secondo", "secondi");
    // Held back so that "e" precedes it: "01:04:32" gives "1 ora, 4 minuti e 32 secondi".
    const QString last = words.takeLast();
    return said
        + (words.isEmpty() ? last
                           : words.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last);
}
