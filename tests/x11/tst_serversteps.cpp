// The lamps and captions on a real X server: their steps reach the screen
// while the program does nothing, and steps taken back never show.

#include "platform/XcbReply.h"
#include "widgets/TAHMFadingLabel.h"
#include "widgets/TAHMLed.h"
#include "widgets/TMagicLabel.h"

#include "tests/support/TestMain.h"

#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <memory>
#include <set>

#include <xcb/xcb.h>

namespace {

// A period short enough for many steps within the time a test looks.
constexpr int kStepMilliseconds = 40;
// How long the test looks at a widget while the program handles no event:
// less than the steps a widget is given ahead at once.
constexpr int kWatchMilliseconds = 350;

xcb_connection_t* qtConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The widget's pixels as the X server holds them.
QByteArray pixelsOf(const QWidget& widget)
{
    const auto window = xcb_window_t(widget.internalWinId());
    const auto image = owned(xcb_get_image_reply(
        qtConnection(),
        xcb_get_image(qtConnection(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, quint16(widget.width()),
                      quint16(widget.height()), ~0u),
        nullptr));
    if (image == nullptr)
        return {};
    return QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(image.get())),
                      xcb_get_image_data_length(image.get()));
}

// What the server shows of the widget every few milliseconds for a while,
// the program's own event loop standing still meanwhile: no step of the
// program's can reach the screen then. Consecutive equal looks count once.
std::vector<QByteArray> watchWhileAsleep(const QWidget& widget)
{
    std::vector<QByteArray> looks;
    QElapsedTimer watching;
    watching.start();
    while (watching.elapsed() < kWatchMilliseconds) {
        QByteArray look = pixelsOf(widget);
        if (looks.empty() || looks.back() != look)
            looks.push_back(std::move(look));
        QThread::msleep(3);
    }
    return looks;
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
        // Qt writes out the windows, the pictures and the steps given.
        QCoreApplication::processEvents();
        xcb_flush(qtConnection());
        const std::vector<QByteArray> looks = watchWhileAsleep(*widget);
        const std::set<QByteArray> distinct(looks.begin(), looks.end());
        QVERIFY2(distinct.size() >= 2, "the widget's looks did not change on the screen");
        QVERIFY2(looks.size() >= kWatchMilliseconds / kStepMilliseconds / 2,
                 qPrintable(QStringLiteral("only %1 changes on the screen").arg(looks.size())));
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
        xcb_flush(qtConnection());
        const std::vector<QByteArray> looks = watchWhileAsleep(*widget);
        QCOMPARE(looks.size(), size_t(1));
    }
};

SORTIVA_TEST_MAIN(ServerStepsTest)
#include "tst_serversteps.moc"
