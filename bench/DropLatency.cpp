// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// Drags with the pointer from one point of the X server's screen to another, as
// a player drops a number, and times from the release the first repaint of a
// rectangle of a window (X Damage events) and the first audible sample on a
// PulseAudio source, the monitor of the sink the program plays to.
//
// Usage: bench_drop_latency WINDOW X Y WIDTH HEIGHT FROM_X FROM_Y TO_X TO_Y SOURCE
// The rectangle is in the window's coordinates, the two points on the screen.
// Prints "REPAINT_MS SOUND_MS", each "-" when nothing came within two seconds.

#include <pulse/simple.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int rate = 44100;
// About 3 ms of samples a read, so that a sound is timed to within that.
constexpr int framesPerRead = 128;
// A sample this loud, about -40 dB, is the sound's start.
constexpr int audible = 328;
constexpr auto patience = std::chrono::seconds(2);

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Reads the source from its own thread and notes when, after the release, the
// first audible sample was heard.
class Listener {
public:
    explicit Listener(const char *source)
    {
        const pa_sample_spec sampleFormat = {PA_SAMPLE_S16LE, rate, 1};
        pa_buffer_attr buffer = {};
        buffer.maxlength = ~0u;
        buffer.fragsize = framesPerRead * 2;
        int error = 0;
        m_stream = pa_simple_new(nullptr, "bench_drop_latency", PA_STREAM_RECORD, source,
                                 "drop latency", &sampleFormat, nullptr, &buffer, &error);
        if (m_stream)
            m_thread = std::thread([this] { Listen(); });
    }

    ~Listener()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_stream)
            pa_simple_free(m_stream);
    }

    // Whether samples flow, waiting for the first ones.
    bool Flowing() const
    {
        const auto until = Clock::now() + patience;
        while (m_stream && !m_flowing && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_flowing;
    }

    void Arm(Clock::time_point release) { m_release = release.time_since_epoch().count(); }

    std::optional<Clock::time_point> Heard() const
    {
        const auto heard = m_heard.load();
        if (heard == 0)
            return std::nullopt;
        return Clock::time_point(Clock::duration(heard));
    }

private:
    void Listen()
    {
        short samples[framesPerRead];
        int error = 0;
        while (!m_stop && pa_simple_read(m_stream, samples, sizeof samples, &error) == 0) {
            const auto read = Clock::now();
            m_flowing = true;
            const auto release = m_release.load();
            if (release == 0 || m_heard != 0)
                continue;
            for (int i = 0; i < framesPerRead; ++i) {
                if (std::abs(samples[i]) < audible)
                    continue;
                const auto at = read
                    - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                        double(framesPerRead - i) / rate));
                if (at.time_since_epoch().count() >= release)
                    m_heard = at.time_since_epoch().count();
                break;
            }
        }
    }

    pa_simple *m_stream = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_flowing = false;
    std::atomic<Clock::rep> m_release = 0;
    std::atomic<Clock::rep> m_heard = 0;
};

void Pointer(xcb_connection_t *x, xcb_window_t root, uint8_t type, uint8_t button, int px = 0,
             int py = 0)
{
    xcb_test_fake_input(x, type, button, XCB_CURRENT_TIME, root, int16_t(px), int16_t(py), 0);
    xcb_flush(x);
}

bool Overlaps(const xcb_rectangle_t &a, const xcb_rectangle_t &b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height
        && b.y < a.y + a.height;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 11) {
        std::fprintf(stderr, "usage: %s WINDOW X Y WIDTH HEIGHT FROM_X FROM_Y TO_X TO_Y SOURCE\n",
                     argv[0]);
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    const xcb_rectangle_t watched = {int16_t(std::atoi(argv[2])), int16_t(std::atoi(argv[3])),
                                     uint16_t(std::atoi(argv[4])), uint16_t(std::atoi(argv[5]))};
    const int from[2] = {std::atoi(argv[6]), std::atoi(argv[7])};
    const int to[2] = {std::atoi(argv[8]), std::atoi(argv[9])};

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x(xcb_connect(nullptr, nullptr),
                                                                   &xcb_disconnect);
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x.get(), &xcb_damage_id);
    if (xcb_connection_has_error(x.get()) || !damage || !damage->present) {
        std::fprintf(stderr, "no X server with the Damage extension\n");
        return 1;
    }
    free(xcb_damage_query_version_reply(
        x.get(),
        xcb_damage_query_version(x.get(), XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x.get())).data->root;
    const xcb_damage_damage_t watch = xcb_generate_id(x.get());
    xcb_damage_create(x.get(), watch, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);

    Listener listener(argv[10]);
    if (!listener.Flowing()) {
        std::fprintf(stderr, "no samples from %s\n", argv[10]);
        return 1;
    }

    Pointer(x.get(), root, XCB_MOTION_NOTIFY, 0, from[0], from[1]);
    Pointer(x.get(), root, XCB_BUTTON_PRESS, 1);
    constexpr int steps = 8;
    for (int step = 1; step <= steps; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Pointer(x.get(), root, XCB_MOTION_NOTIFY, 0, from[0] + (to[0] - from[0]) * step / steps,
                from[1] + (to[1] - from[1]) * step / steps);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    free(xcb_get_input_focus_reply(x.get(), xcb_get_input_focus(x.get()), nullptr));
    while (xcb_generic_event_t *earlier = xcb_poll_for_event(x.get()))
        free(earlier);

    const auto release = Clock::now();
    listener.Arm(release);
    Pointer(x.get(), root, XCB_BUTTON_RELEASE, 1);

    std::optional<Clock::time_point> repainted;
    const auto until = release + patience;
    while (Clock::now() < until && !(repainted && listener.Heard())) {
        pollfd descriptor = {xcb_get_file_descriptor(x.get()), POLLIN, 0};
        poll(&descriptor, 1, 1);
        while (xcb_generic_event_t *event = xcb_poll_for_event(x.get())) {
            const auto now = Clock::now();
            if (event->response_type == damage->first_event + XCB_DAMAGE_NOTIFY && !repainted) {
                const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                if (Overlaps(notify->area, watched))
                    repainted = now;
            }
            free(event);
        }
    }
    const auto shown = [release](std::optional<Clock::time_point> at) {
        char text[32] = "-";
        if (at)
            std::snprintf(text, sizeof text, "%.1f", Milliseconds(*at - release));
        return std::string(text);
    };
    std::printf("%s %s\n", shown(repainted).c_str(), shown(listener.Heard()).c_str());
    return 0;
}
