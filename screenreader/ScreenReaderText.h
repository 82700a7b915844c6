// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The words a screen reader is given for what the window shows in figures.

#include <QString>

// What a screen reader says of the score shown, as in "Punti realizzati: 5".
QString SpokenScore(const QString &score);

// What a screen reader says of the clock shown, such as "00:04:32", in Italian
// words: "Tempo restante: 4 minuti e 32 secondi". A speech synthesiser reads the
// clock's digits and colons one by one, which a child cannot follow.
QString SpokenTimeLeft(const QString &clock);
