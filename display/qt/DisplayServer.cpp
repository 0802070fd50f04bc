#include "display/DisplayServer.h"
#include "display/UnixDisplay.h"

// Built without xcb, Qt chooses its platform itself, and a named X display
// is left for Qt to judge.

namespace platform {

void ChooseDisplayPlatform() {}

bool XDisplayAnswers(const QStringList&)
{
    return true;
}

void ReleaseDisplayProbe() {}

} // namespace platform
