// What the X server shows, read from the server itself for the end-to-end
// tests, a few milliseconds apart.
//
//   x_probe pointer SECONDS
//     Prints "ready" once connected, waits for a window to come under the
//     pointer, then for SECONDS prints the pointer's name and size each time
//     they change, with the milliseconds since the window came:
//     "MS NAME WIDTHxHEIGHT".
//
//   x_probe looks WINDOW X Y WIDTH HEIGHT SECONDS PERIOD
//     Reads the rectangle of the window for SECONDS and measures how long
//     each look lasted. A look that lasted longer than 1.5 PERIOD while the
//     probe read on without being held up itself is printed as "LONG ..."
//     and the exit status is 1; 2 when the rectangle never changed.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// A pause between two readings longer than this means the probe itself was
// held up: what it measured across it says nothing.
constexpr double kHeldUpMilliseconds = 20;
constexpr auto kReadingPause = std::chrono::milliseconds(2);

double nowMilliseconds()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

int pointer(Display* display, double seconds)
{
    int event = 0;
    int error = 0;
    if (!XFixesQueryExtension(display, &event, &error)) {
        std::fprintf(stderr, "x_probe: no XFIXES\n");
        return 3;
    }
    const Window root = DefaultRootWindow(display);
    std::printf("ready\n");
    std::fflush(stdout);
    const double giveUp = nowMilliseconds() + 60'000;
    while (true) {
        Window rootReturned = 0;
        Window child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        XQueryPointer(display, root, &rootReturned, &child, &rootX, &rootY, &x, &y, &mask);
        if (child != None)
            break;
        if (nowMilliseconds() > giveUp) {
            std::fprintf(stderr, "x_probe: no window came under the pointer\n");
            return 3;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double came = nowMilliseconds();
    std::string last;
    while (nowMilliseconds() - came < seconds * 1000) {
        XFixesCursorImage* image = XFixesGetCursorImage(display);
        if (image == nullptr)
            return 3;
        const std::string name = image->name != nullptr && *image->name != '\0' ? image->name : "-";
        const std::string shown = name + " " + std::to_string(image->width) + "x" + std::to_string(image->height);
        XFree(image);
        if (shown != last) {
            std::printf("%.0f %s\n", nowMilliseconds() - came, shown.c_str());
            std::fflush(stdout);
            last = shown;
        }
        std::this_thread::sleep_for(kReadingPause);
    }
    return 0;
}

struct Reading {
    double time;
    std::uint64_t look;
};

std::uint64_t hashOf(const XImage& image)
{
    std::uint64_t hash = 1469598103934665603ULL;
    const auto* bytes = reinterpret_cast<const unsigned char*>(image.data);
    const size_t size = size_t(image.bytes_per_line) * size_t(image.height);
    for (size_t index = 0; index < size; ++index)
        hash = (hash ^ bytes[index]) * 1099511628211ULL;
    return hash;
}

int looks(Display* display, Window window, int x, int y, unsigned width, unsigned height, double seconds,
          double period)
{
    std::vector<Reading> readings;
    const double start = nowMilliseconds();
    while (nowMilliseconds() - start < seconds * 1000) {
        XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
        const double time = nowMilliseconds();
        if (image == nullptr) {
            std::fprintf(stderr, "x_probe: the window cannot be read\n");
            return 3;
        }
        readings.push_back({time - start, hashOf(*image)});
        XDestroyImage(image);
        std::this_thread::sleep_for(kReadingPause);
    }

    // The first reading of each look; the first and the last look are cut
    // by the start and the end of the readings.
    std::vector<size_t> changes;
    for (size_t index = 1; index < readings.size(); ++index)
        if (readings[index].look != readings[index - 1].look)
            changes.push_back(index);
    if (changes.size() < 2) {
        std::printf("the rectangle never changed look\n");
        return 2;
    }
    const double limit = period * 1.5;
    int longLooks = 0;
    int heldUp = 0;
    double longest = 0;
    for (size_t change = 0; change + 1 < changes.size(); ++change) {
        const size_t first = changes[change];
        const size_t next = changes[change + 1];
        bool held = false;
        for (size_t index = first; index <= next; ++index)
            held = held || readings[index].time - readings[index - 1].time > kHeldUpMilliseconds;
        // The look lasted at least from its first reading to its last one.
        const double lasted = readings[next - 1].time - readings[first].time;
        if (held) {
            ++heldUp;
            continue;
        }
        longest = std::max(longest, lasted);
        if (lasted > limit) {
            ++longLooks;
            std::printf("LONG look of at least %.1f ms from %.1f ms\n", lasted, readings[first].time);
        }
    }
    std::printf("%zu readings, %zu looks, the longest at least %.1f ms, %d not measured (the probe held up)\n",
                readings.size(), changes.size() - 1, longest, heldUp);
    return longLooks > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x_probe: no display\n");
        return 3;
    }
    int status = 3;
    if (argc == 3 && std::strcmp(argv[1], "pointer") == 0)
        status = pointer(display, std::atof(argv[2]));
    else if (argc == 9 && std::strcmp(argv[1], "looks") == 0)
        status = looks(display, Window(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]), std::atoi(argv[4]),
                       unsigned(std::atoi(argv[5])), unsigned(std::atoi(argv[6])), std::atof(argv[7]),
                       std::atof(argv[8]));
    else
        std::fprintf(stderr, "usage: x_probe pointer SECONDS | x_probe looks WINDOW X Y WIDTH HEIGHT SECONDS PERIOD\n");
    XCloseDisplay(display);
    return status;
}
