#pragma once

// The display widgets' tests: a window of known colours for a widget to stand
// in, a clock that only the test moves, and what the tests read back.

#include "tests/support/NamedColours.h"

#include <QBackingStore>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <memory>

inline const QColor kMidlight(0xE3, 0xE3, 0xE3);

// Time that only moves when the test moves it.
struct ManualTime {
    qint64 now = 0;
    auto source()
    {
        return [this] { return now; };
    }
};

// A window with known colours for the widgets under test to stand in.
inline std::unique_ptr<QWidget> makeStage(const QColor& text = kBlue)
{
    auto stage = std::make_unique<QWidget>();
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

inline void showAndWait(QWidget& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

inline QFont pixelFont(int pixels, bool bold = true)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

inline QImage picture(QWidget& widget)
{
    return widget.grab().toImage();
}

// What a screen's window holds: the image the display gets at each flush,
// in device-independent pixels as long as the test runs at one pixel per pixel.
inline QImage windowImage(QWidget& screen)
{
    const auto* image = dynamic_cast<const QImage*>(screen.backingStore()->paintDevice());
    return image != nullptr ? image->copy() : QImage();
}

// Paints straight into the window's image, as no widget would, to see which
// pixels a later drawing leaves alone.
inline void markWindow(QWidget& screen, const QRegion& area, const QColor& colour)
{
    QBackingStore* store = screen.backingStore();
    store->beginPaint(area);
    {
        QPainter painter(store->paintDevice());
        for (const QRect& part : area)
            painter.fillRect(part, colour);
    }
    store->endPaint();
}

// The smallest rectangle that holds every pixel of exactly this colour.
inline QRect boundsOf(const QImage& image, const QColor& colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour.rgb())
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

inline bool contains(const QImage& image, const QColor& colour)
{
    return !boundsOf(image, colour).isNull();
}

inline bool isPlain(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour.rgb())
                return false;
    return true;
}

inline bool ticking(const QWidget& widget)
{
    const auto* timer = widget.findChild<QTimer*>();
    return timer != nullptr && timer->isActive();
}

// Records what each paint event of a widget asked to repaint.
class PaintSpy : public QObject {
public:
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
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};
