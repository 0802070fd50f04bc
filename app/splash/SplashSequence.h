#pragma once

#include "app/splash/Intro.h"
#include "app/splash/credits.h"
#include "platform/Application.h"
#include "system/Clock.h"

#include <QtGlobal>
#include <functional>
#include <memory>

// The two start-up screens. They are created directly, never through the
// application's CreateForm, so that neither can ever become the main window;
// the main block takes them down before the main window first shows.
struct SplashScreens {
    std::unique_ptr<TForm9> credits;
    std::unique_ptr<TForm17> intro;
};

// Shows the credits screen for 3.1 seconds, then the intro screen in front of
// it for 3.1 seconds more, and leaves both up. A screen closed by the user
// meanwhile is only hidden: the waits keep their length.
SplashScreens RunSplashSequence(const std::function<quint32()>& tickCounter = platform::GetTickCount);

// Hides and destroys the credits screen, then the intro screen.
void TakeDownSplashScreens(SplashScreens& screens);
