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

class WindowChain : public QObject {
public:
    using QObject::QObject;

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
}

} // namespace platform
