#pragma once

#include <QtGlobal>

#include <chrono>

namespace widgets {

// Milliseconds of the system's monotonic clock, from an arbitrary origin: the
// one time base of the animations, of the steps they hand over and of the
// moments those steps are shown at.
inline qint64 monotonicMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace widgets
