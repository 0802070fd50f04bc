#pragma once

#include "display/ProgramButton.h"
#include "platform/ApplicationState.h"
#include "platform/Form.h"
#include "platform/Hints.h"

#include <QString>
#include <memory>
#include <vector>

class QApplication;

namespace platform {

// Sets up what must be in place before the QApplication exists: the screens
// scale their own layouts to the display, so Qt must not scale them again;
// how Qt reaches the display, and how its event loop and the heap behave,
// for a program that stays open all day.
void PrepareProcess();

// Remembers the folder the program was started in by its path, so that a
// folder deleted and put back at the same place is found again.
void RememberStartFolder();
// That folder; empty when not remembered, and then the current directory
// counts.
QString StartFolder();

// The application object: its title, its main window and the screens it owns.
class Application {
public:
    explicit Application(QApplication& qt);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object, or null before it exists or after it is gone.
    static Application* current();

    // The title of the program's taskbar button and of the error box.
    void setTitle(const QString& title)
    {
        SetApplicationTitle(title);
        m_programButton.setTitle(title);
    }

    // Creates a screen, owned by the application, and stores it in its
    // global reference. The first screen created this way becomes the main
    // window (MainForm); screens created directly never do.
    template <class Screen>
    void CreateForm(Screen*& reference)
    {
        auto screen = std::make_unique<Screen>();
        reference = screen.get();
        if (MainForm() == nullptr)
            SetMainForm(reference);
        m_forms.push_back(std::move(screen));
    }

    // Shows the main window and runs the message loop until Terminate.
    void Run();
    // Asks the message loop to end.
    void Terminate();
    // Hides every window at once and destroys every screen.
    void DestroyForms();
    // Ends the process at once with the given exit code, from any depth of
    // modal loops: no loop beneath is unwound and no handler runs.
    [[noreturn]] void Halt(int exitCode);

private:
    // Goes last, after every window it stands for.
    ProgramButton m_programButton;
    std::vector<std::unique_ptr<Form>> m_forms;
    Hints m_hints;
};

} // namespace platform
