#pragma once

namespace platform {

// The display as the screens see it.

// Full width of the primary display, in pixels.
int ScreenWidth();

// The hourglass pointer over all of the program's windows, or the arrow,
// at once.
void SetBusyCursor(bool busy);

} // namespace platform
