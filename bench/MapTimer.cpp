// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts a program and reports how long it took for its window of a given title
// to be mapped on the X server, watched from outside the program.
//
// Usage: bench_map_timer TITLE PROGRAM [ARGUMENTS...]
// Prints "PID MILLISECONDS" once the window is mapped and leaves the program running.

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr auto Patience = std::chrono::seconds(30);

xcb_atom_t Atom(xcb_connection_t *x, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, strlen(name), name), nullptr), &free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

std::string Property(xcb_connection_t *x, xcb_window_t window, xcb_atom_t property)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(
            x, xcb_get_property(x, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr),
        &free);
    if (!reply)
        return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       xcb_get_property_value_length(reply.get()));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s TITLE PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    // A server busy closing the last program's connections may turn one away.
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    for (int attempt = 0; xcb_connection_has_error(x) && attempt < 20; ++attempt) {
        xcb_disconnect(x);
        usleep(50'000);
        x = xcb_connect(nullptr, nullptr);
    }
    if (xcb_connection_has_error(x)) {
        fprintf(stderr, "bench_map_timer: cannot reach the X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_atom_t netWmName = Atom(x, "_NET_WM_NAME");
    // Without a window manager every top-level window is a child of the root, so
    // watching the root's children sees each one mapped.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip, so that the server watches before the program starts.
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(xcb_get_file_descriptor(x));
        // Whoever reads our report must not wait for the program, which lives on.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    pollfd watch {xcb_get_file_descriptor(x), POLLIN, 0};
    while (std::chrono::steady_clock::now() - start < Patience) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const auto now = std::chrono::steady_clock::now();
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            const xcb_window_t window
                = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
            free(event);
            if (mapped
                && (Property(x, window, netWmName) == title
                    || Property(x, window, XCB_ATOM_WM_NAME) == title)) {
                const std::chrono::duration<double, std::milli> elapsed = now - start;
                printf("%d %.2f\n", child, elapsed.count());
                return 0;
            }
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            fprintf(stderr, "bench_map_timer: %s ended before showing \"%s\"\n", argv[2],
                    title.c_str());
            return 1;
        }
        poll(&watch, 1, 10);
    }
    fprintf(stderr, "bench_map_timer: no window \"%s\" within %lld s\n", title.c_str(),
            static_cast<long long>(Patience.count()));
    kill(child, SIGKILL);
    return 1;
}
