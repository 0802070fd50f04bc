/*
 * Checks a blinking caption by drawing it into images and looking for the colours of its letters
 * and their shifted copies. Time comes from a clock the test sets by hand, so a chosen moment of
 * the blink can be drawn without waiting. The remaining tests build captions and pass them to
 * shared checks for sleeping while hidden, showing a changed setting at once, and not repainting
 * when a value is set again.
 */
#include "tests/support/TestMain.h"
#include "tests/support/WidgetChecks.h"
#include "widgets/TMagicLabel.h"

#include <QtTest>

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data, whose rows it then runs one by one. Each row builds its own stage and caption, so no
// state passes between rows.
class TMagicLabelTest : public QObject {
    Q_OBJECT

private slots:
    void blinkingCaptionPhases_data();
    void blinkingCaptionPhases();
    void blinkingCaptionCopiesSitAtTheirDistances();

    void animationsSleepWhileHidden_data();
    void animationsSleepWhileHidden();

    void blinkersFollowTheirSettings_data();
    void blinkersFollowTheirSettings();
    void settingTheSameValueRepaintsNothing();
};

// The phase is the elapsed time divided by the blink speed of 400, rounded down: even is normal,
// odd is blink. So 399 gives 0, 400 gives 1, 800 gives 2 and 1300 gives 3.
void TMagicLabelTest::blinkingCaptionPhases_data()
{
    QTest::addColumn<bool>("blink");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("look");
    QTest::newRow("normal at first") << true << false << qint64(0) << "normal";
    QTest::newRow("normal to the end of the first phase") << true << false << qint64(399) << "normal";
    QTest::newRow("blink phase second") << true << false << qint64(400) << "blink";
    QTest::newRow("normal again third") << true << false << qint64(800) << "normal";
    QTest::newRow("blink after three phases") << true << false << qint64(1300) << "blink";
    // At 400 a blinking caption would be in its second phase, so this row shows that the switch
    // alone keeps it normal.
    QTest::newRow("never blinks when told not to") << false << false << qint64(400) << "normal";
    QTest::newRow("transparent blink shows nothing") << true << true << qint64(400) << "empty";
    QTest::newRow("transparent normal phase shows text") << true << true << qint64(800) << "normal";
}

void TMagicLabelTest::blinkingCaptionPhases()
{
    QFETCH(bool, blink);
    QFETCH(bool, transparent);
    QFETCH(qint64, elapsed);
    QFETCH(QString, look);

    // Declared before the stage so that it is destroyed after it: the caption, a child of the
    // stage, reads this clock through its source.
    ManualTime time;
    auto stage = makeStage(kSilver);
    auto* caption = new TMagicLabel(stage.get());
    caption->setGeometry(0, 0, 449, 40);
    caption->setFont(pixelFont(30, false));
    caption->setText(QStringLiteral("Le déchet à collecter contient-il :"));
    caption->setBlink(blink);
    caption->setBlinkSpeed(400);
    caption->setBlinkTransparent(transparent);
    caption->setTimeSource(time.source());
    // Moved on only after the source is attached, so the elapsed time counts from the caption's
    // start.
    time.now = elapsed;
    showAndWait(*stage);

    const QImage image = picture(*caption);
    // A transparent blink leaves only the face colour, with no copies either, so the colour checks
    // below don't apply.
    if (look == QLatin1String("empty")) {
        QVERIFY(isPlain(image, kFace));
        return;
    }
    const bool normal = look == QLatin1String("normal");
    QCOMPARE(caption->inBlinkPhase(), !normal);
    // The silver letters and their white copy give way to red in the blink phase, while the grey
    // copy stays in both.
    QCOMPARE(contains(image, kSilver), normal);
    QCOMPARE(contains(image, kWhite), normal);
    QCOMPARE(contains(image, kRed), !normal);
    QVERIFY(contains(image, kGray));
}

void TMagicLabelTest::blinkingCaptionCopiesSitAtTheirDistances()
{
    auto stage = makeStage(kSilver);
    auto* caption = new TMagicLabel(stage.get());
    caption->setGeometry(0, 0, 400, 60);
    caption->setFont(pixelFont(30));
    caption->setText(QStringLiteral("Le pH"));
    caption->setRaisedTopDistance(3);
    caption->setRaisedBottomDistance(4);

    const QImage image = picture(*caption);
    const QRect main = boundsOf(image, kSilver);
    QVERIFY(!main.isNull());
    // Each copy is measured at the corner that sticks out past the letters: letters starting at
    // (10, 12) need white from (7, 9).
    QCOMPARE(boundsOf(image, kWhite).topLeft(), main.topLeft() - QPoint(3, 3));
    QCOMPARE(boundsOf(image, kGray).bottomRight(), main.bottomRight() + QPoint(4, 4));
}

void TMagicLabelTest::animationsSleepWhileHidden_data()
{
    QTest::addColumn<bool>("animated");
    QTest::newRow("animated") << true;
    QTest::newRow("still") << false;
}

void TMagicLabelTest::animationsSleepWhileHidden()
{
    QFETCH(bool, animated);

    auto stage = makeStage();
    auto* blinking = new TMagicLabel(stage.get());
    blinking->setBlink(animated);
    // The flag goes along as the expectation, so the still caption is checked as well.
    checkSleepsWhileHidden(*stage, *blinking, animated);
}

void TMagicLabelTest::blinkersFollowTheirSettings_data()
{
    QTest::addColumn<bool>("alternate");
    QTest::addColumn<Setting>("setting");
    // The cast is unchecked, so these settings may only be given widgets that are captions.
    const auto caption = [](QWidget* widget) { return static_cast<TMagicLabel*>(widget); };
    QTest::newRow("caption text") << false
                                  << Setting([caption](QWidget* w) { caption(w)->setText(QStringLiteral("Le pH")); });
    QTest::newRow("caption font") << false << Setting([](QWidget* w) { w->setFont(pixelFont(18)); });
    QTest::newRow("caption text colour") << false << Setting([](QWidget* w) {
        QPalette colours = w->palette();
        colours.setColor(QPalette::WindowText, kGreen);
        w->setPalette(colours);
    });
    QTest::newRow("caption alignment") << false
                                       << Setting([caption](QWidget* w) { caption(w)->setAlignment(Qt::AlignRight); });
    QTest::newRow("caption copy distance") << false
                                           << Setting([caption](QWidget* w) { caption(w)->setRaisedBottomDistance(4); });
    QTest::newRow("caption top copy colour") << false << change(&TMagicLabel::setRaisedTopColor, kMaroon);
    // The blink's own settings can't be seen in the normal phase, so these rows start in the other
    // one.
    QTest::newRow("caption blink colour") << true << change(&TMagicLabel::setBlinkColor, kGreen);
    QTest::newRow("caption blink made transparent")
        << true << Setting([caption](QWidget* w) { caption(w)->setBlinkTransparent(true); });
}

void TMagicLabelTest::blinkersFollowTheirSettings()
{
    QFETCH(bool, alternate);
    QFETCH(Setting, setting);

    ManualTime time;
    const auto make = [&](QWidget* stage) -> QWidget* {
        // Set back for each caption made, so that all of them start from the same moment.
        time.now = 0;
        auto* caption = new TMagicLabel(stage);
        caption->setGeometry(0, 0, 300, 40);
        caption->setFont(pixelFont(30));
        caption->setText(QStringLiteral("Le déchet"));
        caption->setBlink(true);
        caption->setBlinkSpeed(400);
        caption->setTimeSource(time.source());
        time.now = alternate ? 400 : 0;
        return caption;
    };
    checkSettingShowsAtOnce(make, setting);
}

void TMagicLabelTest::settingTheSameValueRepaintsNothing()
{
    ManualTime time;
    auto stage = makeStage(kMaroon);
    auto* caption = new TMagicLabel(stage.get());
    caption->setGeometry(0, 0, 300, 40);
    caption->setText(QStringLiteral("Le déchet"));
    caption->setBlink(true);
    // Nothing here moves this clock on, so a change of phase can't cause a repaint that the check
    // would blame on a setting.
    caption->setTimeSource(time.source());
    checkRewritingSettingsRepaintsNothing(*stage, caption);
}

SORTIVA_TEST_MAIN(TMagicLabelTest)
#include "tst_magiclabel.moc"
