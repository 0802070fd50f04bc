#pragma once

#include <span>

namespace platform {
class Application;
}

// A font that a control of a screen's design has of its own: its height in
// design pixels, and whether it is bold.
struct ScreenFont {
    int pixels;
    bool bold;
};

// Every such font of the screens' forms.
std::span<const ScreenFont> ScreenFonts();

// Loads the screens' fonts at the display's scale and reads their buttons'
// glyphs, so that the working screens find them ready when they are built:
// the splash screens' waits have the time for it.
void LoadScreenFontsAndGlyphs();

// Creates the nine working screens, hidden, in their order: the main screen
// first, so that it becomes the main window.
void CreateWorkingScreens(platform::Application& application);
