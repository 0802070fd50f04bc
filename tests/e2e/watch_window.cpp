// Watches a window of the program as the window manager does: sends it the
// _NET_WM_PING message every 50 ms and times the answers, and looks at the
// pointer's image through XFixes. Prints "watching" once it has begun, then
// "pointer other MS" or "pointer start MS" whenever the pointer's image
// changes, MS being when the image before was last seen (milliseconds since
// the epoch, as `date +%s%3N` gives them);
// at SIGTERM it ends and prints:
//   longest_unanswered_ms=N   the longest any ping waited for its answer
//                             (or is still waiting)
//   pings=P answered=A
//   other_pointer_ms=M        how long the pointer showed another image than
//                             the one it had at the start
// usage: watch_window WINDOW

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPingInterval = std::chrono::milliseconds(50);

volatile sig_atomic_t g_stop = 0;

void Stop(int)
{
    g_stop = 1;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The pointer's image, as one number: its size, hot spot and pixels.
std::size_t PointerImage(xcb_connection_t* connection)
{
    std::unique_ptr<xcb_xfixes_get_cursor_image_reply_t, decltype(&std::free)> reply(
        xcb_xfixes_get_cursor_image_reply(connection, xcb_xfixes_get_cursor_image(connection), nullptr),
        &std::free);
    if (!reply)
        return 0;
    const auto* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply.get());
    const int count = xcb_xfixes_get_cursor_image_cursor_image_length(reply.get());
    const std::string_view bytes(reinterpret_cast<const char*>(pixels), std::size_t(count) * sizeof(*pixels));
    return std::hash<std::string_view>{}(bytes) ^ (std::size_t(reply->width) << 1)
           ^ (std::size_t(reply->height) << 17) ^ (std::size_t(reply->xhot) << 33)
           ^ (std::size_t(reply->yhot) << 49);
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: watch_window WINDOW\n");
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "watch_window: no X server\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(connection, "_NET_WM_PING");
    // The answers go to the root window, to whoever listens there for
    // structure or substructure changes (Qt sends them as the former).
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 4, 0), nullptr));

    struct sigaction action {};
    action.sa_handler = Stop;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    std::map<uint32_t, Clock::time_point> waiting;
    uint32_t pings = 0;
    uint32_t answered = 0;
    Clock::duration longest{};
    Clock::duration otherPointer{};
    const std::size_t startPointer = PointerImage(connection);
    std::size_t lastPointer = startPointer;
    std::printf("watching\n");
    std::fflush(stdout);
    Clock::time_point nextPing = Clock::now();
    Clock::time_point lastLook = Clock::now();
    std::chrono::system_clock::time_point lastLookTime = std::chrono::system_clock::now();

    while (!g_stop && !xcb_connection_has_error(connection)) {
        const Clock::time_point now = Clock::now();
        if (now >= nextPing) {
            const std::size_t pointer = PointerImage(connection);
            if (pointer != startPointer)
                otherPointer += now - lastLook;
            if (pointer != lastPointer) {
                const auto lastSeen = std::chrono::duration_cast<std::chrono::milliseconds>(
                    lastLookTime.time_since_epoch());
                std::printf("pointer %s %lld\n", pointer == startPointer ? "start" : "other",
                            static_cast<long long>(lastSeen.count()));
                std::fflush(stdout);
                lastPointer = pointer;
            }
            lastLook = now;
            lastLookTime = std::chrono::system_clock::now();

            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = protocols;
            message.data.data32[0] = ping;
            message.data.data32[1] = ++pings;
            message.data.data32[2] = window;
            xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&message));
            xcb_flush(connection);
            waiting[pings] = now;
            nextPing = now + kPingInterval;
        }
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextPing - Clock::now());
        poll(&descriptor, 1, int(std::max<long>(0, wait.count())));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* answer = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (answer->type == protocols && answer->data.data32[0] == ping
                    && answer->data.data32[2] == window) {
                    if (const auto sent = waiting.find(answer->data.data32[1]); sent != waiting.end()) {
                        longest = std::max(longest, Clock::now() - sent->second);
                        waiting.erase(sent);
                        ++answered;
                    }
                }
            }
            std::free(event);
        }
    }
    const Clock::time_point end = Clock::now();
    for (const auto& [serial, sent] : waiting)
        longest = std::max(longest, end - sent);
    std::printf("longest_unanswered_ms=%.0f\npings=%u answered=%u\nother_pointer_ms=%.0f\n",
                Milliseconds(longest), pings, answered, Milliseconds(otherPointer));
    xcb_disconnect(connection);
    return 0;
}
