// A window manager for the end-to-end tests that forgets, as openbox does at
// times:
// - It drops the first frame request it is sent (_NET_REQUEST_FRAME_EXTENTS),
//   as openbox drops those that come in its first moments on the display, and
//   answers the later ones.
// - When the active window goes, it finds no other window to give the focus
//   to and gives it to none, as openbox does when its fallback finds none.
//   It comes to that late, as a busy manager does, and so undoes any focus a
//   program has set meanwhile without asking the manager; a request for a
//   window's activation (_NET_ACTIVE_WINDOW) is handled in its turn, after.
// It maps each window where the window asks to be, with no frame window of
// its own, and says what frame it would have: LEFT RIGHT TOP BOTTOM, unequal
// so that a window placed by its client size alone is seen off the centre.
// It lists the windows it shows, in the order they were mapped, as their
// stacking order (_NET_CLIENT_LIST_STACKING).
// Each request is logged on standard output: "dropped WINDOW" or
// "answered WINDOW" for a frame, "activated WINDOW", and "focus to none after
// WINDOW".
//
//   forgetful_manager LEFT RIGHT TOP BOTTOM

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// How late the manager comes to a window's going: far longer than a program
// takes to set the focus after it has hidden a window.
constexpr auto kLateBy = std::chrono::milliseconds(300);

bool g_otherManager = false;

int noteOtherManager(Display*, XErrorEvent* error)
{
    g_otherManager = g_otherManager || error->error_code == BadAccess;
    return 0;
}

void setCardinals(Display* display, Window window, Atom property, const long* values, int count)
{
    XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), count);
}

// A list of windows in a property of the root window.
void setRootWindows(Display* display, Atom property, const Window* windows, std::size_t count)
{
    XChangeProperty(display, DefaultRootWindow(display), property, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(windows), int(count));
}

// The keys to this window, or to none, and the display told which is active.
void focus(Display* display, Atom activeWindow, Window window)
{
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    setRootWindows(display, activeWindow, &window, 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: forgetful_manager LEFT RIGHT TOP BOTTOM\n");
        return 3;
    }
    const std::array<long, 4> frame{std::atol(argv[1]), std::atol(argv[2]), std::atol(argv[3]), std::atol(argv[4])};
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "forgetful_manager: no display\n");
        return 3;
    }
    const Window root = DefaultRootWindow(display);
    XSetErrorHandler(noteOtherManager);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    if (g_otherManager) {
        std::fprintf(stderr, "forgetful_manager: the display has a manager already\n");
        return 2;
    }

    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    const std::array<Atom, 4> supported{request, extents, activeWindow, clientList};
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported.data()), int(supported.size()));
    // Named the manager last, once it takes requests: the tests wait for this.
    const Window check = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
    const Atom supportingCheck = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    for (const Window window : {root, check})
        XChangeProperty(display, window, supportingCheck, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&check), 1);
    XFlush(display);

    bool dropped = false;
    Window active = None;
    std::vector<Window> shown;
    while (true) {
        XEvent event{};
        XNextEvent(display, &event);
        switch (event.type) {
        case ClientMessage:
            if (event.xclient.message_type == activeWindow) {
                active = event.xclient.window;
                focus(display, activeWindow, active);
                std::printf("activated 0x%lx\n", active);
                std::fflush(stdout);
                break;
            }
            if (event.xclient.message_type != request)
                break;
            if (!dropped) {
                dropped = true;
                std::printf("dropped 0x%lx\n", event.xclient.window);
            } else {
                setCardinals(display, event.xclient.window, extents, frame.data(), int(frame.size()));
                std::printf("answered 0x%lx\n", event.xclient.window);
            }
            std::fflush(stdout);
            break;
        case MapRequest: {
            const Window window = event.xmaprequest.window;
            setCardinals(display, window, extents, frame.data(), int(frame.size()));
            const std::array<long, 2> normal{NormalState, None};
            XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(normal.data()), int(normal.size()));
            XMapWindow(display, window);
            if (std::find(shown.begin(), shown.end(), window) == shown.end())
                shown.push_back(window);
            setRootWindows(display, clientList, shown.data(), shown.size());
            active = window;
            focus(display, activeWindow, active);
            break;
        }
        case UnmapNotify: {
            // The program's own notice of a window it withdraws comes as well.
            if (event.xunmap.send_event)
                break;
            std::erase(shown, event.xunmap.window);
            setRootWindows(display, clientList, shown.data(), shown.size());
            if (event.xunmap.window != active)
                break;
            std::this_thread::sleep_for(kLateBy);
            focus(display, activeWindow, None);
            std::printf("focus to none after 0x%lx\n", active);
            std::fflush(stdout);
            active = None;
            break;
        }
        case ConfigureRequest: {
            const XConfigureRequestEvent& asked = event.xconfigurerequest;
            XWindowChanges changes{};
            changes.x = asked.x;
            changes.y = asked.y;
            changes.width = asked.width;
            changes.height = asked.height;
            changes.border_width = asked.border_width;
            changes.sibling = asked.above;
            changes.stack_mode = asked.detail;
            XConfigureWindow(display, asked.window, static_cast<unsigned>(asked.value_mask), &changes);
            break;
        }
        default:
            break;
        }
        // A window that went before its request was handled is no fault.
        XSync(display, False);
    }
}
