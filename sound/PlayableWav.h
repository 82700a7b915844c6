// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// Whether the bytes are a whole WAV file of 8- or 16-bit PCM samples, mono or
// stereo: the cues that every system's player takes as they are. Anything else,
// a file cut off before its sound ends included, is kept silent.
bool IsPlayableWav(const QByteArray &wav);
