#include "display/WindowManager.h"

#include <QWidget>
#include <QWindow>

// Through Qt alone the system places the windows and keeps their states, and
// Qt's word is the display's. Qt knows a window's frame before it first shows
// where the system draws the frames itself (Windows); a Wayland compositor
// says nothing of its own before then.

namespace platform {

std::optional<QMargins> AskFrameExtents(QWidget& window)
{
    const QWindow* native = window.windowHandle();
    if (native == nullptr || native->frameMargins().isNull())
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

void NameTaskbarButton(QWidget&, const QString&) {}

bool IsMinimised(const QWidget& window)
{
    return window.isMinimized();
}

QString ManagedTitle(const QString& title)
{
    return title;
}

void WatchActivationRequests(std::function<void(QWidget&)>) {}

void AskToMinimise(QWidget& window)
{
    window.showMinimized();
}

void SendQueuedRequests() {}

} // namespace platform
