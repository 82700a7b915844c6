// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Watches the making of the application. Where no display answers (over SSH,
// say), Qt gives up with advice about its plugins and aborts, which reads as a
// broken program; the program says instead, in a sentence of its own, which
// display did not answer, and exits with status 1. Qt's messages wait while it
// lives, and are passed on when it ends.
class NoDisplayWatch {
public:
    NoDisplayWatch();
    ~NoDisplayWatch();

    NoDisplayWatch(const NoDisplayWatch &) = delete;
    NoDisplayWatch &operator=(const NoDisplayWatch &) = delete;

    // The sentence, naming the displays the environment gives.
    static QString Sentence();
};
