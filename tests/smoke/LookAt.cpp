// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints a checksum of what the screen shows in a rectangle, so that a script
// can tell when it changes; or the bounding box of the pixels in the rectangle
// that have a colour (or, with --bounds-not, that have another colour), as X Y
// WIDTH HEIGHT on the screen, or nothing when there are none; or, with
// --commonest, the colour most of the rectangle shows, as RRGGBB. A compositor's
// windows have no X window each, so only their pixels tell where they are.
//
// Usage: smoke_look_at [--bounds RRGGBB | --bounds-not RRGGBB | --commonest] X Y WIDTH HEIGHT
//        (on the screen of $DISPLAY)

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

void PrintChecksum(const std::uint8_t *data, int length)
{
    // FNV-1a over the pixels.
    std::uint64_t hash = 14695981039346656037u;
    for (int i = 0; i < length; ++i)
        hash = (hash ^ data[i]) * 1099511628211u;
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
}

// The pixels come as 32-bit words of blue, green, red and a spare byte.
void PrintBounds(const std::uint8_t *data, int x, int y, int width, int height,
                 std::uint32_t colour, bool matching)
{
    int left = width, top = height, right = -1, bottom = -1;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::uint8_t *pixel = data + 4 * (row * width + column);
            const std::uint32_t rgb = pixel[2] << 16 | pixel[1] << 8 | pixel[0];
            if ((rgb == colour) != matching)
                continue;
            left = std::min(left, column);
            right = std::max(right, column);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    if (right >= 0)
        std::printf("%d %d %d %d\n", x + left, y + top, right - left + 1, bottom - top + 1);
}

// The colour of most pixels, such as a window's background among its texts.
void PrintCommonest(const std::uint8_t *data, int width, int height)
{
    std::map<std::uint32_t, int> counts;
    for (int i = 0; i < width * height; ++i) {
        const std::uint8_t *pixel = data + 4 * i;
        ++counts[pixel[2] << 16 | pixel[1] << 8 | pixel[0]];
    }
    const auto commonest = std::max_element(counts.begin(), counts.end(),
                                            [](auto &a, auto &b) { return a.second < b.second; });
    if (commonest != counts.end())
        std::printf("%06X\n", static_cast<unsigned>(commonest->first));
}

} // namespace

int main(int argc, char **argv)
{
    const bool bounds = argc == 7
        && (std::strcmp(argv[1], "--bounds") == 0 || std::strcmp(argv[1], "--bounds-not") == 0);
    const bool commonest = argc == 6 && std::strcmp(argv[1], "--commonest") == 0;
    if (argc != 5 && !bounds && !commonest) {
        std::fprintf(stderr,
                     "usage: %s [--bounds RRGGBB | --bounds-not RRGGBB | --commonest] "
                     "X Y WIDTH HEIGHT\n",
                     argv[0]);
        return 2;
    }
    char **rectangle = argv + (bounds ? 3 : commonest ? 2 : 1);
    const int x = std::atoi(rectangle[0]), y = std::atoi(rectangle[1]);
    const int width = std::atoi(rectangle[2]), height = std::atoi(rectangle[3]);
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, &screenNumber), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) {
        std::fprintf(stderr, "cannot reach the X server\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const auto image = xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP,
                                     screens.data->root, x, y, width, height, ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> pixels(
        xcb_get_image_reply(connection.get(), image, nullptr), &free);
    if (!pixels) {
        std::fprintf(stderr, "cannot read the screen there\n");
        return 1;
    }
    const std::uint8_t *data = xcb_get_image_data(pixels.get());
    const int length = xcb_get_image_data_length(pixels.get());
    if (!bounds && !commonest) {
        PrintChecksum(data, length);
        return 0;
    }
    if (pixels->depth != 24 || length != 4 * width * height) {
        std::fprintf(stderr, "the screen's pixels are not 32-bit words\n");
        return 1;
    }
    if (commonest) {
        PrintCommonest(data, width, height);
        return 0;
    }
    PrintBounds(data, x, y, width, height, std::strtoul(argv[2], nullptr, 16),
                std::strcmp(argv[1], "--bounds") == 0);
    return 0;
}
