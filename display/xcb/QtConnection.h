#pragma once

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace platform {

// Qt's own connection to the X server, or null when Qt shows the windows on
// another platform or has no application object.
inline xcb_connection_t* QtXcbConnection()
{
    if (qGuiApp == nullptr)
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

} // namespace platform
