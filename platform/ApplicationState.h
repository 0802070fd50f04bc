#pragma once

#include <QString>

class QWidget;

namespace platform {

class Form;

// What the window layer's units know of the program as a whole: its title,
// its main window and the window that takes input. The application object
// sets the first two.

// The application's title: the caption of the program's taskbar button and
// the title of the error box.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The main window: the first screen the application object created; null
// before that and once the screens are destroyed.
Form* MainForm();
void SetMainForm(Form* form);

// The window that takes input now: the top of the modal chain, else the
// active window if it is shown; none while no shown window is active.
QWidget* InputWindow();

} // namespace platform
