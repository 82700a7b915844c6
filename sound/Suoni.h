// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "game/SoundPlayer.h"

#include <QStringList>

#include <memory>

// The sound cues, played through the system's audio device without holding up
// the game. A file that cannot be played, or a system without sound, is silent.
class Suoni : public SoundPlayer {
public:
    // The cue files to have ready (laser.wav, esplosi.wav beside the program).
    explicit Suoni(const QStringList &cues);
    ~Suoni() override;

    void PlaySoundFile(const QString &path) override;

private:
    // The platform's state, defined with the platform's code.
    struct Device;
    std::unique_ptr<Device> m_device;
};
