// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// News that a screen reader says at once: one file per platform carries it.

#include <QString>

class QWidget;

// Has a screen reader say a short text at once, as news the player must notice,
// from the widget that holds the focus. Nothing is built when no assistive
// technology listens.
void Announce(QWidget *from, const QString &text);
