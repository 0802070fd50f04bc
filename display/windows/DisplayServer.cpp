#include "display/DisplayServer.h"

// On Windows the program always has the desktop to show its windows on, and
// Qt's own platform for it.

namespace platform {

void ChooseDisplayPlatform() {}

QString MissingDisplay()
{
    return {};
}

void ReleaseDisplayProbe() {}

} // namespace platform
