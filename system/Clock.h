#pragma once

#include <QtGlobal>

#include <chrono>

namespace platform {

// Milliseconds of the system's monotonic clock, from an arbitrary origin: the
// one time base of the animations, of the steps they hand over, of the
// moments those steps are shown at and of the splash screens' waits.
inline qint64 MonotonicMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The same clock as an unsigned 32-bit count that wraps round to 0, as the
// splash sequence reads it.
inline quint32 GetTickCount()
{
    return static_cast<quint32>(MonotonicMilliseconds());
}

} // namespace platform
