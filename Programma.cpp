// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Programma.h"

#include "sound/CueFolder.h"

Programma::Programma()
    : m_suoni(
        {CueFolder() + QStringLiteral("/laser.wav"), CueFolder() + QStringLiteral("/esplosi.wav")}),
      m_window(frmMain::Finish::AfterFirstDialog), m_partita(m_window, m_suoni, m_random)
{
}

void Programma::Start()
{
    // Not show(): where the platform would have a main window fill the screen, as a
    // browser's page does, the game's window keeps its own size and place.
    m_window.Load(m_partita, [this] { m_window.setVisible(true); });
}
