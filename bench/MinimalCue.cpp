// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The least a Qt Widgets program does to play a cue through SDL2's audio when
// the mouse button is released over its window, and repaint: the yardstick for
// the time from a drop to its cue. The device is opened at start and stays open.
//
// Usage: bench_minimal_cue CUE.wav

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <SDL.h>

#include <vector>

namespace {

class CueWindow : public QWidget {
public:
    CueWindow(SDL_AudioDeviceID device, std::vector<Uint8> cue)
        : m_device(device), m_cue(std::move(cue))
    {
        setWindowTitle(QStringLiteral("bench_minimal_cue"));
        resize(640, 360);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *) override
    {
        SDL_ClearQueuedAudio(m_device);
        SDL_QueueAudio(m_device, m_cue.data(), Uint32(m_cue.size()));
        m_lit = !m_lit;
        update();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), m_lit ? Qt::yellow : Qt::darkBlue);
    }

private:
    SDL_AudioDeviceID m_device;
    std::vector<Uint8> m_cue;
    bool m_lit = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Left to themselves, SDL's audio and events would take SIGTERM from the benchmark.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (argc != 2 || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 1;
    SDL_AudioSpec wanted {};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    SDL_AudioSpec wavFormat;
    Uint8 *samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(argv[1], &wavFormat, &samples, &length))
        return 1;
    SDL_AudioCVT converter;
    SDL_BuildAudioCVT(&converter, wavFormat.format, wavFormat.channels, wavFormat.freq,
                      wanted.format, wanted.channels, wanted.freq);
    std::vector<Uint8> cue(std::size_t(length) * std::max(1, converter.len_mult));
    std::copy_n(samples, length, cue.begin());
    SDL_FreeWAV(samples);
    converter.buf = cue.data();
    converter.len = int(length);
    SDL_ConvertAudio(&converter);
    cue.resize(std::size_t(converter.len_cvt));

    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!device)
        return 1;
    SDL_PauseAudioDevice(device, 0);
    CueWindow window(device, std::move(cue));
    window.show();
    return app.exec();
}
