#include "platform/WindowChain.h"

#include "platform/ApplicationState.h"
#include "platform/Form.h"
#include "display/WindowManager.h"

#include <QApplication>
#include <QEvent>
#include <QWindowStateChangeEvent>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

// Time enough for the window manager to answer a taskbar's request.
constexpr int kAfterManagerAnswer = 100;

class WindowChain : public QObject {
public:
    using QObject::QObject;

    // A taskbar that knows only the main window asks for it to be activated
    // when its button is clicked while a screen of the chain is active: it
    // believes the program inactive. The click means what it means on any
    // active program: the program goes away, the whole chain with it.
    // Qt's word on the windows is taken here, not the display's: it has
    // heard what the manager did up to the request and nothing after, such
    // as the manager's own answer to it, which restores a minimised window.
    static void taskbarActivated(QWidget& requested)
    {
        const QWidget* top = QApplication::activeModalWidget();
        if (top == nullptr || &requested == top || !top->isActiveWindow() || top->isMinimized()
            || requested.isMinimized())
            return;
        // Asked at once, the manager would minimise the window and then give
        // it back: the focus it gives the window for the taskbar's request
        // comes to the program after, and Qt hands it on to the top of the
        // chain, which brings the chain back. The chain follows the window as
        // it follows its minimise box.
        QTimer::singleShot(kAfterManagerAnswer, &requested, [&requested] { AskToMinimise(requested); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::WindowStateChange && window != nullptr && window->isWindow()
            && window->isVisible()) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            const bool minimised = window->isMinimized();
            // Word of a change that the manager has undone since, as when it
            // restores a chain it had minimised, changes nothing.
            if (minimised != bool(change->oldState() & Qt::WindowMinimized) && IsMinimised(*window) == minimised)
                follow(window, minimised);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void follow(const QWidget* changed, bool minimised)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == changed || !window->isVisible() || window->isMinimized() == minimised)
                continue;
            if (minimised)
                window->showMinimized();
            else
                window->showNormal();
        }
        if (!minimised)
            bringForwardLater();
    }

    // Once every window is back, the top of the chain comes in front with
    // the keys; the manager may have activated the window it restored.
    static void bringForwardLater()
    {
        QTimer::singleShot(0, qApp, [] {
            QWidget* top = QApplication::activeModalWidget();
            if (top == nullptr)
                top = MainForm();
            if (top == nullptr || !top->isVisible() || top->isMinimized())
                return;
            top->raise();
            top->activateWindow();
        });
    }
};

} // namespace

void KeepWindowsTogether(QApplication& application)
{
    application.installEventFilter(new WindowChain(&application));
    WatchActivationRequests(&WindowChain::taskbarActivated);
}

} // namespace platform
