// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The cues in a browser, through Web Audio.

#include "Suoni.h"

#include <QFileInfo>

#include <emscripten.h>

// In a browser the cues are files served beside the page, fetched and decoded
// once through Web Audio. A browser lets a page sound only after the player's
// first gesture, so the audio context, made silent at start, is resumed on the
// first press of a pointer or a key: the first drop always follows one.

// clang-format off
EM_JS(void, PrepareWebCues, (const char *namesJoined), {
    const cues = globalThis.smistanumiCues = { buffers: {}, current: null, played: {} };
    // A browser without Web Audio is silent.
    if (typeof AudioContext !== 'function')
        return;
    cues.context = new AudioContext();
    const resume = () => {
        if (cues.context.state === 'suspended')
            cues.context.resume().catch(() => {});
    };
    for (const gesture of ['pointerdown', 'keydown', 'touchstart'])
        window.addEventListener(gesture, resume, { capture: true, passive: true });
    // A cue that cannot be fetched or decoded stays silent.
    for (const name of UTF8ToString(namesJoined).split('\n')) {
        fetch(name)
            .then(response => response.ok ? response.arrayBuffer() : Promise.reject())
            .then(bytes => cues.context.decodeAudioData(bytes))
            .then(buffer => { cues.buffers[name] = buffer; })
            .catch(() => {});
    }
});

// A new cue cuts off the one still sounding.
EM_JS(void, PlayWebCue, (const char *name), {
    const cues = globalThis.smistanumiCues;
    const cue = UTF8ToString(name);
    cues.played[cue] = (cues.played[cue] || 0) + 1;
    if (cues.current) {
        cues.current.stop();
        cues.current = null;
    }
    const buffer = cues.buffers[cue];
    if (!buffer || !cues.context)
        return;
    const source = cues.context.createBufferSource();
    source.buffer = buffer;
    source.connect(cues.context.destination);
    source.onended = () => {
        if (cues.current === source)
            cues.current = null;
    };
    source.start();
    cues.current = source;
});

EM_JS(void, StopWebCues, (), {
    const cues = globalThis.smistanumiCues;
    if (cues && cues.current) {
        cues.current.stop();
        cues.current = null;
    }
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
