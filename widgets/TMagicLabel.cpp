#include "widgets/TMagicLabel.h"

#include "widgets/AccessibleRole.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int kDefaultBlinkSpeed = 250;

} // namespace

TMagicLabel::TMagicLabel(QWidget* parent) : QWidget(parent), m_clock(this, [this] { update(); })
{
    widgets::ReportAccessibleRole<TMagicLabel, QAccessible::StaticText>();
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_clock.setStepLength(kDefaultBlinkSpeed);
}

void TMagicLabel::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    lookChanged();
}

void TMagicLabel::setBlink(bool blink)
{
    m_blink = blink;
    updateTicking();
    update();
}

void TMagicLabel::setBlinkSpeed(int milliseconds)
{
    m_clock.setStepLength(milliseconds);
    updateTicking();
    update();
}

void TMagicLabel::setBlinkColor(const QColor& colour)
{
    m_blinkColor = colour;
    lookChanged();
}

void TMagicLabel::setBlinkTopColor(const QColor& colour)
{
    m_blinkTopColor = colour;
    lookChanged();
}

void TMagicLabel::setBlinkBottomColor(const QColor& colour)
{
    m_blinkBottomColor = colour;
    lookChanged();
}

void TMagicLabel::setBlinkTransparent(bool transparent)
{
    m_blinkTransparent = transparent;
    lookChanged();
}

void TMagicLabel::setRaisedTop(bool raised)
{
    m_raisedTop = raised;
    updateGeometry();
    lookChanged();
}

void TMagicLabel::setRaisedBottom(bool raised)
{
    m_raisedBottom = raised;
    updateGeometry();
    lookChanged();
}

void TMagicLabel::setRaisedTopColor(const QColor& colour)
{
    m_raisedTopColor = colour;
    lookChanged();
}

void TMagicLabel::setRaisedBottomColor(const QColor& colour)
{
    m_raisedBottomColor = colour;
    lookChanged();
}

void TMagicLabel::setRaisedTopDistance(int pixels)
{
    m_raisedTopDistance = qMax(pixels, 0);
    updateGeometry();
    lookChanged();
}

void TMagicLabel::setRaisedBottomDistance(int pixels)
{
    m_raisedBottomDistance = qMax(pixels, 0);
    updateGeometry();
    lookChanged();
}

void TMagicLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    lookChanged();
}

bool TMagicLabel::blinkPhaseAfter(qint64 phases)
{
    return phases % 2 == 1;
}

bool TMagicLabel::inBlinkPhase() const
{
    return m_blink && blinkPhaseAfter(m_clock.steps());
}

void TMagicLabel::setTimeSource(widgets::AnimationClock::TimeSource source)
{
    m_clock.setTimeSource(std::move(source));
    update();
}

QSize TMagicLabel::sizeHint() const
{
    const int offsets = topOffset() + bottomOffset();
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(m_text) + offsets, metrics.height() + offsets);
}

void TMagicLabel::lookChanged()
{
    m_pictures.forget();
    update();
}

void TMagicLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        lookChanged();
}

void TMagicLabel::paintEvent(QPaintEvent*)
{
    m_pictures.paint(*this, inBlinkPhase(), [this](QPainter& painter, bool blinking) { draw(painter, blinking); });
}

void TMagicLabel::draw(QPainter& painter, bool blinking) const
{
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (blinking && m_blinkTransparent)
        return;

    const int t = topOffset();
    const int b = bottomOffset();
    const int w = width();
    const int h = height();
    const int flags = int(m_alignment) | Qt::AlignTop | Qt::TextWordWrap;
    const auto drawCopy = [&](const QRect& box, const QColor& colour) {
        painter.save();
        painter.setClipRect(box);
        painter.setPen(colour);
        painter.drawText(box, flags, m_text);
        painter.restore();
    };
    // Bottom copy first and main text last, so the text lies on its copies.
    if (m_raisedBottom)
        drawCopy(QRect(QPoint(t + b, t + b), QPoint(w - 1, h - 1)), blinking ? m_blinkBottomColor : m_raisedBottomColor);
    if (m_raisedTop)
        drawCopy(QRect(QPoint(0, 0), QPoint(w - t - b - 1, h - t - b - 1)), blinking ? m_blinkTopColor : m_raisedTopColor);
    drawCopy(QRect(QPoint(t, t), QPoint(w - b - 1, h - b - 1)),
             blinking ? m_blinkColor : palette().color(QPalette::WindowText));
}

void TMagicLabel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTicking();
}

void TMagicLabel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_clock.setTicking(false);
    // Drawn again at the next showing: a hidden screen keeps no pictures.
    m_pictures.forget();
}

void TMagicLabel::updateTicking()
{
    m_clock.setTicking(isVisible() && m_blink && blinkSpeed() > 0);
}
