#pragma once

namespace platform {

// Makes assistive technology read the program as a person sees it: each
// screen is a window named by its title without the leading spaces, the
// application lists only the windows that show, and a screen leaves out the
// controls that report themselves invisible, such as decorations.
void InstallScreenAccessibility();

} // namespace platform
