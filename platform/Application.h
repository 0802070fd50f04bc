#pragma once

#include "platform/Form.h"
#include "platform/Hints.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

class QApplication;

namespace platform {

// Sets up what must be in place before the QApplication exists: the screens
// scale their own layouts to the display, so Qt must not scale them again;
// how Qt waits for events and talks to the X server and how the heap gives
// memory back, for a program that stays open all day.
void PrepareProcess();

// What is missing for the program to show its windows, no display or one
// that does not answer, as one line in French and English for the terminal;
// empty when nothing is. Asked before the QApplication exists, which would
// otherwise abort the process.
QString MissingDisplay();

// Remembers the folder the program was started in by its path, so that a
// folder deleted and put back at the same place is found again.
void RememberStartFolder();
// That folder; empty when not remembered, and then the current directory
// counts.
QString StartFolder();

// How long the pointer rests on a control before its hint shows, and
// before the next one shows while a hint is still up (milliseconds).
inline constexpr int kHintDelay = 500;
inline constexpr int kQuickHintDelay = 50;
// How long a hint stays up (milliseconds).
inline constexpr int kHintDuration = 2500;
// How often the pointer is looked at while a hint shows, and how soon after
// a hint went another counts as showing the moment before (milliseconds).
inline constexpr int kHintWatch = 100;
inline constexpr int kHintMoment = 100;

// The application object: its title, its main window and the screens it owns.
class Application {
public:
    explicit Application(QApplication& qt);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object, or null before it exists or after it is gone.
    static Application* current();

    // The title of the program's windows in the taskbar and of the error box.
    void setTitle(const QString& title);
    QString title() const;

    // Creates a screen, owned by the application, and stores it in its
    // global reference. The first screen created this way becomes the main
    // window; screens created directly never do.
    template <class Screen>
    void CreateForm(Screen*& reference)
    {
        auto screen = std::make_unique<Screen>();
        reference = screen.get();
        if (m_mainForm == nullptr)
            m_mainForm = reference;
        m_forms.push_back(std::move(screen));
    }

    Form* mainForm() const { return m_mainForm; }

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
    std::vector<std::unique_ptr<Form>> m_forms;
    Form* m_mainForm = nullptr;
    Hints m_hints;
};

// The application's title, as the error box shows it.
QString ApplicationTitle();

// Full width of the primary display, in pixels.
int ScreenWidth();

// The hourglass pointer over all of the program's windows, or the arrow,
// at once.
void SetBusyCursor(bool busy);

// Milliseconds since the system started, as an unsigned 32-bit count that
// wraps round to 0.
quint32 GetTickCount();

} // namespace platform
