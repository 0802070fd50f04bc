#include "display/DisplayServer.h"
#include "display/UnixDisplay.h"

#include <QtGlobal>

#include <memory>

#include <xcb/xcb.h>

namespace platform {

namespace {

// The connection that found the X server answering, held until Qt has its
// own: an X server whose last client leaves resets, and drops a client that
// connects meanwhile.
struct DisconnectX {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
std::unique_ptr<xcb_connection_t, DisconnectX> g_displayProbe;

} // namespace

void ChooseDisplayPlatform()
{
    // A Wayland desktop runs the program through its X server when it has
    // one: there the window manager centres the screens, keeps the modal
    // chain together and the fading captions draw in the server.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The screens change small areas many times a second. Through shared
    // memory each change makes Qt's X connection wait for the server's word
    // that it has read the image, which costs more than sending the few
    // pixels that changed.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

bool XDisplayAnswers(const QStringList& platforms)
{
    // Qt's X platform, the program's choice where a display is named
    // (ChooseDisplayPlatform), aborts the process when its server does not
    // take the connection: a server that has gone, or a display name left
    // over from another session.
    const bool throughX = platforms.isEmpty() || platforms == QStringList{QStringLiteral("xcb")};
    if (!throughX)
        return true;
    g_displayProbe.reset(xcb_connect(nullptr, nullptr));
    return xcb_connection_has_error(g_displayProbe.get()) == 0;
}

void ReleaseDisplayProbe()
{
    g_displayProbe.reset();
}

} // namespace platform
