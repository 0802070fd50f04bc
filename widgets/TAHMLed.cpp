#include "widgets/TAHMLed.h"

#include "widgets/AccessibleRole.h"

#include <QPainter>

namespace {

constexpr int kBoxSide = 15;
constexpr int kDefaultInterval = 200;
const QColor kOutline(0x80, 0x80, 0x80);

} // namespace

TAHMLed::TAHMLed(QWidget* parent) : QWidget(parent), m_clock(this, [this] { update(); })
{
    // The lamps only catch the eye: their colours say nothing.
    widgets::ReportDecoration<TAHMLed>();
    setFixedSize(kBoxSide, kBoxSide);
    m_clock.setStepLength(kDefaultInterval);
    setAccessibleName(QStringLiteral("voyant"));
}

void TAHMLed::setLedOn(bool on)
{
    m_ledOn = on;
    update();
}

void TAHMLed::setLedOnColor(const QColor& colour)
{
    m_ledOnColor = colour;
    lookChanged();
}

void TAHMLed::setLedOffColor(const QColor& colour)
{
    m_ledOffColor = colour;
    lookChanged();
}

void TAHMLed::setLedShadow(const QColor& colour)
{
    m_ledShadow = colour;
    lookChanged();
}

void TAHMLed::setInterval(int milliseconds)
{
    m_clock.setStepLength(milliseconds);
    updateTicking();
    update();
}

void TAHMLed::setBlinking(bool blinking)
{
    m_blinking = blinking;
    updateTicking();
    update();
}

bool TAHMLed::litAfter(bool startsOn, qint64 intervals)
{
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

void TAHMLed::lookChanged()
{
    m_pictures.forget();
    update();
}

void TAHMLed::paintEvent(QPaintEvent*)
{
    m_pictures.paint(*this, isLit(), [this](QPainter& painter, bool lit) {
        // A crisp ring of whole pixels, 2 to 13, in the outline's own grey:
        // smoothing would blend it with the fill and the window.
        painter.setPen(QPen(kOutline, 0));
        painter.setBrush(lit ? m_ledOnColor : m_ledOffColor);
        painter.drawEllipse(QRect(2, 2, 11, 11));
        painter.fillRect(QRect(5, 5, 3, 3), m_ledShadow);
    });
}

void TAHMLed::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTicking();
}

void TAHMLed::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_clock.setTicking(false);
    // Drawn again at the next showing: a hidden screen keeps no pictures.
    m_pictures.forget();
}

void TAHMLed::updateTicking()
{
    m_clock.setTicking(isVisible() && m_blinking && interval() > 0);
}
