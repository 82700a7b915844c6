// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The cues in a browser, through the page's audio elements.

#include "Suoni.h"

#include <QFileInfo>

#include <emscripten.h>

// In a browser the cues are files served beside the page, fetched once, whole, and
// each given an audio element of the page. Not Web Audio: making its context asks
// the browser for the sound device and holds up the page until it answers, a
// quarter of a second and more, while an element readies itself aside. A browser
// lets a page sound only after the player's first gesture, and the first drop
// always follows one (the name is typed first), so the cues are fetched and readied
// then: not while the program starts, on the cores and the network its start needs.

// clang-format off
EM_JS(void, PrepareWebCues, (const char *namesJoined), {
    const cues = globalThis.smistanumiCues = { players: {}, current: null, played: {} };
    // A browser without audio elements is silent.
    if (typeof Audio !== 'function')
        return;
    const names = UTF8ToString(namesJoined).split('\n');
    const ready = () => {
        if (cues.readying)
            return;
        cues.readying = true;
        for (const name of names) {
            const player = new Audio();
            player.preload = 'auto';
            // Whole, as the service worker keeps it, not in the ranges an element asks
            // for. A cue that cannot be fetched stays silent.
            fetch(name)
                .then(response => response.ok ? response.blob() : Promise.reject())
                .then(bytes => {
                    player.src = URL.createObjectURL(bytes);
                    cues.players[name] = player;
                })
                .catch(() => {});
        }
    };
    for (const kind of ['keydown', 'pointerdown', 'touchstart'])
        addEventListener(kind, ready, { capture: true, once: true });
});

// A new cue cuts off the one still sounding.
EM_JS(void, PlayWebCue, (const char *name), {
    const cues = globalThis.smistanumiCues;
    const cue = UTF8ToString(name);
    cues.played[cue] = (cues.played[cue] || 0) + 1;
    cues.current?.pause();
    const player = cues.current = cues.players[cue] ?? null;
    if (!player)
        return;
    player.currentTime = 0;
    player.play().catch(() => {});
});

EM_JS(void, StopWebCues, (), {
    const cues = globalThis.smistanumiCues;
    cues?.current?.pause();
    if (cues)
        cues.current = null;
});
// clang-format on

namespace {

// The cue's name on the page: the file's name, which the site keeps beside it.
QByteArray WebCueName(const QString &path)
{
    return QFileInfo(path).fileName().toUtf8();
}

} // namespace

struct Suoni::Device {
    Device() = default;
    Device(const Device &) = delete;
    Device &operator=(const Device &) = delete;
    // A cue still sounding ends with the player that started it.
    ~Device() { StopWebCues(); }
};

Suoni::Suoni(const QStringList &cues) : m_device(std::make_unique<Device>())
{
    QByteArrayList names;
    for (const QString &cue : cues)
        names << WebCueName(cue);
    PrepareWebCues(names.join('\n').constData());
}

Suoni::~Suoni() = default;

void Suoni::PlaySoundFile(const QString &path)
{
    PlayWebCue(WebCueName(path).constData());
}
