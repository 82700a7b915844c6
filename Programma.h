// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/Partita.h"
#include "game/RandomSource.h"
#include "sound/Suoni.h"
#include "start/ItalianQtTexts.h"
#include "window/frmMain.h"

// The program as the player starts it: the game on its window, with Qt's own
// texts in Italian and the cues that were installed with the program.
class Programma {
public:
    Programma();

    // Runs the start-up, which asks the name and greets, then shows the window.
    void Start();

private:
    // First, so that everything made after it speaks Italian.
    ItalianQtTexts m_qtItalian;
    Suoni m_suoni;
    RandomSource m_random;
    frmMain m_window;
    Partita m_partita;
};
