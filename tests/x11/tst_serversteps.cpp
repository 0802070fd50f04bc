// The lamps and captions on a real X server: their steps reach the screen
// without waking the program for each, and steps taken back never show.

#include "display/xcb/QtConnection.h"
#include "display/xcb/XcbReply.h"
#include "widgets/TAHMFadingLabel.h"
#include "widgets/TAHMLed.h"
#include "widgets/TMagicLabel.h"

#include "tests/support/TestMain.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>
#include <thread>

#include <xcb/xcb.h>

namespace {

// A period short enough for many steps within the time a test looks.
constexpr int kStepMilliseconds = 40;
// How long the test looks at a widget: long enough for some 25 steps, so
// that the few wake-ups the program has whatever it shows (the test's own
// timer, a hand-over of the next steps, a late event of the window's
// mapping on a busy machine) stay well below a third of the changes.
constexpr int kWatchMilliseconds = 1000;

// The window's pixels in the rectangle, as the X server holds them.
QByteArray pixelsOf(xcb_connection_t* connection, xcb_window_t window, QRect area)
{
    const auto image = owned(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, qint16(area.x()), qint16(area.y()),
                      quint16(area.width()), quint16(area.height()), ~0u),
        nullptr));
    if (image == nullptr)
        return {};
    return QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(image.get())),
                      xcb_get_image_data_length(image.get()));
}

// The looks the server shows in the rectangle of the window every few
// milliseconds for a while, read on the given connection; consecutive equal
// looks count once.
std::vector<QByteArray> watch(xcb_connection_t* connection, xcb_window_t window, QRect area)
{
    std::vector<QByteArray> looks;
    QElapsedTimer watching;
    watching.start();
    while (watching.elapsed() < kWatchMilliseconds) {
        QByteArray look = pixelsOf(connection, window, area);
        if (looks.empty() || looks.back() != look)
            looks.push_back(std::move(look));
        QThread::msleep(3);
    }
    return looks;
}

xcb_window_t screenWindowOf(const QWidget& widget)
{
    return xcb_window_t(widget.window()->internalWinId());
}

QRect placeOf(const QWidget& widget)
{
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

// What the server shows of the widget while the program's event loop
// stands still: no step of the program's own can reach the screen then.
std::vector<QByteArray> watchWhileAsleep(const QWidget& widget)
{
    xcb_flush(platform::QtXcbConnection());
    return watch(platform::QtXcbConnection(), screenWindowOf(widget), placeOf(widget));
}

struct Animated {
    std::function<QWidget*(QWidget& stage)> make;
    std::function<void(QWidget& widget)> stop;
};

Animated blinkingLamp()
{
    return {[](QWidget& stage) {
                auto* lamp = new TAHMLed(&stage);
                lamp->move(20, 20);
                lamp->setInterval(kStepMilliseconds);
                lamp->setBlinking(true);
                return lamp;
            },
            [](QWidget& lamp) { static_cast<TAHMLed&>(lamp).setBlinking(false); }};
}

Animated fadingCaption()
{
    return {[](QWidget& stage) {
                auto* caption = new TAHMFadingLabel(&stage);
                caption->move(20, 60);
                caption->setText(QStringLiteral("Le déchet à collecter"));
                caption->setFadeSpeed(TAHMFadingLabel::kFrameMilliseconds);
                return caption;
            },
            [](QWidget& caption) { static_cast<TAHMFadingLabel&>(caption).setFade(false); }};
}

Animated blinkingCaption()
{
    return {[](QWidget& stage) {
                auto* caption = new TMagicLabel(&stage);
                caption->move(20, 120);
                caption->setText(QStringLiteral("Auteur"));
                caption->resize(caption->sizeHint());
                caption->setBlinkSpeed(kStepMilliseconds);
                caption->setBlink(true);
                return caption;
            },
            [](QWidget& caption) { static_cast<TMagicLabel&>(caption).setBlink(false); }};
}

std::unique_ptr<QWidget> makeStage()
{
    auto stage = std::make_unique<QWidget>();
    stage->setWindowTitle(QStringLiteral("Sortiva steps"));
    stage->resize(400, 200);
    return stage;
}

} // namespace

Q_DECLARE_METATYPE(Animated)

class ServerStepsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Steps given ahead by a former case run out first, so that each
        // case's widget is the first to be given steps.
        QTest::qWait(700);
    }

    void animated_data()
    {
        QTest::addColumn<Animated>("animated");
        QTest::newRow("lamp") << blinkingLamp();
        QTest::newRow("fading caption") << fadingCaption();
        QTest::newRow("blinking caption") << blinkingCaption();
    }

    void stepsShowWhileTheProgramSleeps_data() { animated_data(); }
    void stepsShowWhileTheProgramSleeps()
    {
        QFETCH(Animated, animated);
        const auto stage = makeStage();
        QWidget* widget = animated.make(*stage);
        stage->show();
        QVERIFY(QTest::qWaitForWindowExposed(stage.get()));
        QTest::qWait(200);
        // The screen is read from another thread on a connection of its
        // own, while the program's event loop runs as it does when waiting
        // and its wake-ups are counted.
        std::vector<QByteArray> looks;
        const xcb_window_t window = screenWindowOf(*widget);
        const QRect area = placeOf(*widget);
        std::thread reader([&looks, window, area] {
            xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
            looks = watch(connection, window, area);
            xcb_disconnect(connection);
        });
        int wakeUps = 0;
        const auto counting = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                                      [&wakeUps] { ++wakeUps; });
        QEventLoop waiting;
        QTimer::singleShot(kWatchMilliseconds, &waiting, &QEventLoop::quit);
        waiting.exec();
        disconnect(counting);
        reader.join();
        const std::set<QByteArray> distinct(looks.begin(), looks.end());
        QVERIFY2(distinct.size() >= 2, "the widget's looks did not change on the screen");
        const int changes = int(looks.size()) - 1;
        QVERIFY2(changes >= kWatchMilliseconds / kStepMilliseconds / 2,
                 qPrintable(QStringLiteral("only %1 changes on the screen").arg(changes)));
        // A step the program shows itself costs it a wake-up.
        QVERIFY2(wakeUps * 3 <= changes,
                 qPrintable(QStringLiteral("%1 wake-ups for %2 changes").arg(wakeUps).arg(changes)));
    }

    void stepsTakenBackNeverShow_data() { animated_data(); }
    void stepsTakenBackNeverShow()
    {
        QFETCH(Animated, animated);
        const auto stage = makeStage();
        QWidget* widget = animated.make(*stage);
        stage->show();
        QVERIFY(QTest::qWaitForWindowExposed(stage.get()));
        QTest::qWait(150);
        animated.stop(*widget);
        // The widget paints its still look, and the steps it was given
        // ahead are taken back.
        QTest::qWait(50);
        const std::vector<QByteArray> looks = watchWhileAsleep(*widget);
        QCOMPARE(looks.size(), size_t(1));
    }
};

SORTIVA_TEST_MAIN(ServerStepsTest)
#include "tst_serversteps.moc"
