/*
 * Builds a still window from a table of texts, one plain Qt control per row. The constructor sets
 * the window's font and size, then gives each control its place, font and colour from its row. The
 * style is set apart, for the whole application, and nothing here handles an event or runs a
 * timer.
 */
#include "bench/BaselineWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>

namespace {

// One row per control. The place is in client pixels, the text is UTF-8, and an & in a button's
// text marks its shortcut letter.
struct StaticText {
    const char* text;
    QRect place;
    int pixels;
    bool bold;
    QColor colour;
    bool button;
};

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kPurple(0x80, 0x00, 0x80);
const QColor kBlack(0x00, 0x00, 0x00);

// The main screen's texts; the clock shows a fixed time.
const StaticText kTexts[] = {
    {"Le déchet à collecter contient-il :", {56, 24, 449, 33}, 30, false, kSilver, false},
    {"au moins une des espèces toxiques de cette liste :", {128, 72, 588, 29}, 23, true, kMaroon, false},
    {"  des ions de l'argent", {312, 112, 246, 29}, 23, true, kBlue, false},
    {"  du diiode ou des ions iodure", {312, 168, 351, 29}, 23, true, kBlue, false},
    {"  des ions du mercure", {312, 224, 255, 29}, 23, true, kBlue, false},
    {"  des ions baryum", {312, 280, 208, 29}, 23, true, kBlue, false},
    {"  des ions fluorure", {312, 336, 213, 29}, 23, true, kBlue, false},
    {"  des ions cyanure", {312, 392, 214, 29}, 23, true, kBlue, false},
    {"  des composés de l'arsenic", {312, 448, 328, 29}, 23, true, kBlue, false},
    {"Auteur : Damarel", {576, 512, 192, 25}, 20, true, kPurple, false},
    {"12:00:00", {16, 495, 161, 41}, 20, true, kMaroon, false},
    {"  &Quitter le programme", {24, 568, 281, 49}, 20, true, kBlack, true},
    {"     &OUI", {608, 568, 153, 57}, 20, true, kBlack, true},
    {"    &NON", {384, 568, 153, 57}, 20, true, kBlack, true},
};

// Holds every row of the table: the lowest button ends at 568 + 57 = 625, the rightmost label at
// 576 + 192 = 768.
constexpr QSize kClientSize(848, 642);
constexpr int kWindowFontPixels = 13;

} // namespace

BaselineWindow::BaselineWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setPixelSize(kWindowFontPixels);
    // Set before the controls exist, so that each inherits the family and the loop changes only
    // size and weight.
    setFont(windowFont);
    resize(kClientSize);
    for (const StaticText& text : kTexts) {
        QWidget* control = nullptr;
        // The window, as parent, owns the control and deletes it; being made before the window
        // shows, it appears along with it.
        if (text.button)
            control = new QPushButton(QString::fromUtf8(text.text), this);
        else
            control = new QLabel(QString::fromUtf8(text.text), this);
        control->setGeometry(text.place);
        QFont font = control->font();
        font.setPixelSize(text.pixels);
        font.setBold(text.bold);
        control->setFont(font);
        QPalette palette = control->palette();
        // Labels draw their text in the WindowText colour.
        palette.setColor(QPalette::WindowText, text.colour);
        control->setPalette(palette);
    }
}

void StyleBaselineApplication()
{
    // The application takes ownership of the style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}
