// Work done on a worker thread while the user-interface thread waits: the
// program goes on dispatching, drops the user's input, shows the busy
// pointer when the work is slow and gives up work that stalls.

#include "platform/WorkerThread.h"
#include "platform/Errors.h"

#include "tests/support/TestMain.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <memory>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A widget that counts the keys it is given.
class KeyCounter : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

const QString kStalled = QStringLiteral("Erreur de lecture du flux");

} // namespace

class WorkerThreadTest : public QObject {
    Q_OBJECT

private slots:
    void givesTheWorkersResultAndError()
    {
        int result = 0;
        platform::RunOnWorkerThread([&](platform::WorkProgress&) { result = 42; }, kStalled);
        QCOMPARE(result, 42);

        try {
            platform::RunOnWorkerThread(
                [](platform::WorkProgress&) { throw platform::PlatformError(QStringLiteral("Image bitmap incorrecte")); },
                kStalled);
            QFAIL("the worker's error was lost");
        } catch (const platform::PlatformError& error) {
            QCOMPARE(error.message(), QStringLiteral("Image bitmap incorrecte"));
        }
    }

    // Timers, paints and the window manager's messages go on while the
    // work runs; the user's keys given meanwhile are dropped, not replayed.
    void dispatchesAllButInputWhileWaiting()
    {
        KeyCounter window;
        window.show();
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] {
            ++ticks;
            QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q")));
        });
        ticker.start(20);
        platform::RunOnWorkerThread([](platform::WorkProgress&) { std::this_thread::sleep_for(300ms); },
                                   kStalled);
        ticker.stop();
        QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
        QCOMPARE(window.keys, 0);
        // Input after the wait reaches the window again.
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q")));
        QCoreApplication::processEvents();
        QCOMPARE(window.keys, 1);
    }

    void showsTheBusyPointerWhenSlow_data()
    {
        QTest::addColumn<int>("workMs");
        QTest::addColumn<bool>("busy");
        QTest::newRow("quick") << 0 << false;
        QTest::newRow("slow") << 1000 << true;
    }
    void showsTheBusyPointerWhenSlow()
    {
        QFETCH(int, workMs);
        QFETCH(bool, busy);
        bool seenBusy = false;
        QTimer look;
        connect(&look, &QTimer::timeout, [&] {
            seenBusy = seenBusy || QGuiApplication::overrideCursor() != nullptr;
        });
        look.start(10);
        platform::RunOnWorkerThread(
            [workMs](platform::WorkProgress&) { std::this_thread::sleep_for(std::chrono::milliseconds(workMs)); },
            kStalled);
        QCOMPARE(seenBusy, busy);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // Work that stops moving is given up after the stall limit and left to
    // its thread, here a wait that never ends: the test program
    // must still end at once. Work that keeps moving is waited for however
    // long it takes.
    void givesUpStalledWorkOnly()
    {
        // A wait that nothing ever ends, until the process does, as a read
        // from a share that stopped answering.
        static std::promise<void> never;
        static const std::shared_future<void> neverDone = never.get_future().share();
        QElapsedTimer clock;
        clock.start();
        try {
            platform::RunOnWorkerThread(
                [](platform::WorkProgress&) { neverDone.wait(); },
                kStalled, 300ms);
            QFAIL("stalled work was waited for");
        } catch (const platform::PlatformError& error) {
            QCOMPARE(error.message(), kStalled);
        }
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));

        // Shared with the worker, which would outlive this test if it were
        // wrongly given up.
        auto done = std::make_shared<std::atomic<bool>>(false);
        platform::RunOnWorkerThread(
            [done](platform::WorkProgress& progress) {
                for (int step = 0; step < 10; ++step) {
                    std::this_thread::sleep_for(100ms);
                    ++progress;
                }
                *done = true;
            },
            kStalled, 300ms);
        QVERIFY(*done);
    }
};

SORTIVA_TEST_MAIN(WorkerThreadTest)
#include "tst_workerthread.moc"
