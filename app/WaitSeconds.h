#pragma once

#include "platform/Application.h"
#include "system/Clock.h"

#include <QtGlobal>
#include <functional>

// Waits until at least the given number of seconds has passed on the
// wrapping millisecond tick counter, dispatching meanwhile whatever is already
// queued so that the program's windows stay painted and movable. It never
// sleeps: between two readings of the counter it only dispatches.
//
// A wait the counter cannot measure (not a number, infinite, or 2^32 ms and
// more) raises a PlatformError rather than waiting for ever.
void WaitSeconds(double seconds, const std::function<quint32()>& tickCounter = platform::GetTickCount);
