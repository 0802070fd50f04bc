/*
 * Tests a caption that fades between its background and its text colour, from the arithmetic up to
 * the pixels in the window. Two plain functions are checked first, and the step number links them:
 * fadeStepAfter turns a count of elapsed steps into a step, and fadeColour turns that step into a
 * colour. Where the fade itself is watched, a ManualTime replaces the caption's clock, so the fade
 * moves only when the test changes time.now. The last tests hand the caption to shared helper
 * checks.
 */
#include "tests/support/TestMain.h"
#include "tests/support/WidgetChecks.h"
#include "widgets/TAHMFadingLabel.h"

#include <QPainter>
#include <QtTest>

namespace {

// A fading caption in the screens' 23-pixel bold font.
TAHMFadingLabel* addFadingCaption(QWidget* stage, const QString& text)
{
    // The stage owns the caption as its parent, so the returned pointer is good only while the
    // stage lives.
    auto* caption = new TAHMFadingLabel(stage);
    caption->setFont(pixelFont(23));
    caption->setText(text);
    return caption;
}

} // namespace

// A slot whose name ends in _data fills the table for the slot without that ending, which then
// runs once for each row.
class TAHMFadingLabelTest : public QObject {
    Q_OBJECT

private slots:
    void fadeColour_data();
    void fadeColour();
    void fadeStepAfter_data();
    void fadeStepAfter();
    void fadingCaptionShowsItsStep_data();
    void fadingCaptionShowsItsStep();
    void fadeStepDrawsOnlyTheText();
    void fadingCaptionFollowsTextAndFont_data();
    void fadingCaptionFollowsTextAndFont();
    void oneShotFadeStopsWaking();

    void autoSizeFollowsTextAndFont();
    void animationsSleepWhileHidden_data();
    void animationsSleepWhileHidden();
    void settingTheSameValueRepaintsNothing();
};

void TAHMFadingLabelTest::fadeColour_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("full");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("colours");
    QTest::addColumn<QColor>("expected");
    // Each channel covers step / (colours - 1) of the distance from background to full. With 16
    // colours the divisor is 15, so steps 0 and 15 hit the two ends exactly.
    QTest::newRow("step 0 is the background") << kFace << kMaroon << 0 << 16 << kFace;
    QTest::newRow("last step is the full colour") << kFace << kMaroon << 15 << 16 << kMaroon;
    // 212 - 84/15 = 206.4, 208 - 208/15 = 194.13, 200 - 200/15 = 186.67
    QTest::newRow("falling channels round to nearest") << kFace << kMaroon << 1 << 16 << QColor(206, 194, 187);
    // 128/15 = 8.53 rounds up; 64/15 = 4.27 rounds down
    QTest::newRow("rising channels round to nearest") << QColor(0, 0, 0) << QColor(128, 64, 255) << 1 << 16
                                                      << QColor(9, 4, 17);
    // 128 - 8 x 128/15 = 59.73
    QTest::newRow("midway down") << QColor(128, 128, 128) << QColor(0, 0, 0) << 8 << 16 << QColor(60, 60, 60);
    // The divisor is 2 - 1 = 1, so step 1 is already the full colour.
    QTest::newRow("two colours") << kWhite << kRed << 1 << 2 << kRed;
}

void TAHMFadingLabelTest::fadeColour()
{
    QFETCH(QColor, background);
    QFETCH(QColor, full);
    QFETCH(int, step);
    QFETCH(int, colours);
    QFETCH(QColor, expected);
    QCOMPARE(TAHMFadingLabel::fadeColour(background, full, step, colours), expected);
}

void TAHMFadingLabelTest::fadeStepAfter_data()
{
    QTest::addColumn<qint64>("steps");
    QTest::addColumn<int>("colours");
    QTest::addColumn<bool>("startShown");
    QTest::addColumn<bool>("endless");
    QTest::addColumn<int>("expected");
    // With 16 colours the steps go from 0 to 15. An endless fade climbs once from 0 to 15 and then
    // swings between 15 and 1, so the caption does not vanish again. One swing takes 2 x (16 - 2)
    // = 28 steps.
    QTest::newRow("hidden at first") << qint64(0) << 16 << false << true << 0;
    QTest::newRow("first step") << qint64(1) << 16 << false << true << 1;
    QTest::newRow("full colour") << qint64(15) << 16 << false << true << 15;
    // One step past the top: 15 - (16 - 15) = 14.
    QTest::newRow("turns back") << qint64(16) << 16 << false << true << 14;
    QTest::newRow("down to step 1") << qint64(29) << 16 << false << true << 1;
    QTest::newRow("up again, never back to 0") << qint64(30) << 16 << false << true << 2;
    // The top comes back one swing later: 15 + 28 = 43.
    QTest::newRow("full again after one swing") << qint64(43) << 16 << false << true << 15;
    // Whole swings drop out of the count, which leaves 5.
    QTest::newRow("long after") << qint64(1000 * 28 + 5) << 16 << false << true << 5;
    // A caption shown at first begins at the top: it falls 14 steps to 1, and the fifteenth takes
    // it up to 2.
    QTest::newRow("shown at first") << qint64(0) << 16 << true << true << 15;
    QTest::newRow("shown, fading out") << qint64(1) << 16 << true << true << 14;
    QTest::newRow("shown, turns at step 1") << qint64(15) << 16 << true << true << 2;
    // A fade that runs once stops at its far end: min(40, 15) = 15 going in and max(15 - 40, 0) =
    // 0 going out. Unlike the endless fade, it does reach 0 on the way out.
    QTest::newRow("once, fading in") << qint64(5) << 16 << false << false << 5;
    QTest::newRow("once, stays at full") << qint64(40) << 16 << false << false << 15;
    QTest::newRow("once, fading out") << qint64(5) << 16 << true << false << 10;
    QTest::newRow("once, stays hidden") << qint64(40) << 16 << true << false << 0;
    // A swing would last 2 x (2 - 2) = 0 steps, so there is nothing to swing over and the caption
    // rests at 1.
    QTest::newRow("two colours stay shown") << qint64(7) << 2 << false << true << 1;
    // A swing lasts 2 x (3 - 2) = 2 steps: counting from 0 the caption shows 0, 1, 2, 1, 2.
    QTest::newRow("three colours swing on step 1 and 2") << qint64(4) << 3 << false << true << 2;
}

void TAHMFadingLabelTest::fadeStepAfter()
{
    QFETCH(qint64, steps);
    QFETCH(int, colours);
    QFETCH(bool, startShown);
    QFETCH(bool, endless);
    QFETCH(int, expected);
    QCOMPARE(TAHMFadingLabel::fadeStepAfter(steps, colours, startShown, endless), expected);
}

void TAHMFadingLabelTest::fadingCaptionShowsItsStep_data()
{
    QTest::addColumn<int>("fadeSpeed");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<int>("step");
    QTest::newRow("invisible when made") << 2 << qint64(0) << 0;
    // At 2 ms a step, 16 ms would make 8 steps; a step lasts at least 16 ms, so this is only the
    // first.
    QTest::newRow("steps once a frame, however fast asked") << 2 << qint64(16) << 1;
    QTest::newRow("full colour after 15 frames") << 2 << qint64(15 * 16) << 15;
    // 261 / 16 = 16.3. Only whole steps count, and the sixteenth is the first one down.
    QTest::newRow("turned back") << 2 << qint64(16 * 16 + 5) << 14;
    // The fade speed is the length of a step in milliseconds, so a larger value fades more slowly:
    // 160 / 50 = 3.2 gives step 3.
    QTest::newRow("a slower speed is kept") << 50 << qint64(160) << 3;
}

void TAHMFadingLabelTest::fadingCaptionShowsItsStep()
{
    QFETCH(int, fadeSpeed);
    QFETCH(qint64, elapsed);
    QFETCH(int, step);

    ManualTime time;
    auto stage = makeStage(kMaroon);
    auto* caption = addFadingCaption(stage.get(), QStringLiteral("au moins une des espèces toxiques"));
    caption->setFadeSpeed(fadeSpeed);
    caption->setTimeSource(time.source());
    // The clock jumps before the stage is shown, and that time counts: with 240 on it, the first
    // look is already at step 15.
    time.now = elapsed;
    showAndWait(*stage);

    QCOMPARE(caption->currentStep(), step);
    const QImage image = picture(*caption);
    // At step 0 the text has the background's own colour, so no pixel may stand out. The 16 in the
    // other branch is the number of colours a caption has unless told otherwise.
    if (step == 0)
        QVERIFY(isPlain(image, kFace));
    else
        QVERIFY(contains(image, TAHMFadingLabel::fadeColour(kFace, kMaroon, step, 16)));
    // This holds both ways: the full colour must be there at step 15 and absent at any other,
    // which catches a caption painted without its fade.
    QCOMPARE(contains(image, kMaroon), step == 15);
}

void TAHMFadingLabelTest::fadeStepDrawsOnlyTheText()
{
    ManualTime time;
    auto stage = makeStage(kMaroon);
    auto* caption = addFadingCaption(stage.get(), QStringLiteral("l'un des oxydants"));
    // With its size fixed, the caption is much larger than its text, which leaves an area that a
    // step must not touch.
    caption->setAutoSize(false);
    caption->setGeometry(10, 10, 600, 80);
    caption->setTimeSource(time.source());
    // A sibling lying over the caption's last letters keeps its own pixels.
    auto* cover = new QWidget(stage.get());
    QPalette green = cover->palette();
    green.setColor(QPalette::Window, kGreen);
    cover->setPalette(green);
    // A plain child widget does not paint its palette's background unless this is set.
    cover->setAutoFillBackground(true);
    const QRect text = caption->textRect().translated(caption->pos());
    // The cover starts 20 pixels before the text's last column, so it hides 21 columns of text and
    // reaches 19 beyond.
    cover->setGeometry(text.right() - 20, text.top(), 40, text.height());
    time.now = 15; // one millisecond before the first step
    // In place before the stage is shown, so that the first paint is recorded too. That paint must
    // cover the whole caption except what lies under the cover.
    PaintSpy spy(caption);
    showAndWait(*stage);
    QTRY_VERIFY(spy.paints > 0);
    QCOMPARE(spy.painted, QRegion(caption->rect()) - cover->geometry().translated(-caption->pos()));
    QVERIFY(caption->textRect().width() < caption->width() / 2);

    // Whichever way the step reaches the window, through Qt's repaint pass
    // or copied into its image, it draws the text and nothing more.
    const QRegion untouched = QRegion(caption->geometry()) - text - cover->geometry();
    // The mark goes into the window's image and not into any widget, so a repaint of these places
    // would wipe it out. Fuchsia is no colour of this fade.
    markWindow(*stage, untouched, kFuchsia);
    const QColor firstStep = TAHMFadingLabel::fadeColour(kFace, kMaroon, 1, 16);
    time.now = 16;
    // Moving the clock draws nothing by itself. The wait lets events run, so the animation can
    // wake, read 16 ms and draw step 1.
    QTRY_VERIFY(contains(windowImage(*stage).copy(text), firstStep));
    const QImage window = windowImage(*stage).convertToFormat(QImage::Format_RGB32);
    // The text's pixels are those the caption's own paint gives at this
    // step, where they are.
    const QImage painted = picture(*caption).convertToFormat(QImage::Format_RGB32);
    // The window image counts from the stage's corner and the caption's picture from its own, so
    // each part is shifted back by the caption's position.
    for (const QRect& part : QRegion(text) - cover->geometry())
        QCOMPARE(window.copy(part), painted.copy(part.translated(-caption->pos())));
    for (const QRect& part : untouched)
        QVERIFY(isPlain(window.copy(part), kFuchsia));
    // A step copied straight into the window must leave out the covered letters, or they would
    // show on top of the cover.
    QVERIFY(isPlain(window.copy(cover->geometry()), kGreen));
}

void TAHMFadingLabelTest::fadingCaptionFollowsTextAndFont_data()
{
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("newPixels");
    QTest::addColumn<QColor>("newColour");
    // An empty text, a size of 0 and an invalid colour each mean that the setting stays as it is.
    QTest::newRow("as made") << QString() << 0 << QColor();
    QTest::newRow("text changed") << QStringLiteral("l'un des oxydants") << 0 << QColor();
    // The same letters with two swapped: the caption must notice the new text even when its size
    // gives nothing away.
    QTest::newRow("text changed, same size") << QStringLiteral("au moins une des espèces toxiuqes") << 0 << QColor();
    QTest::newRow("font changed") << QString() << 30 << QColor();
    QTest::newRow("colour changed") << QString() << 0 << kBlue;
    QTest::newRow("line breaks drawn as spaces") << QStringLiteral("Veuillez\r\ncocher") << 0 << QColor();
}

// The caption is laid out and drawn ahead of its steps: every step must still
// show the caption's text, font and colour of the moment, on one line, as a
// plain line of text.
void TAHMFadingLabelTest::fadingCaptionFollowsTextAndFont()
{
    QFETCH(QString, newText);
    QFETCH(int, newPixels);
    QFETCH(QColor, newColour);

    ManualTime time;
    auto stage = makeStage(kMaroon);
    auto* caption = addFadingCaption(stage.get(), QStringLiteral("au moins une des espèces toxiques"));
    caption->setTimeSource(time.source());
    // At this step the fade colour is the text colour itself, so the expected image needs no
    // blending.
    time.now = 15 * 16; // the full colour
    showAndWait(*stage);
    // The changes come after the first showing, so anything the caption prepared for its old look
    // would be found out here.
    if (!newText.isEmpty())
        caption->setText(newText);
    if (newPixels > 0)
        caption->setFont(pixelFont(newPixels));
    if (newColour.isValid()) {
        QPalette colours = caption->palette();
        colours.setColor(QPalette::WindowText, newColour);
        caption->setPalette(colours);
    }

    // Sized after the changes, so it follows a caption that has grown or shrunk with its text or
    // font.
    QImage expected(caption->size(), QImage::Format_RGB32);
    expected.fill(kFace);
    QPainter painter(&expected);
    painter.setFont(caption->font());
    painter.setPen(newColour.isValid() ? newColour : kMaroon);
    painter.drawText(expected.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption->text());
    // The painter must be finished before the image is compared.
    painter.end();
    QCOMPARE(picture(*caption).convertToFormat(QImage::Format_RGB32), expected);
}

void TAHMFadingLabelTest::oneShotFadeStopsWaking()
{
    ManualTime time;
    auto stage = makeStage(kMaroon);
    auto* caption = new TAHMFadingLabel(stage.get());
    caption->setText(QStringLiteral("Veuillez cocher"));
    caption->setFadeAllTheTime(false);
    caption->setTimeSource(time.source());
    showAndWait(*stage);
    // Checked first, since a caption that never ticked would also pass the check for having
    // stopped.
    QVERIFY(ticking(*caption));

    time.now = 15 * 16;
    // The caption can stop its ticking only when it next wakes and finds the fade over, hence the
    // wait.
    QTRY_VERIFY(!ticking(*caption));
    QCOMPARE(caption->currentStep(), 15);
}

void TAHMFadingLabelTest::autoSizeFollowsTextAndFont()
{
    TAHMFadingLabel caption;
    checkAutoSizeFollowsTextAndFont(caption, 0);
}

void TAHMFadingLabelTest::animationsSleepWhileHidden_data()
{
    QTest::addColumn<bool>("animated");
    QTest::newRow("animated") << true;
    QTest::newRow("still") << false;
}

void TAHMFadingLabelTest::animationsSleepWhileHidden()
{
    QFETCH(bool, animated);

    auto stage = makeStage();
    auto* fading = new TAHMFadingLabel(stage.get());
    // The same flag goes to the check, so a still caption is held to its own expectation and not
    // to that of a moving one.
    fading->setFade(animated);
    checkSleepsWhileHidden(*stage, *fading, animated);
}

void TAHMFadingLabelTest::settingTheSameValueRepaintsNothing()
{
    ManualTime time;
    auto stage = makeStage(kMaroon);
    auto* caption = addFadingCaption(stage.get(), QStringLiteral("l'un des oxydants"));
    // The clock is never moved in this test, so the fade has no step of its own to draw and a
    // repaint can be put down to the settings.
    caption->setTimeSource(time.source());
    checkRewritingSettingsRepaintsNothing(*stage, caption);
}

SORTIVA_TEST_MAIN(TAHMFadingLabelTest)
#include "tst_fadinglabel.moc"
