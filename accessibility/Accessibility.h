#pragma once

#include <QString>

class QWidget;
struct QMetaObject;

namespace platform {

// Makes assistive technology read the program as a person sees it: each
// screen is a window named by its title without the leading spaces, the
// application lists only the windows that show, and a screen leaves out the
// controls that report themselves invisible, such as decorations. A screen
// is a widget of the given class.
void InstallScreenAccessibility(const QMetaObject& screenClass);

// Gives a control a new description and tells screen readers its text: Qt
// tells them only that it changed, with no text that Orca could speak.
void SetSpokenDescription(QWidget* control, const QString& description);

} // namespace platform
