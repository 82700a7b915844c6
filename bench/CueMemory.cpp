// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// What one cue played through SDL2's audio adds to the peak memory of the least
// Qt Widgets program with a window, SDL loaded from a thread of its own once the
// window is up, as the game loads it: the yardstick for what the game's first
// cue adds. Prints the peak resident memory in kB before and after the cue.
//
// Usage: bench_cue_memory CUE.wav

#include "sound/SdlAudio.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

long PeakKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Opens the default device in the cue's own format, so that nothing is converted,
// and plays the cue to its end.
void PlayOnce(const QByteArray &wav)
{
    const std::optional<SdlAudio> sdl = SdlAudio::Load();
    if (!sdl || sdl->InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec format;
    Uint8 *samples = nullptr;
    Uint32 length = 0;
    if (sdl->LoadWAV_RW(sdl->RWFromConstMem(wav.constData(), int(wav.size())), 1, &format, &samples,
                        &length)) {
        format.samples = 1024;
        if (const SDL_AudioDeviceID device
            = sdl->OpenAudioDevice(nullptr, 0, &format, nullptr, 0)) {
            sdl->PauseAudioDevice(device, 0);
            sdl->QueueAudio(device, samples, length);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            sdl->CloseAudioDevice(device);
        }
        sdl->FreeWAV(samples);
    }
    sdl->Quit();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFile cue(app.arguments().value(1));
    if (!cue.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: bench_cue_memory CUE.wav\n");
        return 2;
    }
    const QByteArray wav = cue.readAll();
    QWidget window;
    window.resize(640, 360);
    window.show();
    QTimer::singleShot(500, &window, [&app, &wav] {
        const long before = PeakKb();
        std::thread(PlayOnce, wav).join();
        std::printf("%ld %ld\n", before, PeakKb());
        app.quit();
    });
    return app.exec();
}
