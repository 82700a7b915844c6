// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FirstPaintWatcher.h"
#include "game/Partita.h"
#include "game/RandomSource.h"
#include "game/SoundPlayer.h"
#include "window/frmMain.h"

// A game started on the real window, its dialogs answered, the window shown
// and painted. The cues are silent: what is measured is the window.
class StartedGame {
public:
    explicit StartedGame(RandomSource &random);

    frmMain window;
    Partita partita;

private:
    class Silence : public SoundPlayer {
    public:
        void PlaySoundFile(const QString &) override { }
    };

    FirstPaintWatcher m_answer;
    Silence m_silence;
};
