#include "app/splash/SplashSequence.h"

#include "app/WaitSeconds.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace {

constexpr double kSecondsPerScreen = 3.1;

void bringToFront(platform::Form& screen)
{
    screen.show();
    screen.raise();
    screen.activateWindow();
}

// Paints at once what is waiting to be painted, and only that: the wait has
// painted the rest already. A screen the user has closed has no window left
// to paint.
void paintNow(platform::Form& screen)
{
    if (screen.isVisible())
        QCoreApplication::sendPostedEvents(&screen, QEvent::UpdateRequest);
}

template <class Screen>
void takeDown(std::unique_ptr<Screen>& screen)
{
    if (screen == nullptr)
        return;
    screen->hide();
    screen.reset();
}

} // namespace

SplashScreens RunSplashSequence(const std::function<quint32()>& tickCounter)
{
    SplashScreens screens;
    screens.credits = std::make_unique<TForm9>();
    bringToFront(*screens.credits);
    WaitSeconds(kSecondsPerScreen, tickCounter);
    paintNow(*screens.credits);

    screens.intro = std::make_unique<TForm17>();
    // The intro screen stands over the credits screen, whose taskbar button
    // it shares: the program has one button from its first window on.
    screens.intro->winId();
    screens.intro->windowHandle()->setTransientParent(screens.credits->windowHandle());
    bringToFront(*screens.intro);
    WaitSeconds(kSecondsPerScreen, tickCounter);
    paintNow(*screens.intro);
    return screens;
}

void TakeDownSplashScreens(SplashScreens& screens)
{
    takeDown(screens.credits);
    takeDown(screens.intro);
}
