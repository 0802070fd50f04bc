#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace platform {

// The program's one button on the system's taskbar, for as long as this
// object lives. Where the taskbar lists every window that no other window
// owns (Windows), a window of the program's own stands for it there, as
// the program's application window: it owns every other window of the
// program, bears the application's title and the program's own icon, and
// minimises and restores every window at once. Where the window manager
// lists the main window alone, as it does for owned windows under X11 and
// Wayland, there is nothing to do.
class ProgramButton {
public:
    // closeRequested runs when the taskbar asks the program to close, as the
    // main window's close box does.
    explicit ProgramButton(std::function<void()> closeRequested);
    ~ProgramButton();
    ProgramButton(const ProgramButton&) = delete;
    ProgramButton& operator=(const ProgramButton&) = delete;

    // The button's caption; until it is set, the name of the program's file.
    void setTitle(const QString& title);

private:
    class Native;
    std::unique_ptr<Native> m_native;
};

} // namespace platform
