// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlayableWav.h"

#include <QtEndian>

// Walks the RIFF chunks from byte 12, each an 8-byte header and a body, up to the first "data"
// chunk, whose samples count only if a "fmt " chunk before it described a format accepted here.
bool IsPlayableWav(const QByteArray &wav)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return false;
    bool pcm = false;
    qsizetype chunk = 12;
    while (chunk + 8 <= wav.size()) {
        const char *header = wav.constData() + chunk;
        const qsizetype length = qFromLittleEndian<quint32>(header + 4);
        const qsizetype body = chunk + 8;
        // In a file of 100 bytes, a body starting at 44 may claim at most 56.
        if (length > wav.size() - body)
            return false;
        // Data that comes before its format finds pcm still false and is refused.
        if (qstrncmp(header, "data", 4) == 0)
            return pcm && length > 0;
        if (qstrncmp(header, "fmt ", 4) == 0) {
            // The last field read below, bits, ends at byte 16 of the body.
            if (length < 16)
                return false;
            const char *format = header + 8;
            const auto formatTag = qFromLittleEndian<quint16>(format);
            const auto channels = qFromLittleEndian<quint16>(format + 2);
            const auto rate = qFromLittleEndian<quint32>(format + 4);
            const auto bits = qFromLittleEndian<quint16>(format + 14);
            pcm = formatTag == 1 && (channels == 1 || channels == 2) && rate >= 1000
                && rate <= 192000 && (bits == 8 || bits == 16);
        }
        // Chunks are padded to an even length.
        chunk = body + length + (length & 1);
    }
    return false;
}
