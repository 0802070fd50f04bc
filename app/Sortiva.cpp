// Sortiva: where a liquid mineral waste from practical work must go.

#include "app/WorkingScreens.h"
#include "app/splash/SplashSequence.h"
#include "display/DisplayServer.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "system/FontCatalogue.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (const QString missing = platform::MissingDisplay(); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 1;
    }
    platform::RememberStartFolder();
    platform::PrepareProcess();
    QApplication qtApplication(argc, argv);
    // The font catalogue is read on a thread of its own once the environment
    // is settled: fontconfig reads it there, and a change made meanwhile can
    // move or free the table it is going through. Qt's X connection, made
    // with the application object, takes the desktop's startup notice out of
    // the environment.
    platform::FontCatalogue fonts;
    QApplication::setApplicationName(QStringLiteral("sortiva"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Sortiva"));
    platform::Application application(qtApplication);

    platform::SetBusyCursor(true);
    fonts.waitUntilRead();
    // The first wait of the splash sequence loads the working screens' fonts and glyphs.
    QTimer::singleShot(0, &qtApplication, LoadScreenFontsAndGlyphs);
    SplashScreens splash = RunSplashSequence();

    application.setTitle(QStringLiteral("Sortiva"));
    CreateWorkingScreens(application);
    // The splash screens are gone before the main window first shows.
    TakeDownSplashScreens(splash);

    platform::SetBusyCursor(false);
    application.Run();
    application.DestroyForms();
    return 0;
}
