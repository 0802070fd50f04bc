// Loaded into the program (LD_PRELOAD) by the start-up test: ends it at once,
// with exit code 97 and a line naming the call, when anything changes the
// process's environment while fontconfig reads it on another thread. glibc's
// getenv takes no lock, and a setenv that grows the table frees the one a
// reader is going through. fontconfig's reading is held up for a moment, so
// that a change made at any point of it is caught, not only a lucky one.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<int> g_readers{0};

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void refuseChange(const char* call, const char* variable)
{
    if (g_readers.load() == 0)
        return;
    char line[256];
    const int length = std::snprintf(line, sizeof line,
                                     "environment_guard: %s(%s) while fontconfig reads the environment\n", call,
                                     variable != nullptr ? variable : "");
    if (length > 0)
        (void)!write(STDERR_FILENO, line, static_cast<size_t>(length));
    _exit(97);
}

} // namespace

extern "C" {

int FcInit()
{
    static const auto init = next<int (*)()>("FcInit");
    static std::atomic<bool> heldUp{false};
    ++g_readers;
    if (!heldUp.exchange(true))
        usleep(300 * 1000);
    const int result = init();
    --g_readers;
    return result;
}

int setenv(const char* name, const char* value, int overwrite)
{
    refuseChange("setenv", name);
    static const auto call = next<int (*)(const char*, const char*, int)>("setenv");
    return call(name, value, overwrite);
}

int unsetenv(const char* name)
{
    refuseChange("unsetenv", name);
    static const auto call = next<int (*)(const char*)>("unsetenv");
    return call(name);
}

int putenv(char* assignment)
{
    refuseChange("putenv", assignment);
    static const auto call = next<int (*)(char*)>("putenv");
    return call(assignment);
}

int clearenv()
{
    refuseChange("clearenv", nullptr);
    static const auto call = next<int (*)()>("clearenv");
    return call();
}

} // extern "C"
