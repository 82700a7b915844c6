// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints a checksum of what the screen shows in a rectangle, so that a script
// can tell when it changes; or the bounding box of the pixels in the rectangle
// that have a colour (or, with --bounds-not, that have another colour), as X Y
// WIDTH HEIGHT on the screen, or nothing when there are none; or, with
// --commonest, the colour most of the rectangle shows, as RRGGBB. With --keep
// it keeps what the rectangle shows in a file, and with --new-since it prints
// the bounding box of the pixels that changed since, and the colour most of
// those show, as X Y WIDTH HEIGHT RRGGBB. A compositor's windows have no X
// window each, so only their pixels tell where they are.
//
// Usage: smoke_look_at [--bounds RRGGBB | --bounds-not RRGGBB | --commonest
//                       | --keep FILE | --new-since FILE] X Y WIDTH HEIGHT
//        (on the screen of $DISPLAY)

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
std::uint32_t Rgb(const std::uint8_t *data, int index)
{
    const std::uint8_t *pixel = data + 4 * index;
    return pixel[2] << 16 | pixel[1] << 8 | pixel[0];
}

// The bounding box of the pixels chosen, and the colour most of them show.
class Chosen {
public:
    Chosen(int width, int height) : m_width(width), m_left(width), m_top(height) { }

    void Add(int index, std::uint32_t rgb)
    {
        const int row = index / m_width, column = index % m_width;
        m_left = std::min(m_left, column);
        m_right = std::max(m_right, column);
        m_top = std::min(m_top, row);
        m_bottom = std::max(m_bottom, row);
        ++m_counts[rgb];
    }

    bool Any() const { return m_right >= 0; }

    void PrintBounds(int x, int y) const
    {
        std::printf("%d %d %d %d", x + m_left, y + m_top, m_right - m_left + 1,
                    m_bottom - m_top + 1);
    }

    void PrintCommonest() const
    {
        const auto commonest = std::max_element(
            m_counts.begin(), m_counts.end(), [](auto &a, auto &b) { return a.second < b.second; });
        std::printf("%06X", static_cast<unsigned>(commonest->first));
    }

private:
    int m_width, m_left, m_top, m_right = -1, m_bottom = -1;
    std::map<std::uint32_t, int> m_counts;
};

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool withValue = argc == 7
        && (mode == "--bounds" || mode == "--bounds-not" || mode == "--keep"
            || mode == "--new-since");
    const bool commonest = argc == 6 && mode == "--commonest";
    if (argc != 5 && !withValue && !commonest) {
        std::fprintf(stderr,
                     "usage: %s [--bounds RRGGBB | --bounds-not RRGGBB | --commonest "
                     "| --keep FILE | --new-since FILE] X Y WIDTH HEIGHT\n",
                     argv[0]);
        return 2;
    }
    char **rectangle = argv + (withValue ? 3 : commonest ? 2 : 1);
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
    if (argc == 5) {
        PrintChecksum(data, length);
        return 0;
    }
    if (pixels->depth != 24 || length != 4 * width * height) {
        std::fprintf(stderr, "the screen's pixels are not 32-bit words\n");
        return 1;
    }
    if (mode == "--keep") {
        std::ofstream kept(argv[2], std::ios::binary);
        kept.write(reinterpret_cast<const char *>(data), length);
        return kept.good() ? 0 : 1;
    }
    std::vector<std::uint8_t> before;
    if (mode == "--new-since") {
        std::ifstream kept(argv[2], std::ios::binary);
        before.assign(std::istreambuf_iterator<char>(kept), {});
        if (before.size() != std::size_t(length)) {
            std::fprintf(stderr, "%s holds no rectangle of this size\n", argv[2]);
            return 1;
        }
    }
    const std::uint32_t colour
        = mode == "--bounds" || mode == "--bounds-not" ? std::strtoul(argv[2], nullptr, 16) : 0;
    Chosen chosen(width, height);
    for (int i = 0; i < width * height; ++i) {
        const std::uint32_t rgb = Rgb(data, i);
        if ((mode == "--bounds" && rgb == colour) || (mode == "--bounds-not" && rgb != colour)
            || (mode == "--new-since" && rgb != Rgb(before.data(), i)) || commonest)
            chosen.Add(i, rgb);
    }
    if (!chosen.Any())
        return 0;
    if (mode != "--commonest")
        chosen.PrintBounds(x, y);
    if (mode == "--new-since")
        std::printf(" ");
    if (mode == "--commonest" || mode == "--new-since")
        chosen.PrintCommonest();
    std::printf("\n");
    return 0;
}
