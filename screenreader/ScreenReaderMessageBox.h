// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How a screen reader reads the game's message boxes.

class QMessageBox;
class QString;

// Has a screen reader say a message box's text with its title, as it shows.
void DescribeForScreenReader(QMessageBox &box, const QString &text);
