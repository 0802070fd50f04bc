#include "display/ProgramButton.h"

// The window manager gives the program its one taskbar entry, for the main
// window; the screens opened over it are owned and left out.

namespace platform {

class ProgramButton::Native {};

ProgramButton::ProgramButton(std::function<void()>) {}

ProgramButton::~ProgramButton() = default;

void ProgramButton::setTitle(const QString&) {}

} // namespace platform
