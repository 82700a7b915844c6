// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// Answers a dialog of the game as a player would: gives a name to the name
// dialog and dismisses any message.
void AnswerDialog(QWidget *dialog);
