#include "platform/WorkerThread.h"

#include "platform/Screen.h"
#include "system/PlatformError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>

#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {

int g_waitsHoldingInput = 0;

// What the waiting thread and the worker share. The worker may outlive the
// wait, so each holds it.
struct SharedWork {
    std::function<void(WorkProgress&)> work;
    WorkProgress progress{0};
    std::mutex mutex;
    // The loop to wake when the work ends; null once nobody waits.
    QEventLoop* waiter = nullptr;
    bool finished = false;
    std::exception_ptr error;
};

// Swallows the user's input: what was typed or clicked while the program
// could not answer is not acted on afterwards.
class InputDrop : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

void RunWorker(const std::shared_ptr<SharedWork>& shared)
{
    std::exception_ptr error;
    try {
        shared->work(shared->progress);
    } catch (...) {
        error = std::current_exception();
    }
    const std::lock_guard lock(shared->mutex);
    shared->finished = true;
    shared->error = error;
    if (shared->waiter != nullptr)
        QMetaObject::invokeMethod(shared->waiter, &QEventLoop::quit, Qt::QueuedConnection);
}

} // namespace

bool InputHeld()
{
    return g_waitsHoldingInput > 0;
}

void RunOnWorkerThread(std::function<void(WorkProgress&)> work, const QString& stallMessage,
                      std::chrono::milliseconds stallLimit)
{
    auto shared = std::make_shared<SharedWork>();
    shared->work = std::move(work);
    QEventLoop loop;
    shared->waiter = &loop;

    InputDrop inputDrop;
    QCoreApplication::instance()->installEventFilter(&inputDrop);
    ++g_waitsHoldingInput;
    bool busy = false;
    const auto restore = qScopeGuard([&] {
        --g_waitsHoldingInput;
        if (busy)
            SetBusyCursor(false);
    });

    // A thread of its own, detached: a pool's threads are waited for at the
    // end of the process, and this one may never come back from the system.
    std::thread(RunWorker, shared).detach();

    QTimer busyPointer;
    busyPointer.setSingleShot(true);
    QObject::connect(&busyPointer, &QTimer::timeout, [&busy] {
        busy = true;
        SetBusyCursor(true);
    });
    busyPointer.start(kBusyPointerDelay);

    QElapsedTimer sinceProgress;
    sinceProgress.start();
    qint64 lastProgress = 0;
    QTimer stallWatch;
    QObject::connect(&stallWatch, &QTimer::timeout, [&] {
        const qint64 progress = shared->progress.load(std::memory_order_relaxed);
        if (progress != lastProgress) {
            lastProgress = progress;
            sinceProgress.restart();
        } else if (sinceProgress.elapsed() >= stallLimit.count()) {
            loop.quit();
        }
    });
    stallWatch.start(std::max(stallLimit / 20, std::chrono::milliseconds(10)));

    loop.exec(QEventLoop::ExcludeUserInputEvents);

    std::exception_ptr error;
    bool finished = false;
    {
        const std::lock_guard lock(shared->mutex);
        shared->waiter = nullptr;
        finished = shared->finished;
        error = shared->error;
    }
    // The input held back during the wait comes now, into the filter.
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&inputDrop);

    if (!finished)
        throw PlatformError(stallMessage);
    if (error)
        std::rethrow_exception(error);
}

} // namespace platform
