/*
 * Paints buttons into images and reads the pixels back to check glyph, caption, bevel and focus
 * frame, then clicks and types at a small screen to check which input counts as a click. The paint
 * tests build a ButtonOnWindow with a palette of distinct face colours, render it and search the
 * picture with boundsOf or countOf, mostly inside the bevel. The input tests build a
 * SelectionScreen, wait until its window is active, set the focus and send one Input at a time
 * through apply. A test with a _data partner runs once for each row the partner adds.
 */
#include "platform/Form.h"
#include "tests/support/NamedColours.h"
#include "tests/support/TestMain.h"
#include "widgets/TBitBtn.h"

#include <QAccessible>
#include <QImage>
#include <QPixmap>
#include <QtTest>

namespace {

// Face colours that no glyph uses, so that every rendered pixel tells where
// it comes from.
const QColor kHighlight(250, 248, 240);
const QColor kMidlight(230, 228, 220);
const QColor kShadow(110, 106, 100);
// Close to the pure black of the caption but not equal to it, so a search for caption pixels never
// matches the focus frame.
const QColor kFrame(16, 16, 16);
const QColor kCaption(0, 0, 0);


// Button and Window share one colour, so a see-through glyph pixel reads as kFace. The setColor
// calls name no colour group and therefore set active, inactive and disabled alike: a disabled
// button is painted from these same colours.
QPalette facePalette()
{
    QPalette palette;
    palette.setColor(QPalette::Button, kFace);
    palette.setColor(QPalette::Window, kFace);
    palette.setColor(QPalette::Light, kHighlight);
    palette.setColor(QPalette::Midlight, kMidlight);
    palette.setColor(QPalette::Dark, kShadow);
    palette.setColor(QPalette::Shadow, kFrame);
    palette.setColor(QPalette::ButtonText, kCaption);
    return palette;
}

// A shown window holding one button of the screens' usual size.
struct ButtonOnWindow {
    QWidget window;
    // A child of window, which deletes it. Window must stay declared first, since its address is
    // passed here while the members are being built.
    TBitBtn* button = new TBitBtn(&window);

    ButtonOnWindow(const QString& caption, const QString& glyph, int numGlyphs)
    {
        window.resize(200, 80);
        button->setGeometry(10, 10, 153, 57);
        // Without this the button could take the focus when the window is shown, and the focus
        // frame would change the outermost pixels. The focus test sets its own policy again.
        button->setFocusPolicy(Qt::NoFocus);
        button->setPalette(facePalette());
        button->setText(caption);
        // An empty path gives a button without a glyph. The image count is set after the glyph, so
        // the caller's number has the last word on how the picture is split.
        if (!glyph.isEmpty())
            button->setGlyph(QPixmap(glyph));
        button->setNumGlyphs(numGlyphs);
        window.show();
    }

    // Each call paints the button again, so changes made since the last render show. RGB32 pixels
    // read back with a full alpha byte, the same form as QColor::rgb(), which is what lets the
    // helpers below compare them directly.
    QImage render() const { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The button less its bevel and focus rectangles: glyph, caption and face.
QRect inside(const QImage& image)
{
    // For the 153 x 57 button this leaves columns 5 to 147 and rows 5 to 51. The dotted focus
    // rectangle lies at 4 pixels in, just outside.
    return image.rect().adjusted(5, 5, -5, -5);
}

// Grows a rectangle around each pixel of exactly this colour. Joining a null QRect with another
// gives the other, so the first hit starts the bounds; with no hit the result stays null and its
// size is 0 x 0, which the callers use to mean "colour absent". Pixels blended with a neighbour do
// not match.
QRect boundsOf(const QImage& image, const QColor& colour, const QRect& area)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour.rgb())
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Matches exact colours like boundsOf; the tests use the count as a yes or no, above zero or zero.
int countOf(const QImage& image, const QColor& colour, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == colour.rgb() ? 1 : 0;
    return count;
}

// The ways of pressing the validate button that the input test goes through;
// SelectionScreen::apply turns each one into events.
enum class Input { MouseClick, Enter, KeypadEnter, Space, AltLetter, UpperLetter, LowerLetter };

// A screen with a VALIDER button, disabled at first, and an ANNULER button
// that has the focus, as on the selection screens.
class SelectionScreen : public platform::Form {
public:
    TBitBtn* validate = new TBitBtn(this);
    TBitBtn* cancel = new TBitBtn(this);
    int validateClicks = 0;

    SelectionScreen()
    {
        resize(400, 100);
        validate->setGeometry(210, 20, 185, 54);
        validate->setText(QStringLiteral("  &VALIDER"));
        validate->setGlyph(QPixmap(QStringLiteral(":/glyphs/check.xpm")));
        validate->setNumGlyphs(2);
        // Tests that expect a click must enable the button first; until then no input may raise
        // validateClicks.
        validate->setEnabled(false);
        cancel->setGeometry(10, 20, 177, 57);
        cancel->setText(QStringLiteral("  &ANNULER"));
        connect(validate, &QAbstractButton::clicked, this, [this] { ++validateClicks; });
    }

    // Enter, keypad Enter and Space are sent to the validate button itself, while the letters go
    // to the cancel button. A letter can therefore only count as a click if the form or the button
    // finds the accelerator from another widget's key press.
    void apply(Input input)
    {
        switch (input) {
        case Input::MouseClick:
            QTest::mouseClick(validate, Qt::LeftButton);
            break;
        case Input::Enter:
            QTest::keyClick(validate, Qt::Key_Return);
            break;
        case Input::KeypadEnter:
            QTest::keyClick(validate, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case Input::Space:
            QTest::keyClick(validate, Qt::Key_Space);
            break;
        case Input::AltLetter:
            QTest::keyClick(cancel, Qt::Key_V, Qt::AltModifier);
            break;
        case Input::UpperLetter:
            QTest::keyClick(cancel, 'V');
            break;
        case Input::LowerLetter:
            QTest::keyClick(cancel, 'v');
            break;
        }
    }
};

} // namespace

// Lets Input travel in a test data column, which stores its values as QVariant. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Input)

class TestBitBtn : public QObject {
    Q_OBJECT

private slots:
    void resourcesLoad_data();
    void resourcesLoad();
    void glyphImagesAndTransparency_data();
    void glyphImagesAndTransparency();
    void disabledLookFollowsPalette();
    void unusualGlyphSettingsPaintSafely_data();
    void unusualGlyphSettingsPaintSafely();
    void leadingSpacesCountInCaptionWidth();
    void pressedLookShiftsRow();
    void disabledCaptionIsEngraved();
    void acceleratorLetterIsUnderlinedNotDrawn();
    void focusedButtonIsFramed();
    void input_data();
    void input();
    void acceleratorWorksOnceEnabled();
    void accessibleNameIsSpokenCaption_data();
    void accessibleNameIsSpokenCaption();
};

void TestBitBtn::resourcesLoad_data()
{
    // The size is that of the whole file: a glyph with two images side by side, such as 36 x 18,
    // holds two pictures of 18 x 18.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("opaque");

    QTest::newRow("check glyph") << ":/glyphs/check.xpm" << QSize(36, 18) << true;
    QTest::newRow("cross glyph") << ":/glyphs/cross.xpm" << QSize(36, 18) << true;
    QTest::newRow("stop glyph") << ":/glyphs/stop.xpm" << QSize(25, 25) << true;
    QTest::newRow("door glyph") << ":/glyphs/door.xpm" << QSize(40, 20) << true;
    QTest::newRow("screen icon") << ":/icons/screen.xpm" << QSize(32, 32) << true;
    QTest::newRow("program icon") << ":/icons/program.xpm" << QSize(32, 32) << false;
    QTest::newRow("intro picture") << ":/icons/intro.xpm" << QSize(32, 32) << true;
}

void TestBitBtn::resourcesLoad()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, opaque);

    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    // Converting to ARGB32 first gives each pixel an explicit alpha, whatever format the reader
    // chose. Rows marked not opaque only have their presence and size checked.
    if (opaque) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x)
                QCOMPARE(qAlpha(argb.pixel(x, y)), 255);
    }
}

// Each row names the colours that must appear in the painted button, those that must not, and the
// size of the olive area left in it. A size of 0 x 0 says that no olive may remain.
void TestBitBtn::glyphImagesAndTransparency_data()
{
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<int>("numGlyphs");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QList<QColor>>("shown");
    QTest::addColumn<QList<QColor>>("hidden");
    QTest::addColumn<QSize>("oliveSquare");

    const QString check = QStringLiteral(":/glyphs/check.xpm");
    const QString cross = QStringLiteral(":/glyphs/cross.xpm");
    const QString stop = QStringLiteral(":/glyphs/stop.xpm");
    const QString door = QStringLiteral(":/glyphs/door.xpm");
    const QList<QColor> engraved{kHighlight, kShadow};
    // The disabled image must be repainted in palette colours, so its own may not come through.
    // kHighlight is near white but not equal to it, which is how a leftover white pixel is told
    // from an engraved one.
    const QList<QColor> authorsDisabledColours{kOlive, kLime, kGray, kWhite};

    // Only the bright-green first column goes; the olive square stays whole.
    QTest::newRow("check, normal") << check << 2 << true << QList<QColor>{kGreen, kNavy}
                                   << QList<QColor>{kLime, kGray, kWhite} << QSize(17, 18);
    QTest::newRow("cross, normal") << cross << 2 << true << QList<QColor>{kMaroon, kRed}
                                   << QList<QColor>{kLime, kGray, kWhite} << QSize(17, 18);
    // The disabled image's own olive ground goes, its grey and white take
    // the face's shadow and highlight.
    QTest::newRow("check, disabled") << check << 2 << false << engraved
                                     << authorsDisabledColours + QList<QColor>{kGreen, kNavy} << QSize(0, 0);
    QTest::newRow("cross, disabled") << cross << 2 << false << engraved
                                     << authorsDisabledColours + QList<QColor>{kMaroon, kRed} << QSize(0, 0);
    // White ground and letters show the face.
    QTest::newRow("stop, normal") << stop << 1 << true << QList<QColor>{kRed, kMaroon}
                                  << QList<QColor>{kWhite} << QSize(0, 0);
    // With a single image there is no disabled picture to take, yet the same two engraving colours
    // are expected, made from the normal image.
    QTest::newRow("stop, disabled") << stop << 1 << false << engraved
                                    << QList<QColor>{kRed, kMaroon, kWhite} << QSize(0, 0);
    // Here olive is the colour that must vanish and lime must stay, the reverse of the check and
    // cross rows: the see-through colour belongs to each glyph and is not fixed.
    QTest::newRow("door, normal") << door << 2 << true
                                  << QList<QColor>{kNavy, kFuchsia, kCyan, kLime, kSilver}
                                  << QList<QColor>{kOlive, kWhite} << QSize(0, 0);
    QTest::newRow("door, disabled") << door << 2 << false << engraved
                                    << authorsDisabledColours + QList<QColor>{kNavy, kFuchsia, kCyan} << QSize(0, 0);
}

void TestBitBtn::glyphImagesAndTransparency()
{
    QFETCH(QString, glyph);
    QFETCH(int, numGlyphs);
    QFETCH(bool, enabled);
    QFETCH(QList<QColor>, shown);
    QFETCH(QList<QColor>, hidden);
    QFETCH(QSize, oliveSquare);

    // No caption, so the pixels found inside the bevel come from the glyph or the face alone.
    ButtonOnWindow fixture(QString(), glyph, numGlyphs);
    fixture.button->setEnabled(enabled);
    const QImage image = fixture.render();
    const QRect area = inside(image);

    for (const QColor& colour : shown)
        QVERIFY2(countOf(image, colour, area) > 0, qPrintable(colour.name()));
    for (const QColor& colour : hidden)
        QVERIFY2(countOf(image, colour, area) == 0, qPrintable(colour.name()));

    const QRect olive = boundsOf(image, kOlive, area);
    QCOMPARE(olive.size(), oliveSquare);
    // The olive square is 17 wide out of an 18-pixel image because its first column is
    // see-through. The column just left of the square must therefore show the face over the
    // square's whole height.
    if (!oliveSquare.isEmpty()) {
        for (int y = olive.top(); y <= olive.bottom(); ++y)
            QCOMPARE(QColor(image.pixel(olive.left() - 1, y)), kFace);
    }
}

void TestBitBtn::disabledLookFollowsPalette()
{
    ButtonOnWindow fixture(QString(), QStringLiteral(":/glyphs/check.xpm"), 2);
    fixture.button->setEnabled(false);
    // This render before the palette change matters: a button that kept its engraved picture from
    // here on would still show the old shadow below, and the last comparison would catch it.
    QVERIFY(countOf(fixture.render(), kShadow, inside(fixture.render())) > 0);

    const QColor newShadow(60, 90, 120);
    QPalette palette = fixture.button->palette();
    palette.setColor(QPalette::Dark, newShadow);
    fixture.button->setPalette(palette);

    const QImage image = fixture.render();
    QVERIFY(countOf(image, newShadow, inside(image)) > 0);
    QCOMPARE(countOf(image, kShadow, inside(image)), 0);
}

// Splitting by whole-number division goes wrong at these edges: a count of 0 cannot divide, 1
// pixel over 2 images gives a width of 0, and 37 over 2 gives 18 with one pixel left over.
void TestBitBtn::unusualGlyphSettingsPaintSafely_data()
{
    QTest::addColumn<QSize>("glyphSize");
    QTest::addColumn<int>("numGlyphs");

    QTest::newRow("no images") << QSize(36, 18) << 0;
    QTest::newRow("negative count") << QSize(36, 18) << -3;
    QTest::newRow("more images than pixels") << QSize(1, 18) << 2;
    QTest::newRow("images of unequal width") << QSize(37, 18) << 2;
    QTest::newRow("no glyph") << QSize() << 2;
}

void TestBitBtn::unusualGlyphSettingsPaintSafely()
{
    QFETCH(QSize, glyphSize);
    QFETCH(int, numGlyphs);

    ButtonOnWindow fixture(QStringLiteral("  &VALIDER"), QString(), numGlyphs);
    // QSize() is invalid and gives a null pixmap, which has nothing to fill. Otherwise the fill is
    // needed, as a new pixmap's content is undefined.
    QPixmap glyph(glyphSize);
    if (!glyph.isNull())
        glyph.fill(kRed);
    fixture.button->setGlyph(glyph);
    // Counts of 0 and -3 were passed in, so the button has to bring them up to at least 1 rather
    // than store them.
    QVERIFY(fixture.button->numGlyphs() >= 1);

    // Both states are painted because the disabled look takes another path through the glyph's
    // images.
    for (const bool enabled : {true, false}) {
        fixture.button->setEnabled(enabled);
        const QImage image = fixture.render();
        QVERIFY(!image.isNull());
        QVERIFY(fixture.button->sizeHint().isValid());
    }
}

void TestBitBtn::leadingSpacesCountInCaptionWidth()
{
    const QString check = QStringLiteral(":/glyphs/check.xpm");
    ButtonOnWindow spaced(QStringLiteral("     &OUI"), check, 2);
    ButtonOnWindow plain(QStringLiteral("&OUI"), check, 2);
    // Measured with the button's own font, so the expected shift holds for whichever font the test
    // machine supplies.
    const int spacesWidth = spaced.button->fontMetrics().horizontalAdvance(QStringLiteral("     "));
    QVERIFY(spacesWidth > 0);

    const QImage spacedImage = spaced.render();
    const QImage plainImage = plain.render();
    const QRect spacedGlyph = boundsOf(spacedImage, kOlive, inside(spacedImage));
    const QRect plainGlyph = boundsOf(plainImage, kOlive, inside(plainImage));
    QVERIFY(!spacedGlyph.isNull());

    // The row is centred, so the glyph moves left by half the spaces...
    QVERIFY2(qAbs(plainGlyph.left() - spacedGlyph.left() - spacesWidth / 2) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(plainGlyph.left()).arg(spacedGlyph.left())));
    // ...and the letters move right by the other half.
    const QRect spacedText = boundsOf(spacedImage, kCaption, inside(spacedImage));
    // If the spaces are 15 pixels wide, the glyph moves left by 15 / 2 = 7 and the letters move
    // right by 15 - 7 = 8. One pixel of slack allows for rounding when the row is centred.
    const QRect plainText = boundsOf(plainImage, kCaption, inside(plainImage));
    QVERIFY(qAbs(spacedText.left() - plainText.left() - (spacesWidth - spacesWidth / 2)) <= 1);
}

void TestBitBtn::pressedLookShiftsRow()
{
    ButtonOnWindow fixture(QStringLiteral("     &OUI"), QStringLiteral(":/glyphs/check.xpm"), 2);
    const QImage normal = fixture.render();
    // setDown changes the look without a click, so the pressed state can be rendered at leisure.
    fixture.button->setDown(true);
    const QImage pressed = fixture.render();

    const QRect area = inside(normal);
    // Glyph and caption must move together by one pixel right and one down. Comparing whole bounds
    // also proves that neither changes size or is cut off.
    QCOMPARE(boundsOf(pressed, kOlive, area), boundsOf(normal, kOlive, area).translated(1, 1));
    QCOMPARE(boundsOf(pressed, kCaption, area), boundsOf(normal, kCaption, area).translated(1, 1));
}

// The caption is drawn twice, once in the highlight colour and once in the shadow colour over it,
// one pixel up and to the left. The normal caption colour must not remain anywhere.
void TestBitBtn::disabledCaptionIsEngraved()
{
    ButtonOnWindow fixture(QStringLiteral("  &VALIDER"), QString(), 1);
    fixture.button->setEnabled(false);
    const QImage image = fixture.render();
    const QRect area = inside(image);

    QCOMPARE(countOf(image, kCaption, area), 0);
    const QRect dark = boundsOf(image, kShadow, area);
    const QRect light = boundsOf(image, kHighlight, area);
    QVERIFY(!dark.isNull());
    // The highlight copy lies one pixel right of and below the shadow copy,
    // which covers it except at its right and bottom edges.
    QCOMPARE(light.right(), dark.right() + 1);
    QCOMPARE(light.bottom(), dark.bottom() + 1);
}

// Compares two buttons that differ only in the "&", pixel by pixel, so the test needs no knowledge
// of the font's shapes.
void TestBitBtn::acceleratorLetterIsUnderlinedNotDrawn()
{
    ButtonOnWindow marked(QStringLiteral("&OUI"), QString(), 1);
    ButtonOnWindow unmarked(QStringLiteral("OUI"), QString(), 1);
    const QImage markedImage = marked.render();
    const QImage unmarkedImage = unmarked.render();
    const QRect area = inside(markedImage);

    // The same letters in the same place (no "&" pushing them aside), plus
    // a line under them.
    QVector<int> rowsWithMore;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool inMarked = markedImage.pixel(x, y) == kCaption.rgb();
            const bool inUnmarked = unmarkedImage.pixel(x, y) == kCaption.rgb();
            // Fails when a letter pixel of the plain button is missing from the marked one, which
            // is what a shifted caption would cause.
            QVERIFY(inMarked || !inUnmarked);
            if (inMarked && !inUnmarked && !rowsWithMore.contains(y))
                rowsWithMore << y;
        }
    }
    // The extra pixels must form a line one or two rows high. None would mean no underline, and
    // more rows would mean that something else, such as the "&" itself, was drawn.
    QVERIFY(!rowsWithMore.isEmpty());
    QVERIFY(rowsWithMore.size() <= 2);
}

void TestBitBtn::focusedButtonIsFramed()
{
    ButtonOnWindow fixture(QStringLiteral("     &OUI"), QStringLiteral(":/glyphs/check.xpm"), 2);
    fixture.button->setFocusPolicy(Qt::StrongFocus);
    fixture.window.activateWindow();
    // A widget only has the focus while its window is active, so this wait has to come before
    // setFocus and the hasFocus check.
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    fixture.button->setFocus();
    QVERIFY(fixture.button->hasFocus());

    const QImage image = fixture.render();
    for (int x = 0; x < image.width(); ++x) {
        QCOMPARE(QColor(image.pixel(x, 0)), kFrame);
        QCOMPARE(QColor(image.pixel(x, image.height() - 1)), kFrame);
    }
    // The focus rectangle, 4 pixels in, is dotted: every other pixel.
    const int row = 4;
    // Each neighbouring pair must differ, which checks the alternation without fixing whether the
    // first pixel is a dot. Stopping at width - 6 keeps x + 1 clear of the rectangle's corner.
    for (int x = 5; x < image.width() - 6; ++x) {
        const bool dot = QColor(image.pixel(x, row)) == kFrame;
        const bool nextDot = QColor(image.pixel(x + 1, row)) == kFrame;
        QVERIFY2(dot != nextDot, qPrintable(QString::number(x)));
    }

    // Once the focus goes, the top edge must return to the light side of the bevel, so the frame
    // is not left behind.
    fixture.button->clearFocus();
    QCOMPARE(QColor(fixture.render().pixel(image.width() / 2, 0)), kHighlight);
}

void TestBitBtn::input_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");

    const struct {
        const char* name;
        Input input;
    } inputs[] = {
        {"mouse click", Input::MouseClick}, {"Enter", Input::Enter},
        {"keypad Enter", Input::KeypadEnter}, {"Space", Input::Space},
        {"Alt+V", Input::AltLetter},        {"V", Input::UpperLetter},
        {"v", Input::LowerLetter},
    };
    // Each input is tried in both states: a disabled button must give 0 clicks and an enabled one
    // exactly 1, so a double reaction fails too.
    for (const auto& row : inputs) {
        QTest::addRow("%s, disabled", row.name) << row.input << false << 0;
        QTest::addRow("%s, enabled", row.name) << row.input << true << 1;
    }
}

void TestBitBtn::input()
{
    QFETCH(Input, input);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);

    SelectionScreen screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    screen.validate->setEnabled(enabled);
    // A disabled button cannot hold the focus, so the validate button gets it only when enabled
    // and when the key is meant for it. In the other cases the cancel button keeps it.
    const bool keyOnTheButton = input == Input::Enter || input == Input::KeypadEnter || input == Input::Space;
    QWidget* focused = enabled && keyOnTheButton ? static_cast<QWidget*>(screen.validate) : screen.cancel;
    focused->setFocus();

    screen.apply(input);

    // At once: the click does not wait for an animation.
    QCOMPARE(screen.validateClicks, clicks);
    // A mouse click may move the focus to the button it hits, so only the keys are held to leaving
    // it where it was.
    if (input != Input::MouseClick)
        QCOMPARE(QApplication::focusWidget(), focused);
}

// Runs one screen through disabled, enabled and hidden in turn. The count is cumulative: 0 while
// disabled, 3 after three accelerators, still 3 once hidden.
void TestBitBtn::acceleratorWorksOnceEnabled()
{
    SelectionScreen screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    screen.cancel->setFocus();

    screen.apply(Input::UpperLetter);
    screen.apply(Input::AltLetter);
    QCOMPARE(screen.validateClicks, 0);

    screen.validate->setEnabled(true);
    screen.apply(Input::UpperLetter);
    screen.apply(Input::LowerLetter);
    screen.apply(Input::AltLetter);
    QCOMPARE(screen.validateClicks, 3);
    QCOMPARE(QApplication::focusWidget(), screen.cancel);

    // The button is still enabled here, so being hidden is the only reason left for the
    // accelerator to do nothing.
    screen.validate->hide();
    screen.apply(Input::UpperLetter);
    screen.apply(Input::AltLetter);
    QCOMPARE(screen.validateClicks, 3);
}

// The spoken name drops leading spaces and a single "&" but keeps inner spaces, and "&&" stands
// for one real ampersand.
void TestBitBtn::accessibleNameIsSpokenCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");

    QTest::newRow("leading spaces") << "     &OUI" << "OUI";
    QTest::newRow("inner spaces kept") << "   &AUTRE  RECHERCHE" << "AUTRE  RECHERCHE";
    QTest::newRow("marker inside a word") << "Quitter le &programme" << "Quitter le programme";
    QTest::newRow("doubled ampersand") << "  Noir && blanc" << "Noir & blanc";
    QTest::newRow("no marker") << "VALIDER" << "VALIDER";
}

void TestBitBtn::accessibleNameIsSpokenCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);

    QWidget window;
    auto* button = new TBitBtn(&window);
    // A first caption is set so that the property has something to replace; text() must then
    // return the raw caption, spaces and marker included, while only the accessible name is
    // tidied.
    button->setText(QStringLiteral("&provisoire"));
    // The forms set captions through the property system as well.
    button->setProperty("text", caption);
    QCOMPARE(button->text(), caption);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

SORTIVA_TEST_MAIN(TestBitBtn)
#include "tst_bitbtn.moc"
