/*
 * Draws a small round lamp that flips between two colours as a clock counts intervals. The lit
 * state is not stored: it is worked out from the first state and the clock's step count, so a
 * paint, a step shown now and a step arranged ahead follow the same rule. A step tries the picture
 * kept in the server and falls back to an ordinary repaint.
 */
#include "widgets/TAHMLed.h"

#include "widgets/AccessibleRole.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int kBoxSide = 15;
constexpr int kDefaultInterval = 200;
const QColor kOutline(0x80, 0x80, 0x80);

} // namespace

TAHMLed::TAHMLed(QWidget* parent)
    : QWidget(parent), m_clock(this, [this] { showStep(); }, [this] { forgetLooks(); })
{
    // The lamps only catch the eye: their colours say nothing.
    widgets::ReportDecoration<TAHMLed>();
    setFixedSize(kBoxSide, kBoxSide);
    m_clock.setStepLength(kDefaultInterval);
    m_clock.setAhead({[this](qint64 intervals, qint64 time) { return showStepAhead(intervals, time); },
                      [this] { m_serverPictures.clear(); }});
    setAccessibleName(QStringLiteral("voyant"));
}

void TAHMLed::setLedOn(bool on)
{
    if (on == m_ledOn)
        return;
    m_ledOn = on;
    // Steps arranged ahead were chosen from the old first state. The drawn looks can stay, because
    // look 0 or 1 is the same picture whichever state comes first.
    m_clock.withdrawAhead();
    update();
}

// The setting is one of the lamp's own colour members, passed by reference so the colour setters
// share one test and reset. An equal colour returns early and keeps the drawn looks.
void TAHMLed::setColour(QColor& setting, const QColor& colour)
{
    if (colour == setting)
        return;
    setting = colour;
    forgetLooks();
    update();
}

void TAHMLed::setLedOnColor(const QColor& colour)
{
    setColour(m_ledOnColor, colour);
}

void TAHMLed::setLedOffColor(const QColor& colour)
{
    setColour(m_ledOffColor, colour);
}

void TAHMLed::setLedShadow(const QColor& colour)
{
    setColour(m_ledShadow, colour);
}

void TAHMLed::setInterval(int milliseconds)
{
    if (milliseconds == interval())
        return;
    m_clock.setStepLength(milliseconds);
    update();
}

void TAHMLed::setBlinking(bool blinking)
{
    if (blinking == m_blinking)
        return;
    m_blinking = blinking;
    m_clock.setAnimating(blinking);
    update();
}

bool TAHMLed::litAfter(bool startsOn, qint64 intervals)
{
    // An odd count inverts the first state: starting on, 2 intervals give on and 3 give off, since
    // true != true is false.
    return startsOn != (intervals % 2 == 1);
}

bool TAHMLed::isLit() const
{
    return m_blinking ? litAfter(m_ledOn, m_clock.steps()) : m_ledOn;
}

void TAHMLed::setTimeSource(widgets::AnimationClock::TimeSource source)
{
    m_clock.setTimeSource(std::move(source));
    update();
}

QSize TAHMLed::sizeHint() const
{
    return QSize(kBoxSide, kBoxSide);
}

void TAHMLed::forgetLooks()
{
    m_pictures.forget();
    m_serverLooks.forget();
    m_clock.withdrawAhead();
    m_serverPictures.clear();
}

void TAHMLed::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The window's colours show in the corners of the looks kept in the server.
    if (event->type() == QEvent::PaletteChange)
        forgetLooks();
}

void TAHMLed::paintEvent(QPaintEvent*)
{
    m_pictures.paint(*this, isLit() ? 1 : 0, [this](QPainter& painter, int lit) { drawLook(painter, lit); });
}

void TAHMLed::showStep()
{
    const int lit = isLit() ? 1 : 0;
    const QImage* picture = serverLook(lit);
    if (picture == nullptr || !m_serverPictures.show(lit, *picture, QPoint(0, 0)))
        update();
}

bool TAHMLed::showStepAhead(qint64 intervals, qint64 time)
{
    // Asked first, so that no picture is drawn for a copy that cannot be timed.
    if (!m_serverPictures.canShowLater())
        return false;
    const int lit = litAfter(m_ledOn, intervals) ? 1 : 0;
    const QImage* picture = serverLook(lit);
    return picture != nullptr && m_serverPictures.showLater(lit, *picture, QPoint(0, 0), time);
}

const QImage* TAHMLed::serverLook(int lit)
{
    QWidget* behind = parentWidget();
    if (behind == nullptr)
        return nullptr;
    // A copy in the server replaces every pixel of the box: its corners
    // carry what the window shows there.
    return &m_serverLooks.picture(lit, size(), devicePixelRatioF(), true, font(),
                                  [this, behind](QPainter& painter, int look) {
                                      // The region is in the parent's coordinates, so the part of
                                      // the parent under the lamp lands at the picture's origin.
                                      // Without DrawChildren the parent does not render the lamp
                                      // itself into its own background.
                                      behind->render(&painter, QPoint(), QRegion(geometry()),
                                                     QWidget::DrawWindowBackground);
                                      drawLook(painter, look);
                                  });
}

void TAHMLed::drawLook(QPainter& painter, int lit) const
{
    // A crisp ring of whole pixels, 2 to 13, in the outline's own grey:
    // smoothing would blend it with the fill and the window.
    painter.setPen(QPen(kOutline, 0));
    painter.setBrush(lit ? m_ledOnColor : m_ledOffColor);
    painter.drawEllipse(QRect(2, 2, 11, 11));
    // Filled last so that the glint lies on the disc; it covers pixels 5 to 7 both ways.
    painter.fillRect(QRect(5, 5, 3, 3), m_ledShadow);
}
