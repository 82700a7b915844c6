// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Plays a WAV cue without holding up the game; a new cue cuts off the one still
// playing, and a file that cannot be played is silent.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    virtual void PlaySoundFile(const QString &path) = 0;
};
