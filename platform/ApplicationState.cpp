#include "platform/ApplicationState.h"

#include <QApplication>
#include <QWidget>

namespace platform {

namespace {

QString g_title;
Form* g_mainForm = nullptr;

} // namespace

QString ApplicationTitle()
{
    return g_title;
}

void SetApplicationTitle(const QString& title)
{
    g_title = title;
}

Form* MainForm()
{
    return g_mainForm;
}

void SetMainForm(Form* form)
{
    g_mainForm = form;
}

QWidget* InputWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // Qt names a screen active until the window system's word that it lost
    // the keyboard focus, which comes after the screen has hidden: a hidden
    // screen takes no input.
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && active->isVisible() ? active : nullptr;
}

} // namespace platform
