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
//
// Or watches the hints of the program as the window manager sees them come
// and go, the pointer moved as a person would move it and then left at rest.
// Each move is "MS:X,Y", MS after the start, to X,Y on the display; prints
// "watching", then "rest MS" after each move, "map MS" and "unmap MS"
// whenever a hint window (_NET_WM_WINDOW_TYPE_TOOLTIP) maps and unmaps, MS
// being milliseconds since the start on the monotonic clock, read as the
// server's word of the move (its answer to a request sent after it) or of
// the mapping comes in. Ends after SECONDS.
// usage: watch_window hints SECONDS MOVE...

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
#include <vector>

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

// Whether a window that maps is a hint: a window the manager does not
// manage, typed as a tool tip.
bool IsHint(xcb_connection_t* connection, const xcb_map_notify_event_t& map, xcb_atom_t type, xcb_atom_t toolTip)
{
    if (!map.override_redirect)
        return false;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, map.window, type, XCB_ATOM_ATOM, 0, 8),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return false;
    const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(types, types + count, toolTip) != types + count;
}

int WatchHints(xcb_connection_t* connection, double seconds, char** moves, int moveCount)
{
    struct Move {
        double at;
        int16_t x;
        int16_t y;
    };
    std::vector<Move> planned;
    for (int index = 0; index < moveCount; ++index) {
        double at = 0;
        int x = 0;
        int y = 0;
        if (std::sscanf(moves[index], "%lf:%d,%d", &at, &x, &y) != 3) {
            std::fprintf(stderr, "watch_window: a move is MS:X,Y, not %s\n", moves[index]);
            return 2;
        }
        planned.push_back({at, int16_t(x), int16_t(y)});
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t type = Atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t toolTip = Atom(connection, "_NET_WM_WINDOW_TYPE_TOOLTIP");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::printf("watching\n");
    std::fflush(stdout);

    const Clock::time_point start = Clock::now();
    const auto since = [start] { return Milliseconds(Clock::now() - start); };
    std::vector<xcb_window_t> hints;
    std::size_t next = 0;
    while (since() < seconds * 1000 && !xcb_connection_has_error(connection)) {
        if (next < planned.size() && since() >= planned[next].at) {
            xcb_warp_pointer(connection, XCB_NONE, root, 0, 0, 0, 0, planned[next].x, planned[next].y);
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
            std::printf("rest %.1f\n", since());
            std::fflush(stdout);
            ++next;
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const double received = since();
            // The server's own word only: Qt also sends the root a copy of
            // its unmapping, as a window that withdraws does.
            const uint8_t kind = event->response_type;
            if (kind == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (IsHint(connection, *map, type, toolTip)) {
                    hints.push_back(map->window);
                    std::printf("map %.1f\n", received);
                }
            } else if (kind == XCB_UNMAP_NOTIFY) {
                const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
                if (std::find(hints.begin(), hints.end(), unmap->window) != hints.end())
                    std::printf("unmap %.1f\n", received);
            }
            std::fflush(stdout);
            std::free(event);
        }
        // A short wait for the next event: the times are read as they come.
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&descriptor, 1, 1);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "hints") == 0) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            std::fprintf(stderr, "watch_window: no X server\n");
            return 2;
        }
        const int status = WatchHints(connection, std::atof(argv[2]), argv + 3, argc - 3);
        xcb_disconnect(connection);
        return status;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: watch_window WINDOW | watch_window hints SECONDS MOVE...\n");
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
