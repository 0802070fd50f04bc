/*
 * Puts lamps, captions and a clock on a stage window of known colours and checks their states,
 * sizes, pixels, timers and paint events. Tests that depend on time give the widget a source they
 * control: they set the source first, then move the time, then look at the result. Appearance is
 * judged from a grabbed image by exact colour, and repainting by a spy that gathers the regions of
 * the paint events. Many tests take their cases from a table filled by the _data slot of the same
 * name.
 */
#include "widgets/TAHMFadingLabel.h"
#include "widgets/TAHMLed.h"
#include "widgets/TMagicLabel.h"
#include "widgets/TRxClock.h"
#include "widgets/TRxLabel.h"

#include "tests/support/NamedColours.h"
#include "tests/support/TestMain.h"

#include <QMetaProperty>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Differs from the white used for the Light role, so a test can tell in which of the two roles a
// shadow was drawn.
const QColor kMidlight(0xE3, 0xE3, 0xE3);

// Time that only moves when the test moves it.
struct ManualTime {
    // Milliseconds, the unit of the widgets' intervals and fade speeds.
    qint64 now = 0;
    // The source keeps a pointer to this object. The tests declare the time before the stage, so
    // it is destroyed after the widgets that read it.
    auto source()
    {
        return [this] { return now; };
    }
};

// A window with known colours for the widgets under test to stand in.
std::unique_ptr<QWidget> makeStage(const QColor& text = kBlue)
{
    auto stage = std::make_unique<QWidget>();
    // Children without colours of their own inherit this palette, so the widgets under test get
    // their text, light and dark shades from here.
    QPalette colours = stage->palette();
    colours.setColor(QPalette::Window, kFace);
    colours.setColor(QPalette::WindowText, text);
    colours.setColor(QPalette::Light, kWhite);
    colours.setColor(QPalette::Midlight, kMidlight);
    colours.setColor(QPalette::Dark, kGray);
    stage->setPalette(colours);
    stage->setAutoFillBackground(true);
    stage->resize(700, 200);
    return stage;
}

// Paint events and running animations need a visible window, so tests that watch either wait here
// until it is exposed.
void showAndWait(QWidget& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

QFont pixelFont(int pixels, bool bold = true)
{
    // A size in pixels, unlike one in points, does not change with the resolution of the screen.
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A fading caption in the screens' 23-pixel bold font.
TAHMFadingLabel* addFadingCaption(QWidget* stage, const QString& text)
{
    // The stage owns the caption as its parent, so the pointer returned is good only as long as
    // the stage lives.
    auto* caption = new TAHMFadingLabel(stage);
    caption->setFont(pixelFont(23));
    caption->setText(text);
    return caption;
}

// Grabbing draws the widget at once into an image, so it works on a widget that was never shown
// and does not wait for a paint event.
QImage picture(QWidget& widget)
{
    return widget.grab().toImage();
}

// The smallest rectangle that holds every pixel of exactly this colour.
QRect boundsOf(const QImage& image, const QColor& colour)
{
    // Starts as a null rectangle; joining it with the first matching pixel gives that pixel, and
    // with no match it stays null, which contains() relies on.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour.rgb())
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Blended pixels at the edges of letters do not count. The colour is found only where at least one
// pixel has it pure.
bool contains(const QImage& image, const QColor& colour)
{
    return !boundsOf(image, colour).isNull();
}

bool isPlain(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour.rgb())
                return false;
    return true;
}

// Relies on the widgets keeping their timer as a child object. A widget that has made no timer yet
// counts as not ticking.
bool ticking(const QWidget& widget)
{
    const auto* timer = widget.findChild<QTimer*>();
    return timer != nullptr && timer->isActive();
}

// Records what each paint event of a widget asked to repaint.
class PaintSpy : public QObject {
public:
    // The tests make the spy after the stage, so it goes first, and Qt drops a destroyed filter
    // from the widget it watched.
    explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;
    int paints = 0;
    void clear()
    {
        painted = QRegion();
        paints = 0;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // The region keeps separate rectangles apart. A bounding rectangle would hide whether
            // the space between two changed characters was repainted.
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        // Returning false passes the event on, so the widget still paints itself.
        return false;
    }
};

// A change made to a widget by a test.
using Setting = std::function<void(QWidget*)>;

// Makes a setting out of a colour setter of one widget class. The cast is unchecked, so a row that
// uses it must also select a widget of that class.
template <class Widget>
Setting change(void (Widget::*setter)(const QColor&), QColor colour)
{
    return [setter, colour](QWidget* widget) { (static_cast<Widget*>(widget)->*setter)(colour); };
}

} // namespace

// Test data columns store their values through Qt's meta-type system, which has to know the type.
// The macro specialises a Qt template and therefore stands outside the anonymous namespace.
Q_DECLARE_METATYPE(Setting)

class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    void lampRowBlinksTogether_data();
    void lampRowBlinksTogether();
    void lampOutlineIsACrispRing_data();
    void lampOutlineIsACrispRing();

    void fadeColour_data();
    void fadeColour();
    void fadeStepAfter_data();
    void fadeStepAfter();
    void fadingCaptionShowsItsStep_data();
    void fadingCaptionShowsItsStep();
    void fadeStepRepaintsOnlyTheText();
    void fadingCaptionFollowsTextAndFont_data();
    void fadingCaptionFollowsTextAndFont();
    void oneShotFadeStopsWaking();

    void blinkingCaptionPhases_data();
    void blinkingCaptionPhases();
    void blinkingCaptionCopiesSitAtTheirDistances();

    void shadowLiesUpAndLeft_data();
    void shadowLiesUpAndLeft();
    void autoSizeFollowsTextAndFont_data();
    void autoSizeFollowsTextAndFont();

    void clockText_data();
    void clockText();
    void clockRepaintsOnlyChangedCharacters_data();
    void clockRepaintsOnlyChangedCharacters();
    void clockFramesAndFace();

    void animationsSleepWhileHidden_data();
    void animationsSleepWhileHidden();

    void blinkersFollowTheirSettings_data();
    void blinkersFollowTheirSettings();
    void settingTheSameValueRepaintsNothing_data();
    void settingTheSameValueRepaintsNothing();
};

void TestWidgets::lampRowBlinksTogether_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<bool>("swapped");
    QTest::newRow("at creation") << qint64(0) << false;
    // 199 ms hold no whole interval of 200 ms, while 200 hold one: the swap comes exactly on the
    // interval.
    QTest::newRow("just before the first swap") << qint64(199) << false;
    QTest::newRow("after one interval") << qint64(200) << true;
    QTest::newRow("after two intervals") << qint64(400) << false;
    // 1450 / 200 gives 7 whole intervals, an odd number, so the lamps are swapped.
    QTest::newRow("well into the seventh interval") << qint64(1450) << true;
}

// The main screen's row of lamps, made hidden and first shown after some
// time: it shows the state that the elapsed intervals give.
void TestWidgets::lampRowBlinksTogether()
{
    QFETCH(qint64, elapsed);
    QFETCH(bool, swapped);
    const bool startsOn[] = {true, false, false, true, false, true, false};
    // The samples reach 14 pixels to the right of a lamp's left edge; 20 keeps them clear of the
    // next lamp.
    constexpr int kSpacing = 20;

    ManualTime time;
    auto stage = makeStage();
    std::vector<TAHMLed*> lamps;
    for (int index = 0; index < 7; ++index) {
        auto* lamp = new TAHMLed(stage.get());
        lamp->move(index * kSpacing, 0);
        lamp->setLedOn(startsOn[index]);
        // The source is set while the time is still 0, and the time moves only after all seven
        // lamps are made. They therefore share one starting moment and cannot drift apart.
        lamp->setTimeSource(time.source());
        lamps.push_back(lamp);
    }
    // No lamp has been visible until now, so the state has to be worked out from the elapsed time
    // and cannot come from counting timer calls.
    time.now = elapsed;
    showAndWait(*stage);

    const QImage image = picture(*stage);
    for (int index = 0; index < 7; ++index) {
        const int left = index * kSpacing;
        // The comparison works as an exclusive or: a lamp that starts lit is lit when not swapped,
        // and one that starts unlit is lit when swapped.
        const bool lit = startsOn[index] != swapped;
        QCOMPARE(lamps[index]->isLit(), lit);
        // Near the middle of the circle, away from both the glint and the outline.
        QCOMPARE(image.pixelColor(left + 9, 9), lit ? kRed : kGreen);
        QCOMPARE(image.pixelColor(left + 6, 6), kWhite); // the glint
        // Nothing painted behind the circle.
        QCOMPARE(image.pixelColor(left, 0), kFace);
        QCOMPARE(image.pixelColor(left + 14, 14), kFace);
    }
}

void TestWidgets::lampOutlineIsACrispRing_data()
{
    QTest::addColumn<bool>("lit");
    QTest::newRow("lit") << true;
    QTest::newRow("unlit") << false;
}

// The circle from (2, 2) to (14, 14) is ringed by whole pixels of exactly
// clGray: no blend of the outline with the fill or with the window.
void TestWidgets::lampOutlineIsACrispRing()
{
    QFETCH(bool, lit);
    auto stage = makeStage();
    auto* lamp = new TAHMLed(stage.get());
    // Without blinking, the lamp keeps the look set below however long the window takes to appear.
    lamp->setBlinking(false);
    lamp->setLedOn(lit);
    showAndWait(*stage);

    const QImage image = picture(*lamp);
    const QColor fill = lit ? kRed : kGreen;
    // A rectangle 12 wide from 2 covers pixels 2 to 13: the circle's far edge at 14 is a boundary
    // between pixels, not a pixel of its own.
    QCOMPARE(boundsOf(image, kGray), QRect(2, 2, 12, 12));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Smoothed edges would bring in shades between these four colours, so a single other
            // colour fails the test and is named with its position.
            QVERIFY2(colour == kFace || colour == kGray || colour == fill || colour == kWhite,
                     qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(colour.name())));
        }
    }
    // Along every row and column, the circle begins and ends on the ring.
    for (int line = 2; line <= 13; ++line) {
        // The same number serves as a row for first and last and as a column for top and bottom.
        // -1 means that nothing but window colour has been met so far.
        int first = -1;
        int last = -1;
        int top = -1;
        int bottom = -1;
        for (int along = 0; along < 15; ++along) {
            if (image.pixelColor(along, line) != kFace) {
                // The first hit is kept, while last is overwritten at each hit and so ends on the
                // farthest one.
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
    // The middle keeps the fill, so the ring is an outline and not a solid grey disc.
    QCOMPARE(image.pixelColor(9, 9), fill);
}

void TestWidgets::fadeColour_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("full");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("colours");
    QTest::addColumn<QColor>("expected");
    // Each channel goes step / (colours - 1) of the way from the background to the full colour.
    // Sixteen colours thus give steps 0 to 15, with both ends exact.
    QTest::newRow("step 0 is the background") << kFace << kMaroon << 0 << 16 << kFace;
    QTest::newRow("last step is the full colour") << kFace << kMaroon << 15 << 16 << kMaroon;
    // 212 - 84/15 = 206.4, 208 - 208/15 = 194.13, 200 - 200/15 = 186.67
    QTest::newRow("falling channels round to nearest") << kFace << kMaroon << 1 << 16 << QColor(206, 194, 187);
    // 128/15 = 8.53 rounds up; 64/15 = 4.27 rounds down
    QTest::newRow("rising channels round to nearest") << QColor(0, 0, 0) << QColor(128, 64, 255) << 1 << 16
                                                      << QColor(9, 4, 17);
    // 128 - 8 x 128/15 = 59.73
    QTest::newRow("midway down") << QColor(128, 128, 128) << QColor(0, 0, 0) << 8 << 16 << QColor(60, 60, 60);
    // Two colours leave a single step, which goes the whole way at once.
    QTest::newRow("two colours") << kWhite << kRed << 1 << 2 << kRed;
}

void TestWidgets::fadeColour()
{
    QFETCH(QColor, background);
    QFETCH(QColor, full);
    QFETCH(int, step);
    QFETCH(int, colours);
    QFETCH(QColor, expected);
    QCOMPARE(TAHMFadingLabel::fadeColour(background, full, step, colours), expected);
}

void TestWidgets::fadeStepAfter_data()
{
    QTest::addColumn<qint64>("steps");
    QTest::addColumn<int>("colours");
    QTest::addColumn<bool>("startShown");
    QTest::addColumn<bool>("endless");
    QTest::addColumn<int>("expected");
    QTest::newRow("hidden at first") << qint64(0) << 16 << false << true << 0;
    QTest::newRow("first step") << qint64(1) << 16 << false << true << 1;
    QTest::newRow("full colour") << qint64(15) << 16 << false << true << 15;
    // After the full colour at 15 the count runs back: 16 steps give 14, and 29 give 1.
    QTest::newRow("turns back") << qint64(16) << 16 << false << true << 14;
    QTest::newRow("down to step 1") << qint64(29) << 16 << false << true << 1;
    QTest::newRow("up again, never back to 0") << qint64(30) << 16 << false << true << 2;
    // One swing from 15 down to 1 and up again takes 14 + 14 = 28 steps, so 15 + 28 = 43 is at
    // full colour again.
    QTest::newRow("full again after one swing") << qint64(43) << 16 << false << true << 15;
    // Whole swings drop out: 28005 steps stand where 33 do, four steps above the turn at 29, which
    // is step 5.
    QTest::newRow("long after") << qint64(1000 * 28 + 5) << 16 << false << true << 5;
    QTest::newRow("shown at first") << qint64(0) << 16 << true << true << 15;
    QTest::newRow("shown, fading out") << qint64(1) << 16 << true << true << 14;
    // Starting shown, 14 steps lead from 15 down to 1, and the fifteenth goes up again to 2. An
    // endless fade does not touch 0 here either.
    QTest::newRow("shown, turns at step 1") << qint64(15) << 16 << true << true << 2;
    QTest::newRow("once, fading in") << qint64(5) << 16 << false << false << 5;
    QTest::newRow("once, stays at full") << qint64(40) << 16 << false << false << 15;
    // A single fade counts down from 15, so 5 steps leave 10. It may go all the way to 0 and then
    // stays there, as the next row shows.
    QTest::newRow("once, fading out") << qint64(5) << 16 << true << false << 10;
    QTest::newRow("once, stays hidden") << qint64(40) << 16 << true << false << 0;
    // With two colours the swing would last 2 x (2 - 2) = 0 steps. There is nothing to swing
    // between, and a remainder by that length would divide by zero; the caption stays on step 1.
    QTest::newRow("two colours stay shown") << qint64(7) << 2 << false << true << 1;
    // The steps run 0, 1, 2, 1, 2, so the fourth lands on 2.
    QTest::newRow("three colours swing on step 1 and 2") << qint64(4) << 3 << false << true << 2;
}

void TestWidgets::fadeStepAfter()
{
    QFETCH(qint64, steps);
    QFETCH(int, colours);
    QFETCH(bool, startShown);
    QFETCH(bool, endless);
    QFETCH(int, expected);
    QCOMPARE(TAHMFadingLabel::fadeStepAfter(steps, colours, startShown, endless), expected);
}

void TestWidgets::fadingCaptionShowsItsStep_data()
{
    QTest::addColumn<int>("fadeSpeed");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<int>("step");
    QTest::newRow("invisible when made") << 2 << qint64(0) << 0;
    // 2 ms are asked for, but a step takes at least 16 ms: after 16 ms the caption is on step 1,
    // not 8.
    QTest::newRow("steps once a frame, however fast asked") << 2 << qint64(16) << 1;
    QTest::newRow("full colour after 15 frames") << 2 << qint64(15 * 16) << 15;
    // 261 ms hold 16 whole steps, one past the full colour, which gives 14. The 5 ms left over
    // change nothing.
    QTest::newRow("turned back") << 2 << qint64(16 * 16 + 5) << 14;
    // 50 ms is above the lower limit and applies as it is: 160 / 50 gives 3 whole steps.
    QTest::newRow("a slower speed is kept") << 50 << qint64(160) << 3;
}

void TestWidgets::fadingCaptionShowsItsStep()
{
    QFETCH(int, fadeSpeed);
    QFETCH(qint64, elapsed);
    QFETCH(int, step);

    ManualTime time;
    auto stage = makeStage(kMaroon);
    auto* caption = addFadingCaption(stage.get(), QStringLiteral("au moins une des espèces toxiques"));
    caption->setFadeSpeed(fadeSpeed);
    caption->setTimeSource(time.source());
    time.now = elapsed;
    showAndWait(*stage);

    QCOMPARE(caption->currentStep(), step);
    const QImage image = picture(*caption);
    if (step == 0)
        QVERIFY(isPlain(image, kFace));
    else
        QVERIFY(contains(image, TAHMFadingLabel::fadeColour(kFace, kMaroon, step, 16)));
    // The pure text colour may appear at the last step alone; at the others it would mean that the
    // text was drawn unfaded.
    QCOMPARE(contains(image, kMaroon), step == 15);
}

void TestWidgets::fadeStepRepaintsOnlyTheText()
{
    ManualTime time;
    auto stage = makeStage(kMaroon);
    auto* caption = addFadingCaption(stage.get(), QStringLiteral("l'un des oxydants"));
    // With automatic sizing the widget would shrink to its text, and a full repaint could not be
    // told from one of the text alone.
    caption->setAutoSize(false);
    caption->setGeometry(10, 10, 600, 80);
    caption->setTimeSource(time.source());
    time.now = 15; // one millisecond before the first step
    PaintSpy spy(caption);
    showAndWait(*stage);
    QTRY_VERIFY(spy.paints > 0);
    // The first paint covers the whole widget. It has to be over before the spy is cleared, or it
    // would be counted with the step's.
    QCOMPARE(spy.painted, QRegion(caption->rect()));

    spy.clear();
    time.now = 16;
    // Nothing calls the caption after the time has moved; its own timer must notice the step while
    // this macro runs the event loop.
    QTRY_VERIFY(spy.paints > 0);
    // Makes sure that the text is much narrower than the widget, so that the region check below
    // really tells the two apart.
    QVERIFY(caption->textRect().width() < caption->width() / 2);
    QCOMPARE(spy.painted, QRegion(caption->textRect()));
}

void TestWidgets::fadingCaptionFollowsTextAndFont_data()
{
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("newPixels");
    QTest::addColumn<QColor>("newColour");
    QTest::newRow("as made") << QString() << 0 << QColor();
    QTest::newRow("text changed") << QStringLiteral("l'un des oxydants") << 0 << QColor();
    // Two letters change places, a change that the size of the caption need not reveal. Anything
    // kept by size alone would go on showing the old text.
    QTest::newRow("text changed, same size") << QStringLiteral("au moins une des espèces toxiuqes") << 0 << QColor();
    QTest::newRow("font changed") << QString() << 30 << QColor();
    QTest::newRow("colour changed") << QString() << 0 << kBlue;
    // The expected picture is drawn with Qt::TextSingleLine, which treats line breaks as spaces,
    // so the caption must do the same.
    QTest::newRow("line breaks drawn as spaces") << QStringLiteral("Veuillez\r\ncocher") << 0 << QColor();
}

// The caption is laid out and drawn ahead of its steps: every step must still
// show the caption's text, font and colour of the moment, on one line, as a
// plain line of text.
void TestWidgets::fadingCaptionFollowsTextAndFont()
{
    QFETCH(QString, newText);
    QFETCH(int, newPixels);
    QFETCH(QColor, newColour);

    ManualTime time;
    auto stage = makeStage(kMaroon);
    auto* caption = addFadingCaption(stage.get(), QStringLiteral("au moins une des espèces toxiques"));
    caption->setTimeSource(time.source());
    // 240 ms are 15 steps of 16 ms. The time then stands still, so the caption stays at the full
    // colour and can be compared with plain text.
    time.now = 15 * 16; // the full colour
    // The caption is shown before it is changed, so whatever it has prepared belongs to the old
    // text, font or colour and must be replaced.
    showAndWait(*stage);
    if (!newText.isEmpty())
        caption->setText(newText);
    if (newPixels > 0)
        caption->setFont(pixelFont(newPixels));
    if (newColour.isValid()) {
        // Starts from the caption's present palette so that the text colour is the one thing that
        // changes.
        QPalette colours = caption->palette();
        colours.setColor(QPalette::WindowText, newColour);
        caption->setPalette(colours);
    }

    // The size is read after the change, so it includes what automatic sizing made of the new text
    // or font. Images are equal only if their formats agree, hence the conversion of the grabbed
    // picture below.
    QImage expected(caption->size(), QImage::Format_RGB32);
    expected.fill(kFace);
    QPainter painter(&expected);
    painter.setFont(caption->font());
    painter.setPen(newColour.isValid() ? newColour : kMaroon);
    painter.drawText(expected.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption->text());
    painter.end();
    QCOMPARE(picture(*caption).convertToFormat(QImage::Format_RGB32), expected);
}

void TestWidgets::oneShotFadeStopsWaking()
{
    ManualTime time;
    auto stage = makeStage(kMaroon);
    auto* caption = new TAHMFadingLabel(stage.get());
    caption->setText(QStringLiteral("Veuillez cocher"));
    caption->setFadeAllTheTime(false);
    caption->setTimeSource(time.source());
    showAndWait(*stage);
    // Checked first, so that the timer found stopped later has really run before.
    QVERIFY(ticking(*caption));

    time.now = 15 * 16;
    // The end of the fade is noticed by the caption itself on one of its timer calls, so the test
    // runs the event loop until the timer has stopped.
    QTRY_VERIFY(!ticking(*caption));
    QCOMPARE(caption->currentStep(), 15);
}

void TestWidgets::blinkingCaptionPhases_data()
{
    QTest::addColumn<bool>("blink");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("look");
    QTest::newRow("normal at first") << true << false << qint64(0) << "normal";
    QTest::newRow("normal to the end of the first phase") << true << false << qint64(399) << "normal";
    QTest::newRow("blink phase second") << true << false << qint64(400) << "blink";
    QTest::newRow("normal again third") << true << false << qint64(800) << "normal";
    // 1300 / 400 gives 3 whole phases, an odd number, so the caption is in its blink phase.
    QTest::newRow("blink after three phases") << true << false << qint64(1300) << "blink";
    QTest::newRow("never blinks when told not to") << false << false << qint64(400) << "normal";
    QTest::newRow("transparent blink shows nothing") << true << true << qint64(400) << "empty";
    QTest::newRow("transparent normal phase shows text") << true << true << qint64(800) << "normal";
}

void TestWidgets::blinkingCaptionPhases()
{
    QFETCH(bool, blink);
    QFETCH(bool, transparent);
    QFETCH(qint64, elapsed);
    QFETCH(QString, look);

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
    time.now = elapsed;
    showAndWait(*stage);

    const QImage image = picture(*caption);
    // A transparent blink leaves bare window colour, without the copies behind the text, so none
    // of the colour checks below apply.
    if (look == QLatin1String("empty")) {
        QVERIFY(isPlain(image, kFace));
        return;
    }
    const bool normal = look == QLatin1String("normal");
    QCOMPARE(caption->inBlinkPhase(), !normal);
    // The normal phase shows the text in the window's colour with a white copy. The blink phase
    // shows neither of these but has red, and the grey copy is there in both.
    QCOMPARE(contains(image, kSilver), normal);
    QCOMPARE(contains(image, kWhite), normal);
    QCOMPARE(contains(image, kRed), !normal);
    QVERIFY(contains(image, kGray));
}

void TestWidgets::blinkingCaptionCopiesSitAtTheirDistances()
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
    // The caption may cover part of a copy, but the copy's top and left edges stick out beyond it,
    // so that corner can still be measured. The bottom right corner of the grey copy works the
    // same way.
    QCOMPARE(boundsOf(image, kWhite).topLeft(), main.topLeft() - QPoint(3, 3));
    QCOMPARE(boundsOf(image, kGray).bottomRight(), main.bottomRight() + QPoint(4, 4));
}

void TestWidgets::shadowLiesUpAndLeft_data()
{
    QTest::addColumn<int>("shadowSize");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("shadow");
    QTest::addColumn<QColor>("absent");
    QTest::newRow("species list") << 1 << int(QPalette::Light) << kWhite << kMidlight;
    QTest::newRow("credits") << 5 << int(QPalette::Light) << kWhite << kMidlight;
    QTest::newRow("intro sentences") << 1 << int(QPalette::Midlight) << kMidlight << kWhite;
}

void TestWidgets::shadowLiesUpAndLeft()
{
    QFETCH(int, shadowSize);
    QFETCH(int, role);
    QFETCH(QColor, shadow);
    QFETCH(QColor, absent);

    auto stage = makeStage(kBlue);
    auto* caption = new TRxLabel(stage.get());
    caption->setFont(pixelFont(47));
    caption->setAutoSize(false);
    caption->setGeometry(0, 0, 300, 70);
    // Centring leaves space to the left of the text, where a shadow of up to 5 pixels has to fit
    // without being cut off.
    caption->setAlignment(Qt::AlignHCenter);
    caption->setText(QStringLiteral("SORTIVA"));
    caption->setShadowSize(shadowSize);
    caption->setShadowRole(QPalette::ColorRole(role));

    const QImage image = picture(*caption);
    const QRect text = boundsOf(image, kBlue);
    QVERIFY(!text.isNull());
    QCOMPARE(boundsOf(image, shadow).topLeft(), text.topLeft() - QPoint(shadowSize, shadowSize));
    // Only one of the two light shades may appear, which shows that the shadow takes the role it
    // was given.
    QVERIFY(!contains(image, absent));
}

void TestWidgets::autoSizeFollowsTextAndFont_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("extraWidth");
    QTest::newRow("shadowed caption") << "TRxLabel" << 2;
    QTest::newRow("fading caption") << "TAHMFadingLabel" << 0;
}

// Through the properties, as the screens' forms set them.
void TestWidgets::autoSizeFollowsTextAndFont()
{
    QFETCH(QString, kind);
    QFETCH(int, extraWidth);

    std::unique_ptr<QWidget> caption;
    if (kind == QLatin1String("TRxLabel"))
        caption = std::make_unique<TRxLabel>();
    else
        caption = std::make_unique<TAHMFadingLabel>();
    // Reads the caption's font metrics at each call, so the same function gives the expected size
    // before and after the font is changed.
    const auto expectedSize = [&](const QString& text) {
        const QFontMetrics metrics = caption->fontMetrics();
        return QSize(metrics.horizontalAdvance(text) + extraWidth, metrics.height());
    };

    // Deliberately too small for the text: the size must be replaced, while the position has to
    // stay.
    caption->setGeometry(312, 112, 50, 10);
    caption->setFont(pixelFont(23));
    // The leading spaces count towards the width and stay in the accessible name.
    const QString text = QStringLiteral("  des ions de l'argent");
    caption->setProperty("text", text);
    QCOMPARE(caption->size(), expectedSize(text));
    QCOMPARE(caption->pos(), QPoint(312, 112));
    QCOMPARE(caption->accessibleName(), text);

    // The font alone changes, so the caption must measure its text again without being given it
    // anew.
    caption->setFont(pixelFont(40));
    QCOMPARE(caption->size(), expectedSize(text));

    caption->setProperty("autoSize", false);
    const QSize fixed = caption->size();
    caption->setProperty("text", QStringLiteral("  des composés de l'arsenic"));
    QCOMPARE(caption->size(), fixed);
}

void TestWidgets::clockText_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    const QLocale c = QLocale::c();
    QTest::newRow("morning, two digits each") << QTime(9, 5, 7) << c << "09:05:07";
    QTest::newRow("midnight") << QTime(0, 0, 0) << c << "00:00:00";
    QTest::newRow("afternoon in 24 hours") << QTime(13, 0, 0) << c << "13:00:00";
    // The 999 ms are dropped, not rounded up, or the day would end a second early.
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
    QTest::newRow("American English, 12-hour format") << QTime(21, 5, 7)
                                                      << QLocale(QLocale::English, QLocale::UnitedStates)
                                                      << "21:05:07";
}

// The face joins the fields with the separator of the clock's locale, and
// shows at once a change of the regional settings.
void TestWidgets::clockText()
{
    QFETCH(QTime, time);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(TRxClock::clockText(time, locale), expected);

    auto stage = makeStage(kMaroon);
    auto* clock = new TRxClock(stage.get());
    // The time is copied into the source and stands still, so a change of the text can come from
    // nothing but the locale.
    clock->setTimeSource([time] { return time; });
    showAndWait(*stage);
    const QString before = clock->text();
    // Installed once the window is up, so that paints caused by showing it are mostly behind and
    // the one awaited follows the change of locale.
    PaintSpy spy(clock);
    clock->setLocale(locale);
    QCOMPARE(clock->text(), expected);
    QCOMPARE(clock->accessibleName(), expected);
    // A locale that gives the same text need not repaint anything, so a paint is awaited only if
    // the text differs.
    if (expected != before)
        QTRY_VERIFY(spy.paints > 0);
}

void TestWidgets::clockRepaintsOnlyChangedCharacters_data()
{
    QTest::addColumn<QTime>("before");
    QTest::addColumn<QTime>("after");
    QTest::addColumn<QList<int>>("changed");
    // Characters are numbered from 0 in a text such as 09:05:07, with the separators at 2 and 5.
    // The earlier times end in 999 ms, which puts the next second 1 ms away for a clock that
    // sleeps until then.
    QTest::newRow("next second") << QTime(9, 5, 7, 999) << QTime(9, 5, 8) << QList<int>{7};
    // From 09:05:59 to 09:06:00 the changes are 5 to 6 at place 4 and both digits of the seconds
    // at 6 and 7.
    QTest::newRow("next minute") << QTime(9, 5, 59, 999) << QTime(9, 6, 0) << QList<int>{4, 6, 7};
    QTest::newRow("midnight") << QTime(23, 59, 59, 999) << QTime(0, 0, 0) << QList<int>{0, 1, 3, 4, 6, 7};
    // From 14:30:00 to 12:30:01 the second digit of the hour changes as well, although the time
    // goes backwards.
    QTest::newRow("clock set back") << QTime(14, 30, 0, 999) << QTime(12, 30, 1) << QList<int>{1, 7};
}

void TestWidgets::clockRepaintsOnlyChangedCharacters()
{
    QFETCH(QTime, before);
    QFETCH(QTime, after);
    QFETCH(QList<int>, changed);

    // The clock's source refers to this variable, so it is declared before the stage that owns the
    // clock.
    QTime now = before;
    auto stage = makeStage(kMaroon);
    auto* clock = new TRxClock(stage.get());
    clock->setFont(pixelFont(20));
    clock->setGeometry(16, 20, 161, 41);
    clock->setTimeSource([&now] { return now; });
    PaintSpy spy(clock);
    showAndWait(*stage);
    QTRY_VERIFY(spy.paints > 0);
    QCOMPARE(clock->text(), TRxClock::clockText(before, clock->locale()));

    spy.clear();
    now = after;
    QTRY_VERIFY(spy.paints > 0);
    QCOMPARE(clock->text(), TRxClock::clockText(after, clock->locale()));
    QRegion expected;
    for (const int index : changed)
        expected += clock->characterRect(index);
    // Equality works both ways: a changed character left out fails the test, and so does an
    // unchanged one that was repainted.
    QCOMPARE(spy.painted, expected);
    QCOMPARE(clock->accessibleName(), TRxClock::clockText(after, clock->locale()));
}

void TestWidgets::clockFramesAndFace()
{
    auto stage = makeStage(kMaroon);
    auto* clock = new TRxClock(stage.get());
    clock->setFont(pixelFont(20));
    clock->setGeometry(0, 0, 161, 41);
    clock->setTimeSource([] { return QTime(9, 5, 7); });

    const QImage image = picture(*clock);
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
    // The two frames take one pixel each, so the face begins at 2.
    QCOMPARE(image.pixelColor(2, 2), kFace);
    // The time, centred: as much face left of the first cell as right of the last.
    const QRect first = clock->characterRect(0);
    const QRect last = clock->characterRect(7);
    // In a clock 161 wide the face runs from 2 to 158, 157 pixels. Were the eight cells 80 wide
    // together, 77 would be left over, 38 on one side and 39 on the other; hence the allowance of
    // one.
    QVERIFY(qAbs((first.left() - 2) - (right - 2 - last.right())) <= 1);
    QVERIFY(contains(image.copy(first.united(last)), kMaroon));
}

void TestWidgets::animationsSleepWhileHidden_data()
{
    QTest::addColumn<bool>("animated");
    QTest::newRow("animated") << true;
    QTest::newRow("still") << false;
}

// Hidden widgets are never woken; shown, only those with something to
// animate are.
void TestWidgets::animationsSleepWhileHidden()
{
    QFETCH(bool, animated);

    auto stage = makeStage();
    auto* lamp = new TAHMLed(stage.get());
    lamp->setBlinking(animated);
    auto* fading = new TAHMFadingLabel(stage.get());
    fading->setFade(animated);
    auto* blinking = new TMagicLabel(stage.get());
    blinking->setBlink(animated);
    auto* clock = new TRxClock(stage.get());
    // The clock is kept out of the list because it has a time to show in both rows and must tick
    // whenever it is visible.
    const QList<QWidget*> animations{lamp, fading, blinking};

    for (QWidget* widget : animations)
        QVERIFY2(!ticking(*widget), widget->metaObject()->className());
    QVERIFY(!ticking(*clock));

    showAndWait(*stage);
    for (QWidget* widget : animations)
        QVERIFY2(ticking(*widget) == animated, widget->metaObject()->className());
    QVERIFY(ticking(*clock));

    // Hiding the window hides its children with it, and their timers must stop without a call to
    // any of them.
    stage->hide();
    for (QWidget* widget : animations)
        QVERIFY2(!ticking(*widget), widget->metaObject()->className());
    QVERIFY(!ticking(*clock));
}

void TestWidgets::blinkersFollowTheirSettings_data()
{
    QTest::addColumn<bool>("lamp");
    // Picks the look in which the setting can be seen: a blink colour, for instance, does not show
    // during the normal phase, and an unlit colour does not show on a lit lamp.
    QTest::addColumn<bool>("alternate");
    QTest::addColumn<Setting>("setting");
    const auto caption = [](QWidget* widget) { return static_cast<TMagicLabel*>(widget); };
    QTest::newRow("caption text") << false << false
                                  << Setting([caption](QWidget* w) { caption(w)->setText(QStringLiteral("Le pH")); });
    QTest::newRow("caption font") << false << false << Setting([](QWidget* w) { w->setFont(pixelFont(18)); });
    QTest::newRow("caption text colour") << false << false << Setting([](QWidget* w) {
        QPalette colours = w->palette();
        colours.setColor(QPalette::WindowText, kGreen);
        w->setPalette(colours);
    });
    QTest::newRow("caption alignment") << false << false
                                       << Setting([caption](QWidget* w) { caption(w)->setAlignment(Qt::AlignRight); });
    QTest::newRow("caption copy distance") << false << false
                                           << Setting([caption](QWidget* w) { caption(w)->setRaisedBottomDistance(4); });
    QTest::newRow("caption top copy colour") << false << false << change(&TMagicLabel::setRaisedTopColor, kMaroon);
    QTest::newRow("caption blink colour") << false << true << change(&TMagicLabel::setBlinkColor, kGreen);
    QTest::newRow("caption blink made transparent")
        << false << true << Setting([caption](QWidget* w) { caption(w)->setBlinkTransparent(true); });
    QTest::newRow("lamp lit colour") << true << false << change(&TAHMLed::setLedOnColor, kBlue);
    QTest::newRow("lamp unlit colour") << true << true << change(&TAHMLed::setLedOffColor, kMaroon);
    QTest::newRow("lamp glint") << true << true << change(&TAHMLed::setLedShadow, kRed);
}

// A blinking widget keeps the pictures of its two looks; a setting changed
// after they were drawn shows at once, as on a widget made with it.
void TestWidgets::blinkersFollowTheirSettings()
{
    QFETCH(bool, lamp);
    QFETCH(bool, alternate);
    QFETCH(Setting, setting);

    ManualTime time;
    const auto make = [&](QWidget* stage) -> QWidget* {
        // The second widget is made after the first has moved the time on; starting again from 0
        // gives both the same history.
        time.now = 0;
        QWidget* widget = nullptr;
        if (lamp) {
            auto* led = new TAHMLed(stage);
            led->setLedOn(true);
            led->setInterval(400);
            led->setTimeSource(time.source());
            widget = led;
        } else {
            auto* caption = new TMagicLabel(stage);
            caption->setGeometry(0, 0, 300, 40);
            caption->setFont(pixelFont(30));
            caption->setText(QStringLiteral("Le déchet"));
            caption->setBlink(true);
            caption->setBlinkSpeed(400);
            caption->setTimeSource(time.source());
            widget = caption;
        }
        // One interval of 400 ms brings the second look, and 0 keeps the first.
        time.now = alternate ? 400 : 0;
        return widget;
    };

    auto stage = makeStage(kSilver);
    QWidget* widget = make(stage.get());
    showAndWait(*stage);
    // Besides giving something to compare with, this makes the widget draw itself, so that the
    // setting meets pictures already kept.
    const QImage before = picture(*widget);
    setting(widget);
    const QImage after = picture(*widget);

    auto freshStage = makeStage(kSilver);
    QWidget* fresh = make(freshStage.get());
    // Here the setting comes before the first drawing, so no older picture can be involved.
    setting(fresh);
    showAndWait(*freshStage);
    // A setting without visible effect would make the comparison below succeed for nothing.
    QVERIFY(after != before);
    QCOMPARE(after, picture(*fresh));
}

void TestWidgets::settingTheSameValueRepaintsNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("lamp") << "lamp";
    QTest::newRow("blinking caption") << "blinking";
    QTest::newRow("fading caption") << "fading";
}

// Every setting of an animated widget, written again with the value it has,
// leaves the widget as it is: nothing is redrawn.
void TestWidgets::settingTheSameValueRepaintsNothing()
{
    QFETCH(QString, kind);

    ManualTime time;
    auto stage = makeStage(kMaroon);
    QWidget* widget = nullptr;
    if (kind == QLatin1String("lamp")) {
        auto* lamp = new TAHMLed(stage.get());
        lamp->setTimeSource(time.source());
        widget = lamp;
    } else if (kind == QLatin1String("blinking")) {
        auto* caption = new TMagicLabel(stage.get());
        caption->setGeometry(0, 0, 300, 40);
        caption->setText(QStringLiteral("Le déchet"));
        caption->setBlink(true);
        caption->setTimeSource(time.source());
        widget = caption;
    } else {
        auto* caption = addFadingCaption(stage.get(), QStringLiteral("l'un des oxydants"));
        caption->setTimeSource(time.source());
        widget = caption;
    }
    showAndWait(*stage);
    PaintSpy spy(widget);
    const QMetaObject* meta = widget->metaObject();
    // Properties inherited from the base classes lie below the offset and are left out. The check
    // keeps the loop from passing because it had nothing to go through.
    QVERIFY(meta->propertyCount() > meta->propertyOffset());
    for (int index = meta->propertyOffset(); index < meta->propertyCount(); ++index) {
        const QMetaProperty property = meta->property(index);
        // Writing fails for a property without a setter, so a property that can only be read fails
        // the test by name.
        QVERIFY2(property.write(widget, property.read(widget)), property.name());
    }
    // A repaint that was asked for comes later, from the event loop, so the loop must run before
    // the paints are counted. The time stands still meanwhile, and no animation step adds a paint
    // of its own.
    QTest::qWait(50);
    QCOMPARE(spy.paints, 0);
}

SORTIVA_TEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
