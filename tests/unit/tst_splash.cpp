// The start-up screens and the wait that keeps them up: how long the wait
// lasts on a wrapping tick counter, what it dispatches meanwhile, the two
// screens' layouts, and the sequence surviving a screen closed early.

#include "app/WaitSeconds.h"
#include "app/WorkingScreens.h"
#include "app/splash/Intro.h"
#include "app/splash/SplashSequence.h"
#include "app/splash/credits.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "tests/support/TestMain.h"
#include "widgets/TRxLabel.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <set>
#include <limits>
#include <stdexcept>

namespace {

// A tick counter that moves on by a fixed step at every reading, wrapping as
// the system's does, and remembers how often and what it was read.
struct FakeTicks {
    // A wait that has not ended by then never will.
    static constexpr int kReadingLimit = 1'000'000;

    // The defaults give a counter that starts at 0 and moves 1 ms a reading, enough for tests that
    // only look at the number of readings.
    explicit FakeTicks(quint32 start = 0, quint32 stepMilliseconds = 1) : next(start), step(stepMilliseconds) {}

    // The value the next reading returns. Being unsigned, it wraps modulo 2^32 when the step is
    // added, with no special case.
    quint32 next;
    quint32 step;
    int readings = 0;
    // The value the latest reading returned, which after a wait is the tick that ended it.
    quint32 last = 0;
    // Runs at every reading, with the reading's number counted from 1.
    std::function<void(int)> onReading;

    // The returned function keeps a pointer to this object, so the object must outlive the wait
    // and stay where it is. In exchange the test can read the counts afterwards.
    std::function<quint32()> counter()
    {
        return [this] {
            // Throwing turns an endless wait into a failed test instead of a hung one. The longest
            // wait in the tables needs 3101 readings, far below the limit.
            if (++readings > kReadingLimit)
                throw std::runtime_error("the wait never ended");
            last = next;
            next += step;
            // The count and the tick are already up to date here, so the hook sees the reading in
            // progress and not the one before it.
            if (onReading)
                onReading(readings);
            return last;
        };
    }
};

// Counts the marker events posted to it.
class EventCounter : public QObject {
public:
    // The first event type Qt leaves to applications, so Qt's own events to this object are not
    // counted.
    static constexpr QEvent::Type kMarker = QEvent::User;
    int received = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != kMarker)
            return QObject::event(event);
        ++received;
        return true;
    }
};

// Finds a screen by its type among all top-level widgets, hidden ones included, and gives null
// while none exists. The sequence test needs it because the screens are handed over only once the
// sequence has returned.
template <class Screen>
Screen* findTopLevel()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* screen = qobject_cast<Screen*>(window))
            return screen;
    }
    return nullptr;
}

QString spaces(int count)
{
    return QString(count, QLatin1Char(' '));
}

// The caption of a label, or a text naming the missing label.
QString caption(const QWidget& screen, const char* name)
{
    // The search goes through all descendants, so a label inside a panel is found from the screen
    // too.
    const auto* found = screen.findChild<TRxLabel*>(QLatin1String(name));
    return found != nullptr ? found->text() : QStringLiteral("(no label %1)").arg(QLatin1String(name));
}

// Every caption lies whole inside its parent and clear of the others, so
// that none is cut off or covered.
void verifyLabelsFitAndDoNotOverlap(QWidget& screen)
{
    const auto labels = screen.findChildren<TRxLabel*>();
    // Without this check a screen with no labels would pass, as the loops below would have nothing
    // to look at.
    QVERIFY(!labels.isEmpty());
    for (const TRxLabel* one : labels) {
        // A widget's geometry is in its parent's coordinates, the same ones as the parent's own
        // rectangle, so the two compare directly.
        QVERIFY2(one->parentWidget()->rect().contains(one->geometry()), qPrintable(one->objectName()));
        for (const TRxLabel* other : labels) {
            // Rectangles under different parents have different origins and cannot be compared, so
            // only siblings are checked against each other.
            if (one != other && one->parentWidget() == other->parentWidget())
                QVERIFY2(!one->geometry().intersects(other->geometry()),
                         qPrintable(one->objectName() + QLatin1String(" / ") + other->objectName()));
        }
    }
}

} // namespace

class SplashTest : public QObject {
    Q_OBJECT

private slots:
    // The first reading sets the start, and the wait ends at the first later reading whose
    // distance from it, modulo 2^32, is at least the length. The number of readings is thus one
    // more than the number of steps.
    void waitEndsAtTheFirstReadingPastItsLength_data()
    {
        QTest::addColumn<quint32>("start");
        QTest::addColumn<quint32>("step");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("readings");
        QTest::addColumn<quint32>("lastTick");

        // From here on a tick read as a signed number would be negative, so a wait crossing it
        // shows whether the arithmetic stays unsigned.
        constexpr quint32 half = 1U << 31;
        constexpr quint32 top = std::numeric_limits<quint32>::max();
        // 443 steps of 7 ms make 3101 ms, the first count at least 3100.
        QTest::newRow("ordinary") << 1000U << 7U << 3.1 << 444 << 4101U;
        QTest::newRow("crosses 2^31") << half - 1500U << 7U << 3.1 << 444 << half + 1601U;
        // The 3100 steps of 1 ms run past the top: 2^32 - 1 - 1000 + 3100 wraps to 2099.
        QTest::newRow("wraps from 2^32 - 1 to 0") << top - 1000U << 1U << 3.1 << 3101 << 2099U;
        QTest::newRow("starts at 2^32 - 1") << top << 7U << 3.1 << 444 << 3100U;
        // 31 steps of 100 ms make exactly 3100 ms, and that is enough: the comparison includes
        // equality.
        QTest::newRow("ends exactly on its length") << 5000U << 100U << 3.1 << 32 << 8100U;
        // 1.4 ms has not passed at tick 1, so the wait goes on to tick 2. Cutting the length down
        // to 1 ms would end it one reading early.
        QTest::newRow("a fraction of a millisecond is not rounded away") << 0U << 1U << 0.0014 << 3 << 2U;
        // Even with nothing to wait for there are two readings, the start and one after the
        // dispatch.
        QTest::newRow("no wait still dispatches once") << 0U << 1U << 0.0 << 2 << 1U;
        QTest::newRow("a negative wait returns at once") << 0U << 1U << -1.0 << 2 << 1U;
    }

    void waitEndsAtTheFirstReadingPastItsLength()
    {
        QFETCH(quint32, start);
        QFETCH(quint32, step);
        QFETCH(double, seconds);
        FakeTicks ticks{start, step};

        // The exception this guards against is the one the counter throws at its reading limit.
        QVERIFY_THROWS_NO_EXCEPTION(WaitSeconds(seconds, ticks.counter()));

        QTEST(ticks.readings, "readings");
        QTEST(ticks.last, "lastTick");
    }

    void waitDispatchesWhatIsQueuedBetweenEveryTwoReadings()
    {
        bool zeroTimerFired = false;
        // Queued before the wait begins, it can fire only if the wait runs timers as well as
        // posted events.
        QTimer::singleShot(0, [&zeroTimerFired] { zeroTimerFired = true; });
        EventCounter markers;
        int readingsWithMarkerPending = 0;
        FakeTicks ticks{1000, 7};
        ticks.onReading = [&](int reading) {
            // Each reading posts one marker, so at reading n the n - 1 earlier ones must have
            // arrived. A shortfall means the wait read the clock twice without dispatching
            // between.
            if (markers.received != reading - 1)
                ++readingsWithMarkerPending;
            QCoreApplication::postEvent(&markers, new QEvent(EventCounter::kMarker));
        };

        QVERIFY_THROWS_NO_EXCEPTION(WaitSeconds(3.1, ticks.counter()));

        QVERIFY(zeroTimerFired);
        QCOMPARE(readingsWithMarkerPending, 0);
        // The marker posted at the last reading stays queued because the wait ends there: 444
        // readings deliver 443 markers.
        QCOMPARE(markers.received, ticks.readings - 1);
    }

    void waitTheCounterCannotMeasureIsRefused_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::newRow("not a number") << std::nan("");
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
        // The largest distance a 32-bit counter can show is 2^32 - 1 ms, so a wait of 2^32 ms
        // could never be seen to end.
        QTest::newRow("2^32 ms") << 4294967.296;
    }

    void waitTheCounterCannotMeasureIsRefused()
    {
        QFETCH(double, seconds);
        FakeTicks ticks;
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, WaitSeconds(seconds, ticks.counter()));
        // The length is refused before the counter is read at all, so no part of such a wait takes
        // place.
        QCOMPARE(ticks.readings, 0);
    }

    void creditsNameTheInstitutionAndTheAuthor()
    {
        TForm9 credits;
        QCOMPARE(credits.size(), QSize(714, 488));
        const QString institution = caption(credits, "RxLabel1");
        QVERIFY(!institution.trimmed().isEmpty());
        // The title is built from the label's untrimmed caption, so the two must agree to the last
        // space.
        QCOMPARE(credits.windowTitle(), spaces(15) + institution);

        const QString town = caption(credits, "RxLabel2");
        // One space, then the town's name.
        QVERIFY(town.size() > 1 && town.at(0) == QLatin1Char(' ') && !town.at(1).isSpace());
        QVERIFY(!caption(credits, "RxLabel3").trimmed().isEmpty());
        QCOMPARE(caption(credits, "RxLabel4"), QStringLiteral("Damarel"));
        QCOMPARE(caption(credits, "RxLabel5"), QStringLiteral("damarel@example.org"));

        // A caption left at its control's name is a placeholder never filled in.
        for (const TRxLabel* each : credits.findChildren<TRxLabel*>())
            QVERIFY2(each->text().trimmed() != each->objectName(), qPrintable(each->objectName()));
        verifyLabelsFitAndDoNotOverlap(credits);
    }

    void introStatesTheProgramAndItsAim()
    {
        TForm17 intro;
        QCOMPARE(intro.size(), QSize(712, 501));
        QCOMPARE(intro.windowTitle(), spaces(23) + QStringLiteral("SORTIVA  ( ORDOVAL  DES  DECHETS  CHIMIQUES )"));
        // The sentence runs over three labels and is compared exactly, so the spaces that end the
        // first two lines count.
        QCOMPARE(caption(intro, "RxLabel15"), QStringLiteral("Ce programme est destiné à faciliter la collecte "));
        QCOMPARE(caption(intro, "RxLabel2"), QStringLiteral("des déchets chimiques d'origine minérale "));
        QCOMPARE(caption(intro, "RxLabel3"), QStringLiteral("provenant des travaux pratiques."));

        const auto* panel = intro.findChild<QFrame*>(QStringLiteral("Panel1"));
        QVERIFY(panel != nullptr);
        QCOMPARE(panel->frameShape(), QFrame::Panel);
        QCOMPARE(panel->frameShadow(), QFrame::Raised);
        // Searching from the panel proves that the label lies inside it, which the caption check,
        // searching the whole screen, would not tell.
        QVERIFY(panel->findChild<TRxLabel*>(QStringLiteral("RxLabel1")) != nullptr);
        QCOMPARE(caption(intro, "RxLabel1"), QStringLiteral("SORTIVA"));
        QVERIFY(panel->findChild<TRxLabel*>(QStringLiteral("RxLabel14")) != nullptr);
        QCOMPARE(caption(intro, "RxLabel14"), QStringLiteral("Version 3.0 (Windows 95 ou 98)"));
        verifyLabelsFitAndDoNotOverlap(intro);
    }

    void introPictureIsStretchedToItsBox()
    {
        TForm17 intro;
        const auto* picture = intro.findChild<QLabel*>(QStringLiteral("ProgramIcon"));
        QVERIFY(picture != nullptr);
        QCOMPARE(picture->geometry(), QRect(586, 40, 61, 71));
        QVERIFY(picture->hasScaledContents());
        // The pixmap keeps its own 32 by 32 pixels; the label stretches it to 61 by 71 when
        // painting, so the proportions are not kept.
        QCOMPARE(picture->pixmap().size(), QSize(32, 32));
    }

    // The fonts loaded during the splash sequence are every font that a
    // control of a screen has of its own, and no other.
    void screenFontsAreTheControlsOwnFonts()
    {
        // The working screens must exist before the loop below, which sees only widgets that have
        // been created.
        CreateWorkingScreens(*platform::Application::current());
        // A failed check returns from the test early, and the guard destroys the forms on that
        // path too.
        const auto destroy = qScopeGuard([] { platform::Application::current()->DestroyForms(); });
        const TForm9 credits;
        const TForm17 intro;
        std::set<std::pair<int, bool>> used;
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            for (const QWidget* control : window->findChildren<QWidget*>()) {
                // A control without this property gives an invalid value and is passed over, so
                // only fonts of a control's own are collected.
                if (const QVariant pixels = control->property("fontPixels"); pixels.isValid())
                    used.emplace(pixels.toInt(), control->font().bold());
            }
        }
        std::set<std::pair<int, bool>> listed;
        for (const ScreenFont& font : ScreenFonts())
            listed.emplace(font.pixels, font.bold);
        // Guards against an empty match: two sets with next to nothing in them would also compare
        // equal.
        QVERIFY(used.size() > 5);
        QCOMPARE(listed, used);
    }

    void closingASplashScreenOnlyHidesIt_data()
    {
        QTest::addColumn<bool>("intro");
        QTest::newRow("credits") << false;
        QTest::newRow("intro") << true;
    }

    void closingASplashScreenOnlyHidesIt()
    {
        QFETCH(bool, intro);
        std::unique_ptr<platform::Form> screen;
        if (intro)
            screen = std::make_unique<TForm17>();
        else
            screen = std::make_unique<TForm9>();
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));

        QCloseEvent closeBox;
        // Sending the event straight to the widget runs only its handler, without the hiding that
        // QWidget::close() adds. A hidden screen afterwards is therefore the handler's own doing.
        QApplication::sendEvent(screen.get(), &closeBox);

        QVERIFY(!screen->isVisible());
        // A close event starts out accepted, so this shows that the screen turned the request
        // down.
        QVERIFY(!closeBox.isAccepted());
    }

    void sequenceKeepsItsLengthWhenAScreenIsClosedEarly_data()
    {
        QTest::addColumn<QString>("closed");
        // Readings count from 1, so 0 stands for no closing at all.
        QTest::addColumn<int>("closeAtReading");
        QTest::addColumn<int>("readingsWithCreditsShown");
        QTest::addColumn<int>("readingsWithIntroShown");

        // With 7 ms per reading each wait takes 444 readings: 1 to 444 for
        // the credits alone, 445 to 888 with the intro in front.
        QTest::newRow("none closed") << QString() << 0 << 888 << 444;
        // The screen is still visible at reading 100, when the request is posted, and is hidden by
        // the dispatch before reading 101.
        QTest::newRow("credits closed during its wait") << QStringLiteral("credits") << 100 << 100 << 444;
        QTest::newRow("credits closed during the intro's wait") << QStringLiteral("credits") << 600 << 600 << 444;
        // The intro is visible from reading 445 to 544, which makes 100 readings, while the
        // credits stay for all 888.
        QTest::newRow("intro closed during its wait") << QStringLiteral("intro") << 544 << 888 << 100;
    }

    void sequenceKeepsItsLengthWhenAScreenIsClosedEarly()
    {
        QFETCH(QString, closed);
        QFETCH(int, closeAtReading);

        int readingsWithCreditsShown = 0;
        int readingsWithIntroShown = 0;
        int firstReadingWithIntro = 0;
        FakeTicks ticks{500, 7};
        ticks.onReading = [&](int reading) {
            // Looked up afresh at each reading, because the sequence creates the screens while it
            // runs.
            const TForm9* credits = findTopLevel<TForm9>();
            const TForm17* intro = findTopLevel<TForm17>();
            readingsWithCreditsShown += credits != nullptr && credits->isVisible();
            readingsWithIntroShown += intro != nullptr && intro->isVisible();
            // Counts from the moment the intro exists, visible or not, so creating it during the
            // credits' wait would show as well.
            if (intro != nullptr && firstReadingWithIntro == 0)
                firstReadingWithIntro = reading;
            if (reading != closeAtReading)
                return;
            // The close box's request waits in the queue like any other.
            QWidget* target = closed == QLatin1String("intro") ? static_cast<QWidget*>(findTopLevel<TForm17>())
                                                                 : findTopLevel<TForm9>();
            QCoreApplication::postEvent(target, new QCloseEvent);
        };

        SplashScreens screens;
        QVERIFY_THROWS_NO_EXCEPTION(screens = RunSplashSequence(ticks.counter()));

        // Two full waits of 444 readings, whichever screen was closed: closing one shortens
        // neither.
        QCOMPARE(ticks.readings, 888);
        QCOMPARE(firstReadingWithIntro, 445);
        QTEST(readingsWithCreditsShown, "readingsWithCreditsShown");
        QTEST(readingsWithIntroShown, "readingsWithIntroShown");
        QVERIFY(screens.credits != nullptr && screens.intro != nullptr);
        QCOMPARE(screens.credits->isVisible(), closed != QLatin1String("credits"));
        QCOMPARE(screens.intro->isVisible(), closed != QLatin1String("intro"));
        QCOMPARE(platform::MainForm(), nullptr);

        // These pointers turn null when the widget itself is destroyed, so they tell real
        // destruction from a mere letting go of the pointer.
        const QPointer<TForm9> credits = screens.credits.get();
        const QPointer<TForm17> intro = screens.intro.get();
        TakeDownSplashScreens(screens);
        QVERIFY(credits.isNull() && intro.isNull());
        QVERIFY(screens.credits == nullptr && screens.intro == nullptr);
    }
};

SORTIVA_TEST_MAIN(SplashTest)
#include "tst_splash.moc"
