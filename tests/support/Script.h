#pragma once

#include "platform/WorkerThread.h"
#include "platform/ApplicationState.h"
#include "platform/Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

// Drives screens that run modal loops: each step runs from inside whatever
// loop is current, once the topmost window has become active, so a step may
// click a button that opens the next screen and the following step then
// acts on that screen.
class Script {
public:
    using Step = std::function<void()>;

    Script& then(Step step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }

    // Starts the steps; the caller then opens the first screen.
    void start() { scheduleNext(); }

    bool finished() const { return m_steps.empty() && m_running == 0; }

private:
    // A person acts on a screen that has the keys, once it takes input
    // again after a wait such as a picture's loading. A click in the
    // milliseconds before the window system hands them back to the main
    // window, which no person makes, can leave Qt's record of the active
    // window stale on X11.
    static bool topWindowActive()
    {
        const QWidget* input = platform::InputWindow();
        return input != nullptr && input->isActiveWindow();
    }

    void scheduleNext()
    {
        if (m_steps.empty())
            return;
        m_waited.start();
        QTimer::singleShot(1, [this] { runWhenReady(); });
    }

    void runWhenReady()
    {
        if (platform::InputHeld() || (!topWindowActive() && m_waited.elapsed() < 2000)) {
            QTimer::singleShot(2, [this] { runWhenReady(); });
            return;
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        ++m_running;
        // The next step is armed first: this one may open a modal screen and
        // only return once that screen has closed.
        scheduleNext();
        step();
        --m_running;
    }

    std::deque<Step> m_steps;
    QElapsedTimer m_waited;
    int m_running = 0;
};
