#include "display/DisplayServer.h"
#include "display/UnixDisplay.h"

// On a Unix desktop the display is named by DISPLAY (X11) or WAYLAND_DISPLAY.

namespace platform {

QString MissingDisplay()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    // A list of platforms to try, each with its options after a colon.
    QStringList platforms;
    for (const QString& platform : qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'), Qt::SkipEmptyParts))
        platforms << platform.section(QLatin1Char(':'), 0, 0).trimmed();
    if (!display.isEmpty()) {
        if (!XDisplayAnswers(platforms))
            return QStringLiteral("Sortiva : l'affichage %1 ne répond pas / Sortiva: the display %1 does not answer")
                .arg(display);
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

} // namespace platform
