#include "display/WindowManager.h"

#include <QWidget>
#include <QWindow>

#include <windows.h>

// Windows draws the frames itself and says what they are as soon as a window
// exists: nothing is asked of a window manager, and the system's word on a
// window is Qt's.

namespace platform {

namespace {

HWND handleOf(const QWidget& window)
{
    return reinterpret_cast<HWND>(window.internalWinId());
}

} // namespace

std::optional<QMargins> AskFrameExtents(QWidget& window)
{
    const QWindow* native = window.windowHandle();
    if (native == nullptr)
        return std::nullopt;
    return native->frameMargins();
}

void RequestFrameExtents(QWidget&) {}

void MapAboutCentre(QWidget&, const std::function<void()>& show)
{
    show();
}

QPoint ClientOrigin(const QWidget& window)
{
    return window.geometry().topLeft();
}

void MoveUnmapped(QWidget&, QPoint) {}

void PrepareMapping(QWidget&, bool) {}

bool IsMinimised(const QWidget& window)
{
    const HWND handle = handleOf(window);
    return handle != nullptr ? IsIconic(handle) != FALSE : window.isMinimized();
}

void SendQueuedRequests() {}

} // namespace platform
