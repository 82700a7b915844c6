// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// The cues on Linux, through SDL2's audio on a thread of their own.

#include "Suoni.h"

#include "PlayableWav.h"
#include "SdlAudio.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QMouseEvent>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The one format the device is opened with; each cue is converted to it once.
constexpr int deviceRate = 44100;
constexpr SDL_AudioFormat deviceFormat = AUDIO_S16SYS;
constexpr Uint8 deviceChannels = 2;
constexpr int deviceFrameBytes = 2 * deviceChannels;
// About 23 ms: a cue follows its drop at once, and a busy machine does not starve the device.
constexpr Uint16 deviceFrames = 1024;
// An open device streams silence; this long after its last cue it is closed.
constexpr auto quietBeforeClosing = std::chrono::seconds(3);
// How long the end of the program waits for a sound server that stopped answering.
constexpr auto longestGoodbye = std::chrono::seconds(1);
// SDL's own order, with PipeWire ahead of ALSA: on a desktop that runs PipeWire
// without its PulseAudio and ALSA bridges, SDL would take ALSA, find no device
// there and stay silent. A driver named in the environment still comes first.
#ifdef Q_OS_LINUX
constexpr const char *preferredAudioDrivers = "pulseaudio,pipewire,alsa,sndio,dsp";
#else
constexpr const char *preferredAudioDrivers = nullptr;
#endif

// What the game's thread hands to the cue thread, and the cue thread's goodbye.
struct Requests {
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<QString> cue;
    bool warm = false;
    bool stop = false;
    std::condition_variable finished;
    bool done = false;
};

// The cue's samples in the device's format, or nothing when the file cannot be played.
QByteArray LoadCue(const SdlAudio &sdl, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray wav = file.readAll();
    if (!IsPlayableWav(wav))
        return {};
    SDL_AudioSpec wavFormat;
    Uint8 *samples = nullptr;
    Uint32 length = 0;
    if (!sdl.LoadWAV_RW(sdl.RWFromConstMem(wav.constData(), int(wav.size())), 1, &wavFormat,
                        &samples, &length))
        return {};
    QByteArray cue;
    SDL_AudioCVT converter;
    if (sdl.BuildAudioCVT(&converter, wavFormat.format, wavFormat.channels, wavFormat.freq,
                          deviceFormat, deviceChannels, deviceRate)
        >= 0) {
        cue.resize(qsizetype(length) * converter.len_mult);
        std::copy_n(samples, length, cue.data());
        converter.buf = reinterpret_cast<Uint8 *>(cue.data());
        converter.len = int(length);
        if (sdl.ConvertAudio(&converter) == 0)
            cue.resize(converter.len_cvt - converter.len_cvt % deviceFrameBytes);
        else
            cue.clear();
    }
    sdl.FreeWAV(samples);
    return cue;
}

// The sound system and its device, used only from the cue thread: starting
// the system and opening the device can take a while, and the game never waits.
class CuePlayer {
public:
    explicit CuePlayer(const QStringList &paths) : m_sdl(SdlAudio::Load())
    {
        if (!m_sdl)
            return;
        m_sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        m_sdl->SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Smistanumi");
        m_sdl->SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
        if (preferredAudioDrivers)
            m_sdl->SetHint(SDL_HINT_AUDIODRIVER, preferredAudioDrivers);
        m_audio = m_sdl->InitSubSystem(SDL_INIT_AUDIO) == 0;
        for (const QString &path : paths)
            m_cues.insert(path, LoadCue(*m_sdl, path));
    }

    ~CuePlayer()
    {
        if (!m_sdl)
            return;
        if (m_device)
            m_sdl->CloseAudioDevice(m_device);
        // Rather than only the audio: SDL keeps the hints and more until it quits.
        m_sdl->Quit();
        // This thread's own state, such as its last error, which SDL frees by
        // itself only for the threads it starts.
        m_sdl->TLSCleanup();
    }

    CuePlayer(const CuePlayer &) = delete;
    CuePlayer &operator=(const CuePlayer &) = delete;

    void Play(const QString &path)
    {
        if (!m_audio)
            return;
        auto cue = m_cues.constFind(path);
        if (cue == m_cues.constEnd())
            cue = m_cues.insert(path, LoadCue(*m_sdl, path));
        // Even a cue that cannot be played cuts off the one still sounding.
        if (m_device)
            m_sdl->ClearQueuedAudio(m_device);
        if (cue->isEmpty() || !Open())
            return;
        m_sdl->QueueAudio(m_device, cue->constData(), Uint32(cue->size()));
        const auto frames = cue->size() / deviceFrameBytes;
        m_closeAt = Clock::now() + std::chrono::milliseconds(frames * 1000 / deviceRate)
            + quietBeforeClosing;
    }

    // Opens the device ahead of a cue that is likely to come.
    void Warm()
    {
        if (Open())
            m_closeAt = std::max(m_closeAt, Clock::now() + quietBeforeClosing);
    }

    bool IsOpen() const { return m_device != 0; }
    Clock::time_point CloseAt() const { return m_closeAt; }

    void CloseIfQuiet()
    {
        if (m_device && Clock::now() >= m_closeAt) {
            m_sdl->CloseAudioDevice(m_device);
            m_device = 0;
        }
    }

private:
    bool Open()
    {
        if (m_device || !m_audio)
            return m_device != 0;
        SDL_AudioSpec wanted {};
        wanted.freq = deviceRate;
        wanted.format = deviceFormat;
        wanted.channels = deviceChannels;
        wanted.samples = deviceFrames;
        // Without allowed changes SDL converts to whatever the hardware takes.
        m_device = m_sdl->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (m_device)
            m_sdl->PauseAudioDevice(m_device, 0);
        return m_device != 0;
    }

    std::optional<SdlAudio> m_sdl;
    bool m_audio = false;
    SDL_AudioDeviceID m_device = 0;
    Clock::time_point m_closeAt;
    // Empty for a file that cannot be played.
    QHash<QString, QByteArray> m_cues;
};

void PlayCues(const std::shared_ptr<Requests> &requests, const QStringList &paths)
{
    {
        // Made with the first press or cue, so that SDL loads only in a game that drags.
        std::optional<CuePlayer> player;
        std::unique_lock lock(requests->mutex);
        const auto asked
            = [&requests] { return requests->stop || requests->cue || requests->warm; };
        while (!requests->stop) {
            if (player && player->IsOpen())
                requests->wake.wait_until(lock, player->CloseAt(), asked);
            else
                requests->wake.wait(lock, asked);
            if (requests->stop)
                break;
            const std::optional<QString> cue = std::exchange(requests->cue, std::nullopt);
            const bool warm = std::exchange(requests->warm, false);
            lock.unlock();
            if (!player)
                player.emplace(paths);
            if (cue)
                player->Play(*cue);
            else if (warm)
                player->Warm();
            else
                player->CloseIfQuiet();
            lock.lock();
        }
    }
    std::lock_guard lock(requests->mutex);
    requests->done = true;
    requests->finished.notify_all();
}

// A main-button press begins every drag, and every drop plays a cue: the device opens while
// the number is dragged, so that a drop after a quiet spell sounds as soon as any.
class PressWatcher : public QObject {
public:
    explicit PressWatcher(std::shared_ptr<Requests> requests) : m_requests(std::move(requests)) { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            {
                std::lock_guard lock(m_requests->mutex);
                m_requests->warm = true;
            }
            m_requests->wake.notify_one();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::shared_ptr<Requests> m_requests;
};

} // namespace

struct Suoni::Device {
    // Shared with the cue thread, which may outlive the player when the sound
    // server hangs at the end of the program.
    std::shared_ptr<Requests> requests = std::make_shared<Requests>();
    std::thread thread;
    PressWatcher pressWatcher {requests};
};

Suoni::Suoni(const QStringList &cues) : m_device(std::make_unique<Device>())
{
    m_device->thread = std::thread(PlayCues, m_device->requests, cues);
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(&m_device->pressWatcher);
}

Suoni::~Suoni()
{
    Requests &requests = *m_device->requests;
    std::unique_lock lock(requests.mutex);
    requests.stop = true;
    requests.wake.notify_one();
    if (requests.finished.wait_for(lock, longestGoodbye, [&requests] { return requests.done; }))
        m_device->thread.join();
    else
        m_device->thread.detach();
}

void Suoni::PlaySoundFile(const QString &path)
{
    {
        std::lock_guard lock(m_device->requests->mutex);
        m_device->requests->cue = path;
    }
    m_device->requests->wake.notify_one();
}
