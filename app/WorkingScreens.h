#pragma once

namespace platform {
class Application;
}

// Creates the nine working screens, hidden, in their order: the main screen
// first, so that it becomes the main window.
void CreateWorkingScreens(platform::Application& application);
