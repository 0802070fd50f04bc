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
//
//   x_probe fade WINDOW X Y WIDTH HEIGHT SECONDS PERIOD FULL COLOURS
//     Reads the rectangle of a fading caption for SECONDS. Each reading is
//     taken as the colour step of its strongest pixel, the fade going from
//     the rectangle's commonest colour to FULL (rrggbb) over COLOURS steps.
//     From the first step seen on, each change must be to the next step of
//     the swing between step 1 and the full colour, but for the first one
//     when a step showed before the window's first paint. A step skipped
//     although the probe read again within PERIOD is printed as "LOST ...",
//     a step that lasted longer than 1.5 PERIOD as "LONG ...", a reading
//     that is no step as "NONE ...", and the exit status is then 1; 2 when
//     no step showed.
//
//   Both print "ready" once connected. WINDOW is a window's id, or the
//   title of a top-level window that is to show: the probe then waits for it
//   and reads from the moment it shows, before the window's first paint.

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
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

// Windows of the list may be gone by the time they are asked about.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

// The program may hand the window manager its titles without the spaces
// they begin with.
std::string withoutLeadingSpaces(const std::string& title)
{
    return title.substr(std::min(title.find_first_not_of(' '), title.size()));
}

// The top-level window of the window manager's client list with this name,
// once it is viewable, or None after a minute.
Window shownWindowNamed(Display* display, const std::string& title)
{
    XSetErrorHandler(ignoreError);
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const double giveUp = nowMilliseconds() + 60'000;
    while (nowMilliseconds() < giveUp) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, DefaultRootWindow(display), clientList, 0, 4096, False, XA_WINDOW, &type,
                           &format, &count, &after, &data);
        std::vector<Window> clients;
        if (data != nullptr && format == 32)
            clients.assign(reinterpret_cast<Window*>(data), reinterpret_cast<Window*>(data) + count);
        if (data != nullptr)
            XFree(data);
        for (const Window client : clients) {
            unsigned char* text = nullptr;
            if (XGetWindowProperty(display, client, name, 0, 1024, False, utf8, &type, &format, &count, &after,
                                   &text) != Success || text == nullptr)
                continue;
            const bool named = withoutLeadingSpaces(std::string(reinterpret_cast<char*>(text), count))
                == withoutLeadingSpaces(title);
            XFree(text);
            XWindowAttributes attributes;
            if (named && XGetWindowAttributes(display, client, &attributes) && attributes.map_state == IsViewable)
                return client;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return None;
}

// The window given by its id, or by its title: then the window that shows
// after "ready" is printed, from the moment it does.
Window windowOf(Display* display, const char* given)
{
    std::printf("ready\n");
    std::fflush(stdout);
    char* end = nullptr;
    const unsigned long id = std::strtoul(given, &end, 0);
    if (*given != '\0' && *end == '\0')
        return Window(id);
    const Window window = shownWindowNamed(display, given);
    if (window == None)
        std::fprintf(stderr, "x_probe: no window \"%s\" showed\n", given);
    return window;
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

// Reads a rectangle of a window again and again for the given seconds;
// each reading is what judge makes of the rectangle's picture, with its time
// from the start. Nothing when the window cannot be read.
template <class Judge>
auto sample(Display* display, Window window, int x, int y, unsigned width, unsigned height, double seconds,
            Judge judge) -> std::optional<std::vector<std::pair<double, decltype(judge(std::declval<XImage&>()))>>>
{
    std::vector<std::pair<double, decltype(judge(std::declval<XImage&>()))>> readings;
    const double start = nowMilliseconds();
    while (nowMilliseconds() - start < seconds * 1000) {
        XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
        const double time = nowMilliseconds();
        if (image == nullptr) {
            std::fprintf(stderr, "x_probe: the window cannot be read\n");
            return std::nullopt;
        }
        readings.emplace_back(time - start, judge(*image));
        XDestroyImage(image);
        std::this_thread::sleep_for(kReadingPause);
    }
    return readings;
}

int looks(Display* display, Window window, int x, int y, unsigned width, unsigned height, double seconds,
          double period)
{
    if (window == None)
        return 3;
    const auto sampled = sample(display, window, x, y, width, height, seconds, hashOf);
    if (!sampled)
        return 3;
    std::vector<Reading> readings;
    for (const auto& [time, look] : *sampled)
        readings.push_back({time, look});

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

struct Colour {
    int red, green, blue;
    bool operator==(const Colour&) const = default;
};

Colour colourOf(unsigned long pixel)
{
    return {int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff)};
}

// The colour step a reading shows, by its pixel farthest from its commonest
// colour, the caption's background: 0 with no letters, -1 for no step.
int stepOf(XImage& image, Colour full, int colours)
{
    std::unordered_map<unsigned long, int> counts;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            ++counts[XGetPixel(&image, x, y) & 0xffffff];
    const auto commonest = std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; });
    const Colour background = colourOf(commonest->first);
    const auto distance = [&background](Colour colour) {
        return std::abs(colour.red - background.red) + std::abs(colour.green - background.green)
            + std::abs(colour.blue - background.blue);
    };
    Colour strongest = background;
    for (const auto& [pixel, count] : counts)
        if (distance(colourOf(pixel)) > distance(strongest))
            strongest = colourOf(pixel);
    if (strongest == background)
        return 0;
    const auto channel = [colours](int from, int to, int step) {
        return from + int(std::lround(double(step) * (to - from) / (colours - 1)));
    };
    for (int step = 1; step < colours; ++step) {
        const Colour colour {channel(background.red, full.red, step), channel(background.green, full.green, step),
                             channel(background.blue, full.blue, step)};
        if (std::abs(colour.red - strongest.red) <= 1 && std::abs(colour.green - strongest.green) <= 1
            && std::abs(colour.blue - strongest.blue) <= 1)
            return step;
    }
    return -1;
}

int fade(Display* display, Window window, int x, int y, unsigned width, unsigned height, double seconds,
         double period, Colour full, int colours)
{
    struct StepReading {
        double time;
        int step;
    };
    const auto sampled = sample(display, window, x, y, width, height, seconds,
                                [&](XImage& image) { return stepOf(image, full, colours); });
    if (!sampled)
        return 3;
    std::vector<StepReading> readings;
    for (const auto& [time, step] : *sampled)
        readings.push_back({time, step});

    // Before its first paint a window that has just shown holds what lay
    // beneath it, which may look like a step: a step seen from the very
    // first reading on may be that, and is not checked with its change.
    const auto first = std::ranges::find_if(readings, [](const StepReading& reading) { return reading.step > 0; });
    if (first == readings.end()) {
        std::printf("no step showed\n");
        return 2;
    }
    const bool unsureStart = first == readings.begin();
    const int top = colours - 1;
    int faults = 0, direction = 0, looks = 0, heldUp = 0;
    double longest = 0;
    size_t lookStart = size_t(first - readings.begin());
    for (size_t index = lookStart + 1; index < readings.size(); ++index) {
        const StepReading& before = readings[index - 1];
        const StepReading& reading = readings[index];
        if (reading.step <= 0) {
            ++faults;
            std::printf("NONE of the steps at %.1f ms\n", reading.time);
            continue;
        }
        if (reading.step == before.step)
            continue;
        const int from = readings[lookStart].step;
        if (unsureStart && lookStart == 0) {
            lookStart = index;
            continue;
        }
        // The steps seen so far set the direction; at either end it turns.
        const int heading = from == top ? -1 : from == 1 ? 1 : direction;
        const bool next = heading != 0 ? reading.step == from + heading : std::abs(reading.step - from) == 1;
        if (!next && reading.time - before.time < period) {
            ++faults;
            std::printf("LOST steps: %d to %d at %.1f ms\n", from, reading.step, reading.time);
        }
        direction = reading.step > from ? 1 : -1;
        bool held = false;
        for (size_t between = lookStart + 1; between <= index; ++between)
            held = held || readings[between].time - readings[between - 1].time > kHeldUpMilliseconds;
        // The step lasted at least from its first reading to its last one.
        const double lasted = before.time - readings[lookStart].time;
        if (held) {
            ++heldUp;
        } else {
            longest = std::max(longest, lasted);
            if (lasted > period * 1.5) {
                ++faults;
                std::printf("LONG step %d of at least %.1f ms from %.1f ms\n", from, lasted,
                            readings[lookStart].time);
            }
        }
        ++looks;
        lookStart = index;
    }
    std::printf("%zu readings, the first step %d at %.1f ms, %d steps, the longest at least %.1f ms, "
                "%d not measured (the probe held up)\n",
                readings.size(), first->step, first->time, looks, longest, heldUp);
    return faults > 0 ? 1 : 0;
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
        status = looks(display, windowOf(display, argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                       unsigned(std::atoi(argv[5])), unsigned(std::atoi(argv[6])), std::atof(argv[7]),
                       std::atof(argv[8]));
    else if (argc == 11 && std::strcmp(argv[1], "fade") == 0)
        status = fade(display, windowOf(display, argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), unsigned(std::atoi(argv[5])),
                      unsigned(std::atoi(argv[6])), std::atof(argv[7]), std::atof(argv[8]),
                      colourOf(std::strtoul(argv[9], nullptr, 16)), std::atoi(argv[10]));
    else
        std::fprintf(stderr, "usage: x_probe pointer SECONDS | x_probe looks WINDOW X Y WIDTH HEIGHT SECONDS PERIOD"
                     " | x_probe fade WINDOW X Y WIDTH HEIGHT SECONDS PERIOD FULL COLOURS\n");
    XCloseDisplay(display);
    return status;
}
