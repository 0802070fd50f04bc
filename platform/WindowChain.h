#pragma once

class QApplication;

namespace platform {

// Keeps the program's shown windows together as one: the main window and
// the chain of screens opened over it. The window manager may minimise one
// of them alone, by its window menu, a key or a taskbar; the others then
// follow, so that the taskbar button, the main window's, shows the program
// minimised. Restoring any of them brings back all, with the top of the
// chain in front and taking the keys: the program never stays with every
// window minimised or blocked and none that takes input.
void KeepWindowsTogether(QApplication& application);

} // namespace platform
