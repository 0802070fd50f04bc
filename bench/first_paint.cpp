// Waits for a window with exactly the given title to show on the X display
// and to be painted, and prints how many milliseconds after the given start
// time that happened: the time from a program's start to its window's first
// paint, seen from outside the program.
//
// usage: first_paint TITLE START_NS [TIMEOUT_S]
//   START_NS: the start, in nanoseconds of the real-time clock (date +%s%N)
// Prints first_paint_ms=... and window=... (the window's id).
//
// A window that X shows before its program has painted it is black; the
// first pixel of the client area that is not black is the program's paint.

#include "display/xcb/XcbReply.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::int64_t nowNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

class Display {
public:
    Display() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection) != 0)
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_clientList = atom(m_connection, "_NET_CLIENT_LIST");
        m_windowName = atom(m_connection, "_NET_WM_NAME");
        m_utf8 = atom(m_connection, "UTF8_STRING");
    }
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool usable() const { return xcb_connection_has_error(m_connection) == 0; }

    // The managed window with exactly this title, or none. Sortiva hands
    // the manager its titles without their leading spaces.
    xcb_window_t windowTitled(const std::string& title) const
    {
        const std::string managed = title.substr(std::min(title.find_first_not_of(' '), title.size()));
        auto list = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, m_clientList, XCB_ATOM_WINDOW, 0, 4096), nullptr));
        if (!list)
            return XCB_WINDOW_NONE;
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
        const int count = xcb_get_property_value_length(list.get()) / int(sizeof(xcb_window_t));
        for (int index = 0; index < count; ++index) {
            const std::string shown = titleOf(windows[index]);
            if (shown == title || shown == managed)
                return windows[index];
        }
        return XCB_WINDOW_NONE;
    }

    // Whether the window shows and its client area's pixel at (2, 2) is no
    // longer black.
    bool painted(xcb_window_t window) const
    {
        auto attributes = owned(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            return false;
        auto image = owned(xcb_get_image_reply(
            m_connection, xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 2, 2, 1, 1, ~0u), nullptr));
        if (!image || xcb_get_image_data_length(image.get()) < 3)
            return false;
        const uint8_t* pixel = xcb_get_image_data(image.get());
        return (pixel[0] | pixel[1] | pixel[2]) != 0;
    }

private:
    std::string titleOf(xcb_window_t window) const
    {
        auto name = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_windowName, m_utf8, 0, 1024), nullptr));
        if (!name)
            return {};
        return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                           size_t(xcb_get_property_value_length(name.get())));
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_clientList = XCB_ATOM_NONE;
    xcb_atom_t m_windowName = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_paint TITLE START_NS [TIMEOUT_S]\n");
        return 2;
    }
    const std::string title = argv[1];
    const std::int64_t start = std::strtoll(argv[2], nullptr, 10);
    const double timeoutSeconds = argc > 3 ? std::strtod(argv[3], nullptr) : 60.0;
    const Display display;
    if (!display.usable()) {
        std::fprintf(stderr, "first_paint: cannot open the X display\n");
        return 1;
    }
    const std::int64_t deadline = nowNanoseconds() + std::int64_t(timeoutSeconds * 1e9);
    xcb_window_t window = XCB_WINDOW_NONE;
    while (nowNanoseconds() < deadline) {
        if (window == XCB_WINDOW_NONE)
            window = display.windowTitled(title);
        if (window != XCB_WINDOW_NONE && display.painted(window)) {
            std::printf("first_paint_ms=%.1f\nwindow=%u\n", double(nowNanoseconds() - start) / 1e6, window);
            return 0;
        }
        usleep(1000);
    }
    std::fprintf(stderr, "first_paint: no painted window \"%s\" after %.0f s\n", title.c_str(), timeoutSeconds);
    return 1;
}
