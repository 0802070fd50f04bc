#include "platform/Application.h"

#include "accessibility/Accessibility.h"
#include "display/DisplayServer.h"
#include "platform/WindowChain.h"
#include "style/ClassicStyle.h"
#include "system/CarriedFonts.h"
#include "system/Runtime.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <cstdlib>

namespace platform {

namespace {

Application* g_application = nullptr;
QString g_startFolder;

} // namespace

void PrepareProcess()
{
    ChooseDisplayPlatform();
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    ConfigureRuntime();
}

void RememberStartFolder()
{
    g_startFolder = QDir::currentPath();
}

QString StartFolder()
{
    return g_startFolder;
}

Application::Application(QApplication& qt)
    : m_programButton([] {
          // The taskbar's Close is the main window's close box.
          if (Form* main = MainForm(); main != nullptr && main->takesInput())
              main->close();
      })
{
    g_application = this;
    ReleaseDisplayProbe();
    // Closing a splash screen must not end the program; only the main
    // window's Close does.
    qt.setQuitOnLastWindowClosed(false);
    AddCarriedFonts();
    qt.setStyle(new ClassicStyle);
    qt.setWindowIcon(QIcon(QStringLiteral(":/icons/program.xpm")));
    InstallScreenAccessibility(Form::staticMetaObject);
    KeepWindowsTogether(qt);
}

Application::~Application()
{
    DestroyForms();
    g_application = nullptr;
}

Application* Application::current()
{
    return g_application;
}

void Application::Run()
{
    if (MainForm() == nullptr)
        return;
    MainForm()->showPrepared();
    QApplication::exec();
}

void Application::Terminate()
{
    QCoreApplication::quit();
}

void Application::DestroyForms()
{
    // The active window goes last: hiding it while others still show would
    // let the window manager make one of those active for a moment.
    QWidget* active = QApplication::activeWindow();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != active)
            window->hide();
    if (active != nullptr)
        active->hide();
    SetMainForm(nullptr);
    m_forms.clear();
}

void Application::Halt(int exitCode)
{
    DestroyForms();
    std::exit(exitCode);
}

} // namespace platform
