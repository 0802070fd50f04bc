// Hints: half a second of rest before one shows, two and a half seconds up,
// the next one quickly only while another is still showing, and their texts
// over several lines. Real timers: each check holds whatever the machine's
// load, since Qt's hint timers never fire more than 5 % early.

#include "app/WorkingScreens.h"
#include "platform/Application.h"
#include "screens/Tox_o_n.h"
#include "tests/support/TestMain.h"

#include <QElapsedTimer>
#include <QStyle>
#include <QToolTip>

namespace {

QWidget* control(QWidget* screen, const char* name)
{
    auto* found = screen->findChild<QWidget*>(QLatin1String(name));
    if (found == nullptr)
        qFatal("no control %s", name);
    return found;
}

// Rests the pointer on the middle of a control.
void hover(QWidget* target)
{
    QTest::mouseMove(target, target->rect().center());
}

// Takes the pointer off every control and any hint down.
void rest(QWidget* screen)
{
    QTest::mouseMove(screen, QPoint(2, 2));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

// Checks that no hint shows until the given time since the clock started;
// the clock is read after each look, so every look counts.
void expectNoHintBefore(const QElapsedTimer& clock, qint64 milliseconds)
{
    while (true) {
        const bool visible = QToolTip::isVisible();
        if (clock.elapsed() >= milliseconds)
            return;
        QVERIFY2(!visible, qPrintable(QStringLiteral("a hint showed %1 ms after the pointer came to rest").arg(clock.elapsed())));
        QTest::qWait(5);
    }
}

// The earliest a coarse timer of this period fires.
constexpr qint64 earliest(int milliseconds)
{
    return milliseconds * 95 / 100;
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
        QToolTip::hideText();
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
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), text);
    }

    void showsAfterHalfASecondForTwoAndAHalf()
    {
        QElapsedTimer clock;
        clock.start();
        hover(control(Form1, "BitBtn1"));
        expectNoHintBefore(clock, earliest(platform::kHintDelay));
        QTRY_VERIFY(QToolTip::isVisible());
        // The hint went up no earlier than half a second after the pointer
        // came to rest, so it is up at least until three seconds.
        while (true) {
            const bool visible = QToolTip::isVisible();
            if (clock.elapsed() >= earliest(platform::kHintDelay) + earliest(platform::kHintDuration))
                break;
            QVERIFY2(visible, qPrintable(QStringLiteral("the hint went %1 ms after the pointer came to rest").arg(clock.elapsed())));
            QTest::qWait(20);
        }
        // Qt's own duration for a text this long would be over ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 5000);
    }

    void quickOnlyWhileAnotherShows()
    {
        QWidget* oui = control(Form1, "BitBtn1");
        QWidget* non = control(Form1, "BitBtn2");
        const QStyle* style = non->style();
        hover(oui);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, non), platform::kQuickHintDelay);
        hover(non);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Le déchet ne contient\npas d'espèce toxique"));

        // Once no hint shows, the next one waits the whole half second, even
        // just after another was up.
        rest(Form1);
        QCOMPARE(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, oui), platform::kHintDelay);
        QElapsedTimer clock;
        clock.start();
        hover(oui);
        expectNoHintBefore(clock, earliest(platform::kHintDelay));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Le déchet contient\nune espèce toxique"));
    }
};

SORTIVA_TEST_MAIN(HintsTest)
#include "tst_hints.moc"
