// Hints: half a second of rest before one shows, two and a half seconds up,
// the next one quickly only while another was showing a moment before, their
// texts over several lines, their raised edge, and how they go when the
// pointer goes. Real timers: each check holds whatever the machine's load,
// since Qt's timers never fire more than 5 % early.

#include "app/WorkingScreens.h"
#include "platform/Application.h"
#include "screens/Tox_o_n.h"
#include "tests/support/TestMain.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QScreen>

namespace {

QWidget* control(QWidget* screen, const char* name)
{
    auto* found = screen->findChild<QWidget*>(QLatin1String(name));
    if (found == nullptr)
        qFatal("no control %s", name);
    return found;
}

bool hintShowing()
{
    return platform::Hints::current()->isShowing();
}

QString hintText()
{
    return platform::Hints::current()->text();
}

// Rests the pointer on the middle of a control.
void hover(QWidget* target)
{
    QTest::mouseMove(target, target->rect().center());
}

// Takes the pointer off every control, and waits until no hint has shown
// for more than a moment.
void rest(QWidget* screen)
{
    QTest::mouseMove(screen, QPoint(2, 2));
    QTRY_VERIFY(!hintShowing());
    QTest::qWait(platform::kHintMoment + 50);
}

// A place on the display over no window of the program.
QPoint offEveryWindow()
{
    return QGuiApplication::primaryScreen()->geometry().bottomRight() - QPoint(2, 2);
}

// Checks that no hint shows until the given time since the clock started;
// the clock is read after each look, so every look counts.
void expectNoHintBefore(const QElapsedTimer& clock, qint64 milliseconds)
{
    while (true) {
        const bool visible = hintShowing();
        if (clock.elapsed() >= milliseconds)
            return;
        QVERIFY2(!visible, qPrintable(QStringLiteral("a hint showed %1 ms after the pointer came to rest").arg(clock.elapsed())));
        QTest::qWait(5);
    }
}

// The earliest a hint's timer of this period fires: never before it, where
// Qt's default timers may fire 5 % early.
constexpr qint64 earliest(int milliseconds)
{
    return milliseconds;
}

} // namespace

class HintsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        CreateWorkingScreens(*platform::Application::current());
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        rest(Form1);
    }

    void cleanup()
    {
        QTest::mouseMove(Form1, QPoint(2, 2));
        platform::Application::current()->DestroyForms();
    }

    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("quit button") << "BitBtn3" << "Sortie du\n programme\nDamarel";
        QTest::newRow("clock") << "RxClock1" << "Heure \nactuelle";
        QTest::newRow("OUI") << "BitBtn1" << "Le déchet contient\nune espèce toxique";
        QTest::newRow("NON") << "BitBtn2" << "Le déchet ne contient\npas d'espèce toxique";
    }

    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        hover(control(Form1, qPrintable(name)));
        QTRY_VERIFY(hintShowing());
        QCOMPARE(hintText(), text);
    }

    void showsAfterHalfASecondForTwoAndAHalf()
    {
        QElapsedTimer clock;
        clock.start();
        hover(control(Form1, "BitBtn1"));
        expectNoHintBefore(clock, earliest(platform::kHintDelay));
        QTRY_VERIFY(hintShowing());
        // The hint went up no earlier than half a second after the pointer
        // came to rest, so it is up at least until three seconds.
        while (true) {
            const bool visible = hintShowing();
            if (clock.elapsed() >= earliest(platform::kHintDelay) + earliest(platform::kHintDuration))
                break;
            QVERIFY2(visible, qPrintable(QStringLiteral("the hint went %1 ms after the pointer came to rest").arg(clock.elapsed())));
            QTest::qWait(20);
        }
        // Qt's own duration for a text this long would be over ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!hintShowing(), 5000);
    }

    void quickOnlyWhileAnotherShows()
    {
        QWidget* oui = control(Form1, "BitBtn1");
        QWidget* non = control(Form1, "BitBtn2");
        hover(oui);
        QTRY_VERIFY(hintShowing());
        QElapsedTimer quick;
        quick.start();
        hover(non);
        QTRY_COMPARE(hintText(), QStringLiteral("Le déchet ne contient\npas d'espèce toxique"));
        // Well before the half second: the quick delay, late by a loaded
        // machine at most.
        QVERIFY2(quick.elapsed() < platform::kHintDelay * 95 / 100,
                 qPrintable(QStringLiteral("the next hint took %1 ms").arg(quick.elapsed())));

        // Once no hint has shown for a moment, the next one waits the whole
        // half second.
        rest(Form1);
        QElapsedTimer clock;
        clock.start();
        hover(oui);
        expectNoHintBefore(clock, earliest(platform::kHintDelay));
        QTRY_VERIFY(hintShowing());
        QCOMPARE(hintText(), QStringLiteral("Le déchet contient\nune espèce toxique"));
    }

    // The hint goes the moment the pointer leaves its control, a key is
    // pressed or the mouse clicked: no wait of its own.
    void goneAtOnce_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("the pointer onto the window") << 0;
        QTest::newRow("the pointer onto another control") << 1;
        QTest::newRow("a key") << 2;
        QTest::newRow("a click") << 3;
    }

    void goneAtOnce()
    {
        QFETCH(int, way);
        QWidget* clock = control(Form1, "RxClock1");
        hover(clock);
        QTRY_VERIFY(hintShowing());
        switch (way) {
        case 0:
            QTest::mouseMove(Form1, QPoint(2, 2));
            break;
        case 1:
            hover(control(Form1, "RxLabel8"));
            break;
        case 2:
            QTest::keyClick(Form1, Qt::Key_Shift);
            break;
        default:
            QTest::mouseClick(clock, Qt::LeftButton, {}, clock->rect().center());
            break;
        }
        QVERIFY(!hintShowing());
    }

    // Off every window of the program, the hint is gone within a tenth of a
    // second; back on the control, at the very pixel it left, and resting,
    // the pointer has the hint shown again.
    void goneOffTheWindowsAndBackAtTheSamePixel()
    {
        QWidget* oui = control(Form1, "BitBtn1");
        const QPoint pixel = oui->mapToGlobal(oui->rect().center());
        QCursor::setPos(pixel);
        QTRY_VERIFY(hintShowing());
        QElapsedTimer clock;
        clock.start();
        QCursor::setPos(offEveryWindow());
        while (hintShowing() && clock.elapsed() < 1000)
            QTest::qWait(5);
        QVERIFY2(clock.elapsed() <= platform::kHintWatch,
                 qPrintable(QStringLiteral("the hint went %1 ms after the pointer left").arg(clock.elapsed())));
        QCursor::setPos(pixel);
        QTRY_VERIFY(hintShowing());
        QCOMPARE(hintText(), QStringLiteral("Le déchet contient\nune espèce toxique"));
    }

    // A raised edge one pixel wide: light along the top and left, dark along
    // the bottom and right, the hint's colour inside.
    void raisedEdge()
    {
        hover(control(Form1, "BitBtn1"));
        QTRY_VERIFY(hintShowing());
        QWidget* window = platform::Hints::current()->window();
        const QImage look = window->grab().toImage();
        const QPalette colours = window->palette();
        const int right = look.width() - 1;
        const int bottom = look.height() - 1;
        const QColor light = colours.color(QPalette::Midlight);
        const QColor dark = colours.color(QPalette::Shadow);
        QVERIFY(light.value() > dark.value());
        for (const QPoint pixel : {QPoint(0, 0), QPoint(right / 2, 0), QPoint(0, bottom / 2), QPoint(right - 1, 0)})
            QCOMPARE(look.pixelColor(pixel).rgb(), light.rgb());
        for (const QPoint pixel : {QPoint(right, bottom), QPoint(right / 2, bottom), QPoint(right, bottom / 2)})
            QCOMPARE(look.pixelColor(pixel).rgb(), dark.rgb());
        for (const QPoint pixel : {QPoint(1, 1), QPoint(right - 1, bottom - 1)})
            QCOMPARE(look.pixelColor(pixel).rgb(), colours.color(QPalette::ToolTipBase).rgb());
    }
};

SORTIVA_TEST_MAIN(HintsTest)
#include "tst_hints.moc"
