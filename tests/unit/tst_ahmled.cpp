/*
 * Checks the blinking lamp pixel by pixel, and checks that it repaints only when it has reason to.
 * Most tests put lamps on a stage widget, show it and examine a picture of it. Where blinking
 * matters, a hand-set clock replaces real time, so a test picks the moment instead of waiting for
 * it. The checks on sleeping while hidden, on changed settings and on rewritten settings are
 * handed to shared helpers, which get the lamp or a way to make one.
 */
#include "tests/support/TestMain.h"
#include "tests/support/WidgetChecks.h"
#include "widgets/TAHMLed.h"

#include <QtTest>

#include <vector>

class TAHMLedTest : public QObject {
    Q_OBJECT

private slots:
    void lampRowBlinksTogether_data();
    void lampRowBlinksTogether();
    void lampOutlineIsACrispRing_data();
    void lampOutlineIsACrispRing();

    void animationsSleepWhileHidden_data();
    void animationsSleepWhileHidden();

    void blinkersFollowTheirSettings_data();
    void blinkersFollowTheirSettings();
    void settingTheSameValueRepaintsNothing();
};

void TAHMLedTest::lampRowBlinksTogether_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<bool>("swapped");
    QTest::newRow("at creation") << qint64(0) << false;
    QTest::newRow("just before the first swap") << qint64(199) << false;
    QTest::newRow("after one interval") << qint64(200) << true;
    QTest::newRow("after two intervals") << qint64(400) << false;
    // The lamps keep their default interval, and an odd number of whole intervals means swapped.
    // Here 1450 / 200 gives 7 whole intervals, so the row is swapped; 400 / 200 gives 2 and it is
    // back at the start.
    QTest::newRow("well into the seventh interval") << qint64(1450) << true;
}

// The main screen's row of lamps, made hidden and first shown after some
// time: it shows the state that the elapsed intervals give.
void TAHMLedTest::lampRowBlinksTogether()
{
    QFETCH(qint64, elapsed);
    QFETCH(bool, swapped);
    const bool startsOn[] = {true, false, false, true, false, true, false};
    constexpr int kSpacing = 20;

    ManualTime time;
    auto stage = makeStage();
    std::vector<TAHMLed*> lamps;
    for (int index = 0; index < 7; ++index) {
        auto* lamp = new TAHMLed(stage.get());
        lamp->move(index * kSpacing, 0);
        lamp->setLedOn(startsOn[index]);
        lamp->setTimeSource(time.source());
        lamps.push_back(lamp);
    }
    // The clock moves on after the lamps are made and before they are first shown, so they must
    // work out their state from elapsed time and cannot count ticks they never had.
    time.now = elapsed;
    showAndWait(*stage);

    const QImage image = picture(*stage);
    for (int index = 0; index < 7; ++index) {
        const int left = index * kSpacing;
        // The inequality acts as an exclusive or: the lamp at index 0 starts lit and is unlit once
        // swapped, while index 1 does the opposite.
        const bool lit = startsOn[index] != swapped;
        QCOMPARE(lamps[index]->isLit(), lit);
        QCOMPARE(image.pixelColor(left + 9, 9), lit ? kRed : kGreen);
        QCOMPARE(image.pixelColor(left + 6, 6), kWhite); // the glint
        // Nothing painted behind the circle.
        QCOMPARE(image.pixelColor(left, 0), kFace);
        QCOMPARE(image.pixelColor(left + 14, 14), kFace);
    }
}

void TAHMLedTest::lampOutlineIsACrispRing_data()
{
    QTest::addColumn<bool>("lit");
    QTest::newRow("lit") << true;
    QTest::newRow("unlit") << false;
}

// The circle from (2, 2) to (14, 14) is ringed by whole pixels of exactly
// clGray: no blend of the outline with the fill or with the window.
void TAHMLedTest::lampOutlineIsACrispRing()
{
    QFETCH(bool, lit);
    auto stage = makeStage();
    auto* lamp = new TAHMLed(stage.get());
    lamp->setBlinking(false);
    lamp->setLedOn(lit);
    showAndWait(*stage);

    const QImage image = picture(*lamp);
    const QColor fill = lit ? kRed : kGreen;
    // Twelve pixels from 2 on end at pixel 13, which is why the loop further down runs from 2 to
    // 13.
    QCOMPARE(boundsOf(image, kGray), QRect(2, 2, 12, 12));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            QVERIFY2(colour == kFace || colour == kGray || colour == fill || colour == kWhite,
                     qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(colour.name())));
        }
    }
    // Along every row and column, the circle begins and ends on the ring.
    for (int line = 2; line <= 13; ++line) {
        // One pass scans a row and a column of the same index. -1 means nothing found yet: the
        // first pixel that is not background sets the start, and each later one pushes the end
        // outwards.
        int first = -1;
        int last = -1;
        int top = -1;
        int bottom = -1;
        for (int along = 0; along < 15; ++along) {
            if (image.pixelColor(along, line) != kFace) {
                first = first < 0 ? along : first;
                last = along;
            }
            if (image.pixelColor(line, along) != kFace) {
                top = top < 0 ? along : top;
                bottom = along;
            }
        }
        QCOMPARE(image.pixelColor(first, line), kGray);
        QCOMPARE(image.pixelColor(last, line), kGray);
        QCOMPARE(image.pixelColor(line, top), kGray);
        QCOMPARE(image.pixelColor(line, bottom), kGray);
    }
    QCOMPARE(image.pixelColor(9, 9), fill);
}

void TAHMLedTest::animationsSleepWhileHidden_data()
{
    QTest::addColumn<bool>("animated");
    QTest::newRow("animated") << true;
    QTest::newRow("still") << false;
}

void TAHMLedTest::animationsSleepWhileHidden()
{
    QFETCH(bool, animated);

    auto stage = makeStage();
    auto* lamp = new TAHMLed(stage.get());
    lamp->setBlinking(animated);
    checkSleepsWhileHidden(*stage, *lamp, animated);
}

void TAHMLedTest::blinkersFollowTheirSettings_data()
{
    QTest::addColumn<bool>("alternate");
    QTest::addColumn<Setting>("setting");
    QTest::newRow("lamp lit colour") << false << change(&TAHMLed::setLedOnColor, kBlue);
    // The unlit colour can be seen only on an unlit lamp, hence the alternate state for this row
    // and the lit state for the one before.
    QTest::newRow("lamp unlit colour") << true << change(&TAHMLed::setLedOffColor, kMaroon);
    QTest::newRow("lamp glint") << true << change(&TAHMLed::setLedShadow, kRed);
}

void TAHMLedTest::blinkersFollowTheirSettings()
{
    QFETCH(bool, alternate);
    QFETCH(Setting, setting);

    ManualTime time;
    const auto make = [&](QWidget* stage) -> QWidget* {
        // The clock returns to 0 for each lamp made, so that it starts lit at time 0. Moving to
        // 400, exactly one interval, then turns it unlit without any waiting.
        time.now = 0;
        auto* led = new TAHMLed(stage);
        led->setLedOn(true);
        led->setInterval(400);
        led->setTimeSource(time.source());
        time.now = alternate ? 400 : 0;
        return led;
    };
    checkSettingShowsAtOnce(make, setting);
}

void TAHMLedTest::settingTheSameValueRepaintsNothing()
{
    ManualTime time;
    auto stage = makeStage(kMaroon);
    auto* lamp = new TAHMLed(stage.get());
    lamp->setTimeSource(time.source());
    checkRewritingSettingsRepaintsNothing(*stage, lamp);
}

SORTIVA_TEST_MAIN(TAHMLedTest)
#include "tst_ahmled.moc"
