/*
 * Halts the current application if there is one, otherwise exits the process directly.
 */
#include "search/QuitProgram.h"

#include "platform/Application.h"

#include <cstdlib>

void QuitProgram()
{
    if (platform::Application* application = platform::Application::current())
        application->Halt(1);
    std::exit(1);
}
