// Loaded into the program (LD_PRELOAD) by the slow-pictures test: every pread
// of the file named SORTIVA_SLOW_FILE (its name alone, in any folder) takes
// SORTIVA_SLOW_READ_MS more, as from a slow network share. A load then lasts
// long enough for the busy pointer to show and for keys to be given during
// it, on a fast machine too.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>

namespace {

bool isSlowFile(int descriptor)
{
    static const char* const name = std::getenv("SORTIVA_SLOW_FILE");
    if (name == nullptr || *name == '\0')
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[4096];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    const char* base = std::strrchr(path, '/');
    return std::strcmp(base != nullptr ? base + 1 : path, name) == 0;
}

long readDelayMilliseconds()
{
    const char* const value = std::getenv("SORTIVA_SLOW_READ_MS");
    return value != nullptr ? std::atol(value) : 0;
}

void slowDown(int descriptor)
{
    static const long milliseconds = readDelayMilliseconds();
    if (milliseconds > 0 && isSlowFile(descriptor))
        usleep(static_cast<useconds_t>(milliseconds * 1000));
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t pread(int descriptor, void* buffer, size_t count, off_t offset)
{
    static const auto call = next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    slowDown(descriptor);
    return call(descriptor, buffer, count, offset);
}

ssize_t pread64(int descriptor, void* buffer, size_t count, off_t offset)
{
    static const auto call = next<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    slowDown(descriptor);
    return call(descriptor, buffer, count, offset);
}

} // extern "C"
