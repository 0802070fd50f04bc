#include "display/WindowManager.h"

#include <QWidget>

// Through Qt alone the compositor places the windows and keeps their states:
// there is no frame to ask for, and Qt's word is the display's.

namespace platform {

std::optional<QMargins> AskFrameExtents(QWidget&)
{
    return std::nullopt;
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
    return window.isMinimized();
}

void SendQueuedRequests() {}

} // namespace platform
