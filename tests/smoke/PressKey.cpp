// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// Presses a key as a keyboard does, through the X server's XTest extension (the
// key down, held a moment, then up), and times the first change of what the
// screen shows after the press; or, with --idle, notes which parts of the screen
// change by themselves, as a clock does, so that the changes within them can be
// passed over afterwards. The X Damage extension tells when something was drawn,
// and the pixels whether it changed: a compositor, such as a nested mutter,
// draws its whole window again for any change within it.
//
// Usage: smoke_press_key --idle MILLISECONDS
//          prints each rectangle that changed meanwhile, widened to the digits
//          beside it that change more seldom, as X Y WIDTH HEIGHT
//        smoke_press_key [--ignore FILE] [--wait MILLISECONDS] KEY
//          KEY is a key name, with any modifiers before it: Down, Return, t, alt+x.
//          Prints "PRESSED CHANGE_MS": the time of day of the press in seconds,
//          local time (as a screen reader's log stamps its lines), and the
//          milliseconds from the press to the first change outside the
//          rectangles in FILE, or "-" when none came within the wait (3 s).
//        (on the screen of $DISPLAY)

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A finger holds a key down for about this long.
constexpr auto hold = std::chrono::milliseconds(60);

struct Rectangle {
    int x, y, width, height;

    bool Contains(const Rectangle &other) const
    {
        return other.x >= x && other.y >= y && other.x + other.width <= x + width
            && other.y + other.height <= y + height;
    }

    bool Touches(const Rectangle &other) const
    {
        return other.x <= x + width && x <= other.x + other.width && other.y <= y + height
            && y <= other.y + other.height;
    }

    void Include(const Rectangle &other)
    {
        const int right = std::max(x + width, other.x + other.width);
        const int bottom = std::max(y + height, other.y + other.height);
        x = std::min(x, other.x);
        y = std::min(y, other.y);
        width = right - x;
        height = bottom - y;
    }
};

[[noreturn]] void Fail(const char *message)
{
    std::fprintf(stderr, "smoke_press_key: %s\n", message);
    std::exit(1);
}

// The keysyms of the keys the scripts press: letters and digits are their own.
std::optional<xcb_keysym_t> Keysym(const std::string &name)
{
    static const struct {
        const char *name;
        xcb_keysym_t keysym;
    } named[] = {
        {"Return", 0xff0d}, {"Escape", 0xff1b}, {"Tab", 0xff09},  {"Left", 0xff51},
        {"Up", 0xff52},     {"Right", 0xff53},  {"Down", 0xff54}, {"alt", 0xffe9},
        {"ctrl", 0xffe3},   {"shift", 0xffe1},  {"space", 0x20},
    };
    for (const auto &key : named) {
        if (name == key.name)
            return key.keysym;
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<xcb_keysym_t>(std::tolower(static_cast<unsigned char>(name[0])));
    return std::nullopt;
}

class Screen {
public:
    Screen()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            Fail("cannot connect to the X server");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const xcb_query_extension_reply_t *damage
            = xcb_get_extension_data(m_connection, &xcb_damage_id);
        const xcb_query_extension_reply_t *test
            = xcb_get_extension_data(m_connection, &xcb_test_id);
        if (!damage || !damage->present || !test || !test->present)
            Fail("the X server lacks the Damage or the XTest extension");
        m_damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The extension answers nothing before its version is asked.
        free(xcb_damage_query_version_reply(m_connection,
                                            xcb_damage_query_version(m_connection, 1, 1), nullptr));
    }

    ~Screen() { xcb_disconnect(m_connection); }

    xcb_keycode_t Keycode(xcb_keysym_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> mapping(
            xcb_get_keyboard_mapping_reply(
                m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count),
                nullptr),
            &free);
        if (!mapping)
            Fail("cannot read the keyboard mapping");
        const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
        const int perKey = mapping->keysyms_per_keycode;
        for (int key = 0; key < count; ++key) {
            for (int column = 0; column < perKey && column < 2; ++column) {
                if (keysyms[key * perKey + column] == keysym)
                    return static_cast<xcb_keycode_t>(setup->min_keycode + key);
            }
        }
        Fail("a key is not on the keyboard");
    }

    // Starts noting the changes of the whole screen, after those that came before.
    void Watch()
    {
        xcb_damage_create(m_connection, xcb_generate_id(m_connection), m_root,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            free(event);
    }

    // Sends a key's press or release, and waits until the server has taken it: a
    // request still unread when the connection closes may be dropped, and a key
    // whose release is dropped stays down and repeats.
    void Send(uint8_t type, xcb_keycode_t key)
    {
        xcb_test_fake_input(m_connection, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // Calls back with the bounding box of what was drawn in each batch of the
    // drawing that came until the deadline, or with nothing when a while passed
    // without any; the callback tells whether to go on.
    template<typename Seen> void Drawn(Clock::time_point deadline, Seen seen)
    {
        pollfd descriptor = {xcb_get_file_descriptor(m_connection), POLLIN, 0};
        for (;;) {
            std::optional<Rectangle> drawn;
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                if ((event->response_type & 0x7f) == m_damageNotify) {
                    const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                    const Rectangle area {notify->area.x, notify->area.y, notify->area.width,
                                          notify->area.height};
                    if (drawn)
                        drawn->Include(area);
                    else
                        drawn = area;
                }
                free(event);
            }
            if (xcb_connection_has_error(m_connection))
                Fail("the X server closed the connection");
            if (!seen(drawn))
                return;
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return;
            poll(&descriptor, 1, static_cast<int>(std::min<long long>(left.count(), 5)));
        }
    }

    // What the screen shows, as 32-bit pixels.
    std::vector<uint32_t> Pixels(const Rectangle &area)
    {
        std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> image(
            xcb_get_image_reply(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                              area.x, area.y, area.width, area.height, ~0u),
                                nullptr),
            &free);
        const size_t count = size_t(area.width) * area.height;
        if (!image || size_t(xcb_get_image_data_length(image.get())) < count * 4)
            Fail("cannot read the screen's pixels");
        std::vector<uint32_t> pixels(count);
        std::memcpy(pixels.data(), xcb_get_image_data(image.get()), count * 4);
        return pixels;
    }

    Rectangle Whole() const
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        return {0, 0, screen->width_in_pixels, screen->height_in_pixels};
    }

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_damageNotify = 0;
};

// What the screen showed last, and which of its pixels changed since.
class Picture {
public:
    explicit Picture(Screen &screen) : m_screen(screen), m_whole(screen.Whole())
    {
        m_pixels = screen.Pixels(m_whole);
    }

    // Reads the area again, and gives the bounding box of its pixels that changed
    // outside the rectangles passed over.
    std::optional<Rectangle> Changed(const Rectangle &drawn, const std::vector<Rectangle> &passed)
    {
        const int left = std::max(drawn.x, 0), top = std::max(drawn.y, 0);
        const int right = std::min(drawn.x + drawn.width, m_whole.width);
        const int bottom = std::min(drawn.y + drawn.height, m_whole.height);
        if (right <= left || bottom <= top)
            return std::nullopt;
        const Rectangle area {left, top, right - left, bottom - top};
        const std::vector<uint32_t> now = m_screen.Pixels(area);
        std::optional<Rectangle> changed;
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                uint32_t &was = m_pixels[size_t(area.y + y) * m_whole.width + area.x + x];
                const uint32_t is = now[size_t(y) * area.width + x] & 0xffffff;
                if ((was & 0xffffff) == is)
                    continue;
                was = is;
                const Rectangle pixel {area.x + x, area.y + y, 1, 1};
                if (std::any_of(passed.begin(), passed.end(),
                                [&pixel](const Rectangle &still) { return still.Contains(pixel); }))
                    continue;
                if (changed)
                    changed->Include(pixel);
                else
                    changed = pixel;
            }
        }
        return changed;
    }

private:
    Screen &m_screen;
    Rectangle m_whole;
    std::vector<uint32_t> m_pixels;
};

// Larger than any clock of the window, smaller than the window.
constexpr int MaxTickingWidth = 320;
constexpr int MaxTickingHeight = 80;

int Idle(int milliseconds)
{
    Screen screen;
    screen.Watch();
    Picture picture(screen);
    std::vector<Rectangle> changed;
    screen.Drawn(
        Clock::now() + std::chrono::milliseconds(milliseconds),
        [&](std::optional<Rectangle> drawn) {
            if (!drawn)
                return true;
            const std::optional<Rectangle> area = picture.Changed(*drawn, {});
            // Only a small area ticks by itself. A larger change is the window's own, as
            // a compositor still animating the window into place, slow under a sanitizer.
            if (!area || area->width > MaxTickingWidth || area->height > MaxTickingHeight)
                return true;
            // A clock's digits: the next one to the left changes every ten
            // seconds, the minutes every sixty; three figures' room either side.
            Rectangle merged {area->x - 40, area->y - 2, area->width + 80, area->height + 4};
            for (auto it = changed.begin(); it != changed.end();) {
                if (it->Touches(merged)) {
                    merged.Include(*it);
                    it = changed.erase(it);
                } else {
                    ++it;
                }
            }
            changed.push_back(merged);
            return true;
        });
    for (const Rectangle &area : changed)
        std::printf("%d %d %d %d\n", area.x, area.y, area.width, area.height);
    return 0;
}

int Press(const std::string &chord, const std::vector<Rectangle> &ignored, int waitMilliseconds)
{
    Screen screen;
    std::vector<xcb_keycode_t> keys;
    for (size_t start = 0;;) {
        const size_t plus = chord.find('+', start);
        const std::string name
            = chord.substr(start, plus == std::string::npos ? plus : plus - start);
        const std::optional<xcb_keysym_t> keysym = Keysym(name);
        if (!keysym)
            Fail("unknown key name");
        keys.push_back(screen.Keycode(*keysym));
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    screen.Watch();
    Picture picture(screen);

    timespec wallClock;
    clock_gettime(CLOCK_REALTIME, &wallClock);
    const Clock::time_point pressed = Clock::now();
    for (xcb_keycode_t key : keys)
        screen.Send(XCB_KEY_PRESS, key);
    bool released = false;
    const auto release = [&] {
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            screen.Send(XCB_KEY_RELEASE, *key);
        released = true;
    };
    std::optional<double> change;
    // The key is held its while even when no change is awaited.
    const auto waited = std::max<std::chrono::milliseconds>(
        std::chrono::milliseconds(waitMilliseconds), hold + std::chrono::milliseconds(10));
    screen.Drawn(pressed + waited, [&](std::optional<Rectangle> drawn) {
        const Clock::time_point seen = Clock::now();
        if (drawn && !change && picture.Changed(*drawn, ignored))
            change = std::chrono::duration<double, std::milli>(seen - pressed).count();
        if (!released && Clock::now() - pressed >= hold)
            release();
        return !(change && released);
    });
    if (!released)
        release();

    tm local;
    localtime_r(&wallClock.tv_sec, &local);
    const double secondOfDay
        = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + wallClock.tv_nsec / 1e9;
    if (change)
        std::printf("%.6f %.1f\n", secondOfDay, *change);
    else
        std::printf("%.6f -\n", secondOfDay);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 2 && arguments[0] == "--idle")
        return Idle(std::atoi(arguments[1].c_str()));
    std::vector<Rectangle> ignored;
    int wait = 3000;
    size_t next = 0;
    for (; next + 1 < arguments.size(); next += 2) {
        if (arguments[next] == "--ignore") {
            std::ifstream file(arguments[next + 1]);
            Rectangle area;
            while (file >> area.x >> area.y >> area.width >> area.height)
                ignored.push_back(area);
        } else if (arguments[next] == "--wait") {
            wait = std::atoi(arguments[next + 1].c_str());
        } else {
            break;
        }
    }
    if (next + 1 != arguments.size()) {
        std::fprintf(stderr,
                     "usage: smoke_press_key --idle MILLISECONDS\n"
                     "       smoke_press_key [--ignore FILE] [--wait MILLISECONDS] KEY\n");
        return 2;
    }
    return Press(arguments[next], ignored, wait);
}
