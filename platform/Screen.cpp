#include "platform/Screen.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include <utility>

namespace platform {

namespace {

bool g_busy = false;

} // namespace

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

} // namespace platform
