/*
 * Checks the clock widget in three respects: the text it shows, the area it repaints and the look
 * of its face. The tests feed it a time through setTimeSource, so no result hangs on the real time
 * of day. Changes are caught by a PaintSpy, which gathers what was painted; frames and digits are
 * read from a picture of the widget. The data functions supply the rows that the tests of the same
 * name fetch.
 */
#include "tests/support/TestMain.h"
#include "tests/support/WidgetChecks.h"
#include "widgets/TRxClock.h"

#include <QtTest>

class TRxClockTest : public QObject {
    Q_OBJECT

private slots:
    void clockText_data();
    void clockText();
    void clockRepaintsOnlyChangedCharacters_data();
    void clockRepaintsOnlyChangedCharacters();
    void clockFramesAndFace();

    void animationsSleepWhileHidden();
};

void TRxClockTest::clockText_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    const QLocale c = QLocale::c();
    QTest::newRow("morning, two digits each") << QTime(9, 5, 7) << c << "09:05:07";
    QTest::newRow("midnight") << QTime(0, 0, 0) << c << "00:00:00";
    QTest::newRow("afternoon in 24 hours") << QTime(13, 0, 0) << c << "13:00:00";
    // The milliseconds are dropped and not rounded, or this row would read midnight.
    QTest::newRow("last second of the day") << QTime(23, 59, 59, 999) << c << "23:59:59";
    QTest::newRow("French") << QTime(9, 5, 7) << QLocale(QLocale::French, QLocale::France) << "09:05:07";
    QTest::newRow("German") << QTime(9, 5, 7) << QLocale(QLocale::German, QLocale::Germany) << "09:05:07";
    // Regional settings with a separator of their own; the hours keep two
    // digits although these formats give them one.
    QTest::newRow("Finnish, a full stop") << QTime(9, 5, 7) << QLocale(QLocale::Finnish, QLocale::Finland)
                                          << "09.05.07";
    // "HH 'h' mm": a quoted letter is a word of the format, not a separator.
    QTest::newRow("Canadian French, a quoted letter")
        << QTime(21, 5, 7) << QLocale(QLocale::French, QLocale::Canada) << "21:05:07";
    // Only the separator comes from the locale: the hour stays 21, with no 9 and no PM.
    QTest::newRow("American English, 12-hour format") << QTime(21, 5, 7)
                                                      << QLocale(QLocale::English, QLocale::UnitedStates)
                                                      << "21:05:07";
}

// The face joins the fields with the separator of the clock's locale, and
// shows at once a change of the regional settings.
void TRxClockTest::clockText()
{
    QFETCH(QTime, time);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    // The static function is checked first by itself, then the same text is expected from a live
    // clock.
    QCOMPARE(TRxClock::clockText(time, locale), expected);

    auto stage = makeStage(kMaroon);
    auto* clock = new TRxClock(stage.get());
    clock->setTimeSource([time] { return time; });
    showAndWait(*stage);
    // Depends on the default locale of the run, so a row may leave the text as it was. A repaint
    // is awaited only when it differs.
    const QString before = clock->text();
    PaintSpy spy(clock);
    clock->setLocale(locale);
    QCOMPARE(clock->text(), expected);
    QCOMPARE(clock->accessibleName(), expected);
    if (expected != before)
        QTRY_VERIFY(spy.paints > 0);
}

// The numbers are positions in a text such as 09:05:07: 0 and 1 are the hours, 3 and 4 the
// minutes, 6 and 7 the seconds, with separators at 2 and 5. From 09:05:59 to 09:06:00 the
// characters at 4, 6 and 7 change.
void TRxClockTest::clockRepaintsOnlyChangedCharacters_data()
{
    QTest::addColumn<QTime>("before");
    QTest::addColumn<QTime>("after");
    QTest::addColumn<QList<int>>("changed");
    QTest::newRow("next second") << QTime(9, 5, 7, 999) << QTime(9, 5, 8) << QList<int>{7};
    QTest::newRow("next minute") << QTime(9, 5, 59, 999) << QTime(9, 6, 0) << QList<int>{4, 6, 7};
    QTest::newRow("midnight") << QTime(23, 59, 59, 999) << QTime(0, 0, 0) << QList<int>{0, 1, 3, 4, 6, 7};
    QTest::newRow("clock set back") << QTime(14, 30, 0, 999) << QTime(12, 30, 1) << QList<int>{1, 7};
}

void TRxClockTest::clockRepaintsOnlyChangedCharacters()
{
    QFETCH(QTime, before);
    QFETCH(QTime, after);
    QFETCH(QList<int>, changed);

    QTime now = before;
    auto stage = makeStage(kMaroon);
    auto* clock = new TRxClock(stage.get());
    clock->setFont(pixelFont(20));
    clock->setGeometry(16, 20, 161, 41);
    // The clock reads this variable by reference, so assigning to it below moves the time without
    // telling the widget.
    clock->setTimeSource([&now] { return now; });
    PaintSpy spy(clock);
    showAndWait(*stage);
    // The first full paint has to be over before the spy is cleared, or it would be counted with
    // the change.
    QTRY_VERIFY(spy.paints > 0);
    QCOMPARE(clock->text(), TRxClock::clockText(before, clock->locale()));

    spy.clear();
    now = after;
    QTRY_VERIFY(spy.paints > 0);
    QCOMPARE(clock->text(), TRxClock::clockText(after, clock->locale()));
    QRegion expected;
    for (const int index : changed)
        expected += clock->characterRect(index);
    // The regions must be equal, so repainting one character too many fails just as one too few
    // does.
    QCOMPARE(spy.painted, expected);
    QCOMPARE(clock->accessibleName(), TRxClock::clockText(after, clock->locale()));
}

void TRxClockTest::clockFramesAndFace()
{
    auto stage = makeStage(kMaroon);
    auto* clock = new TRxClock(stage.get());
    clock->setFont(pixelFont(20));
    clock->setGeometry(0, 0, 161, 41);
    clock->setTimeSource([] { return QTime(9, 5, 7); });

    const QImage image = picture(*clock);
    // With a width of 161 the last column is 160, since pixels count from 0.
    const int right = clock->width() - 1;
    const int bottom = clock->height() - 1;
    // Raised outer frame, sunken inner frame.
    QCOMPARE(image.pixelColor(0, 5), kWhite);
    QCOMPARE(image.pixelColor(5, 0), kWhite);
    QCOMPARE(image.pixelColor(right, 5), kGray);
    QCOMPARE(image.pixelColor(5, bottom), kGray);
    QCOMPARE(image.pixelColor(1, 5), kGray);
    QCOMPARE(image.pixelColor(5, 1), kGray);
    QCOMPARE(image.pixelColor(right - 1, 5), kWhite);
    QCOMPARE(image.pixelColor(5, bottom - 1), kWhite);
    QCOMPARE(image.pixelColor(2, 2), kFace);
    // The time, centred: as much face left of the first cell as right of the last.
    const QRect first = clock->characterRect(0);
    const QRect last = clock->characterRect(7);
    // The two frames take two pixels on each side. One pixel of difference is allowed because an
    // odd remainder cannot be split evenly.
    QVERIFY(qAbs((first.left() - 2) - (right - 2 - last.right())) <= 1);
    // The digits are drawn in the colour that was given to makeStage.
    QVERIFY(contains(image.copy(first.united(last)), kMaroon));
}

// Shown, the clock always has something to animate.
void TRxClockTest::animationsSleepWhileHidden()
{
    auto stage = makeStage();
    auto* clock = new TRxClock(stage.get());
    checkSleepsWhileHidden(*stage, *clock, true);
}

SORTIVA_TEST_MAIN(TRxClockTest)
#include "tst_rxclock.moc"
