// Counts the live QObjects of the program it is loaded into with
// LD_PRELOAD, and writes the count, a number and a new line, to the file that
// SORTIVA_CENSUS_FILE names, five times a second. The count comes from the
// hooks Qt keeps for the tools that watch objects: Qt calls one as each
// QObject is made and the other as each is destroyed. The program itself
// is left as it is.

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

class QObject;

// Qt's table of hooks for such tools: entry 1 is the table's length, 3 and 4
// the functions called for each object made and destroyed.
extern quintptr qtHookData[];

namespace {

constexpr int kHookCount = 1;
constexpr int kAddQObject = 3;
constexpr int kRemoveQObject = 4;

std::atomic<long long> g_liveObjects{0};

void ObjectMade(QObject*)
{
    g_liveObjects.fetch_add(1, std::memory_order_relaxed);
}

void ObjectDestroyed(QObject*)
{
    g_liveObjects.fetch_sub(1, std::memory_order_relaxed);
}

// Writes the count beside the file and renames it into place, so that a
// reader never sees half a number.
void WriteCount(const std::string& path)
{
    const std::string partial = path + ".partial";
    if (std::FILE* file = std::fopen(partial.c_str(), "w")) {
        std::fprintf(file, "%lld\n", g_liveObjects.load(std::memory_order_relaxed));
        std::fclose(file);
        std::rename(partial.c_str(), path.c_str());
    }
}

struct Census {
    Census()
    {
        const char* path = std::getenv("SORTIVA_CENSUS_FILE");
        if (path == nullptr || *path == '\0' || qtHookData[kHookCount] <= quintptr(kRemoveQObject))
            return;
        qtHookData[kAddQObject] = reinterpret_cast<quintptr>(&ObjectMade);
        qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(&ObjectDestroyed);
        // The writer lives as long as the process; the process's end stops it.
        std::thread([file = std::string(path)] {
            for (;;) {
                WriteCount(file);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        }).detach();
    }
};

const Census g_census;

} // namespace
