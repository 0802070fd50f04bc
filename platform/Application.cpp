#include "platform/Application.h"

#include "platform/Accessibility.h"
#include "platform/ClassicStyle.h"
#include "platform/WindowChain.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QScreen>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef SORTIVA_WITH_XCB
#include <xcb/xcb.h>
#endif

namespace platform {

namespace {

Application* g_application = nullptr;
QString g_title;
QString g_startFolder;

bool g_busy = false;

#ifdef SORTIVA_WITH_XCB
// The connection that found the X server answering, held until Qt has its
// own: an X server whose last client leaves resets, and drops a client that
// connects meanwhile.
struct DisconnectX {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
std::unique_ptr<xcb_connection_t, DisconnectX> g_displayProbe;
#endif

} // namespace

void PrepareProcess()
{
    // A Wayland desktop runs the program through its X server when it has
    // one: there the window manager centres the screens, keeps the modal
    // chain together and the fading captions draw in the server. A platform
    // the user chose still wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // The screens change small areas many times a second. Through shared
    // memory each change makes Qt's X connection wait for the server's word
    // that it has read the image, which costs more than sending the few
    // pixels that changed.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // The animations wake the program some seventy times a second, and Qt's
    // own event loop does less work per wake than GLib's, which the program
    // does not need.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
#ifdef __GLIBC__
    // Large blocks, such as pictures and the buffers of full repaints, go
    // back to the system when freed. Left to itself, glibc raises this limit
    // to the largest block freed so far and from then on keeps such blocks in
    // the heap, where the program's size creeps up over a day of searches.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

QString MissingDisplay()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    // A list of platforms to try, each with its options after a colon.
    QStringList platforms;
    for (const QString& platform : qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'), Qt::SkipEmptyParts))
        platforms << platform.section(QLatin1Char(':'), 0, 0).trimmed();
    if (!display.isEmpty()) {
#ifdef SORTIVA_WITH_XCB
        // Qt's X platform, the program's choice where a display is named
        // (PrepareProcess), aborts the process when its server does not
        // take the connection: a server that has gone, or a display name
        // left over from another session.
        const bool throughX = platforms.isEmpty() || platforms == QStringList{QStringLiteral("xcb")};
        if (throughX) {
            g_displayProbe.reset(xcb_connect(nullptr, nullptr));
            if (xcb_connection_has_error(g_displayProbe.get()) != 0)
                return QStringLiteral("Sortiva : l'affichage %1 ne répond pas / Sortiva: the display %1 does not answer")
                    .arg(display);
        }
#endif
        return {};
    }
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    // Platforms that draw without a display server: a test's offscreen
    // one, the frame buffer, a VNC server of Qt's own...
    static const QStringList withoutDisplay = {
        QStringLiteral("offscreen"), QStringLiteral("minimal"), QStringLiteral("minimalegl"),
        QStringLiteral("linuxfb"), QStringLiteral("eglfs"), QStringLiteral("vnc"),
        QStringLiteral("vkkhrdisplay"),
    };
    for (const QString& platform : platforms) {
        if (withoutDisplay.contains(platform))
            return {};
    }
    return QStringLiteral("Sortiva : aucun affichage, ni DISPLAY ni WAYLAND_DISPLAY n'est défini"
                          " / Sortiva: no display, neither DISPLAY nor WAYLAND_DISPLAY is set");
}

void RememberStartFolder()
{
    g_startFolder = QDir::currentPath();
}

QString StartFolder()
{
    return g_startFolder;
}

Application::Application(QApplication& qt)
{
    g_application = this;
#ifdef SORTIVA_WITH_XCB
    g_displayProbe.reset();
#endif
    // Closing a splash screen must not end the program; only the main
    // window's Close does.
    qt.setQuitOnLastWindowClosed(false);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    qt.setStyle(new ClassicStyle);
    qt.setWindowIcon(QIcon(QStringLiteral(":/icons/program.xpm")));
    InstallScreenAccessibility();
    KeepWindowsTogether(qt);
}

Application::~Application()
{
    DestroyForms();
    g_application = nullptr;
}

Application* Application::current()
{
    return g_application;
}

void Application::setTitle(const QString& title)
{
    g_title = title;
}

QString Application::title() const
{
    return g_title;
}

QString ApplicationTitle()
{
    return g_title;
}

void Application::Run()
{
    if (m_mainForm == nullptr)
        return;
    m_mainForm->showPrepared();
    QApplication::exec();
}

void Application::Terminate()
{
    QCoreApplication::quit();
}

void Application::DestroyForms()
{
    // The active window goes last: hiding it while others still show would
    // let the window manager make one of those active for a moment.
    QWidget* active = QApplication::activeWindow();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != active)
            window->hide();
    if (active != nullptr)
        active->hide();
    m_mainForm = nullptr;
    m_forms.clear();
}

void Application::Halt(int exitCode)
{
    DestroyForms();
    std::exit(exitCode);
}

int ScreenWidth()
{
    return QGuiApplication::primaryScreen()->geometry().width();
}

void SetBusyCursor(bool busy)
{
    if (busy == g_busy)
        return;
    g_busy = busy;
    if (!busy) {
        QApplication::restoreOverrideCursor();
        return;
    }
    // Every window shown from now on is given the hourglass before it is
    // mapped, so that it never shows another pointer. The hourglass is read
    // from the desktop's cursor theme, a few milliseconds of work, which is
    // done here on a window that never shows, before the first screen is
    // built: Qt keeps the pointers it has read, and that screen shows no
    // later for it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Once read, Qt keeps it: a native window made at every later busy spell
    // (a slow picture) would only cost a round trip to the display.
    static bool read = false;
    if (std::exchange(read, true))
        return;
    QWindow reader;
    reader.create();
    reader.setCursor(Qt::WaitCursor);
}

quint32 GetTickCount()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<quint32>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

} // namespace platform
