// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints a checksum of what the screen shows in a rectangle, so that a script
// can tell when it changes.
//
// Usage: smoke_look_at X Y WIDTH HEIGHT      (on the screen of $DISPLAY)

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x(
        xcb_connect(nullptr, &screenNumber), &xcb_disconnect);
    if (xcb_connection_has_error(x.get())) {
        std::fprintf(stderr, "cannot reach the X server\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x.get()));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const auto image
        = xcb_get_image(x.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screens.data->root, std::atoi(argv[1]),
                        std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> pixels(
        xcb_get_image_reply(x.get(), image, nullptr), &free);
    if (!pixels) {
        std::fprintf(stderr, "cannot read the screen there\n");
        return 1;
    }
    // FNV-1a over the pixels.
    std::uint64_t hash = 14695981039346656037u;
    const std::uint8_t *data = xcb_get_image_data(pixels.get());
    for (int i = 0; i < xcb_get_image_data_length(pixels.get()); ++i)
        hash = (hash ^ data[i]) * 1099511628211u;
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
    return 0;
}
