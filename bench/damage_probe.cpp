// Adds up the area that the X server really draws into a window and its
// children over a number of seconds, whatever draws it: Qt's repaints and
// copies made within the server alike. Seen from outside the program through
// the DAMAGE extension, one rectangle per drawing request.
//
// usage: damage_probe WINDOW SECONDS
//   WINDOW: the window's id, decimal or 0x-hexadecimal
// Prints drawn_px_per_s=... and drawings_per_s=...

#include "display/xcb/XcbReply.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <poll.h>

namespace {

[[noreturn]] void fail(const char* message)
{
    std::fprintf(stderr, "damage_probe: %s\n", message);
    std::exit(1);
}

double nowSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        fail("usage: damage_probe WINDOW SECONDS");
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    const double seconds = std::atof(argv[2]);
    if (window == 0 || seconds <= 0)
        fail("usage: damage_probe WINDOW SECONDS");

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        fail("cannot open the display");
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_damage_id);
    if (extension == nullptr || !extension->present)
        fail("the X server has no DAMAGE extension");
    const auto version = owned(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    if (version == nullptr)
        fail("the DAMAGE extension did not answer");

    // Raw rectangles: one event per drawing, not merged into a region.
    const xcb_damage_damage_t damage = xcb_generate_id(connection);
    if (const auto error = owned(xcb_request_check(
            connection, xcb_damage_create_checked(connection, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES))))
        fail("cannot watch the window (is the id right?)");

    const int fd = xcb_get_file_descriptor(connection);
    const double start = nowSeconds();
    const double end = start + seconds;
    std::uint64_t pixels = 0;
    std::uint64_t drawings = 0;
    for (double now = start; now < end; now = nowSeconds()) {
        pollfd readable {fd, POLLIN, 0};
        poll(&readable, 1, int((end - now) * 1000) + 1);
        while (const auto event = owned(xcb_poll_for_event(connection))) {
            if ((event->response_type & 0x7f) != extension->first_event + XCB_DAMAGE_NOTIFY)
                continue;
            const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
            if (nowSeconds() > end)
                break;
            pixels += std::uint64_t(notify->area.width) * notify->area.height;
            ++drawings;
        }
        if (xcb_connection_has_error(connection))
            fail("the connection to the display broke");
    }
    const double elapsed = nowSeconds() - start;
    std::printf("drawn_px_per_s=%.1f\ndrawings_per_s=%.2f\n", double(pixels) / elapsed, double(drawings) / elapsed);
    xcb_damage_destroy(connection, damage);
    xcb_disconnect(connection);
    return 0;
}
