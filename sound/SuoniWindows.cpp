// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The cues on Windows, through the system's own WAV playback.

#include "Suoni.h"

#include <QDir>

#include <windows.h>

#include <mmsystem.h>

// On Windows the cues go through the system's own asynchronous WAV playback.
// It holds one sound per program, so a new cue cuts off the one still sounding;
// the file is read when it plays, and one that is missing or cannot be played
// stays silent (SND_NODEFAULT keeps the system's default sound from standing in).
struct Suoni::Device {
    Device() = default;
    Device(const Device &) = delete;
    Device &operator=(const Device &) = delete;
    // A cue still sounding ends with the player that started it.
    ~Device() { PlaySoundW(nullptr, nullptr, 0); }
};

Suoni::Suoni(const QStringList &) : m_device(std::make_unique<Device>()) { }

Suoni::~Suoni() = default;

void Suoni::PlaySoundFile(const QString &path)
{
    const QString nativePath = QDir::toNativeSeparators(path);
    PlaySoundW(reinterpret_cast<const wchar_t *>(nativePath.utf16()), nullptr,
               SND_ASYNC | SND_NODEFAULT | SND_FILENAME);
}
