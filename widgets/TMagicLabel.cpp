/*
 * Shows a text, with optional offset copies above and below it, that alternates between a normal
 * and a blinking look. Look 0 is normal and look 1 blinking; each is drawn into a whole picture of
 * the widget, which both the paint event and the copies through the server use. The clock's step
 * count picks the look, and a step that the server cannot show becomes an ordinary repaint.
 * Setters that alter the drawing go through one helper, which drops the drawn pictures.
 */
#include "widgets/TMagicLabel.h"

#include "widgets/AccessibleRole.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int kDefaultBlinkSpeed = 250;

} // namespace

TMagicLabel::TMagicLabel(QWidget* parent)
    : QWidget(parent), m_clock(this, [this] { showStep(); }, [this] {
          m_pictures.forget();
          m_serverPictures.clear();
      })
{
    widgets::ReportAccessibleRole<TMagicLabel, QAccessible::StaticText>();
    // Holds because draw() fills the whole rectangle with the window colour first, so Qt need not
    // erase behind the label.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_clock.setStepLength(kDefaultBlinkSpeed);
    m_clock.setAnimating(m_blink);
    m_clock.setAhead({[this](qint64 phases, qint64 time) { return showStepAhead(phases, time); },
                      [this] { m_serverPictures.clear(); }});
}

// Stores a setting that is drawn into the pictures; an equal value returns early and keeps them.
// Pass resizes for a setting that sizeHint() depends on, or the layout goes on using the old size.
template <class Value>
void TMagicLabel::setLook(Value& setting, const Value& value, bool resizes)
{
    if (value == setting)
        return;
    setting = value;
    if (resizes)
        updateGeometry();
    lookChanged();
}

void TMagicLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    setAccessibleName(text);
    setLook(m_text, text, true);
}

void TMagicLabel::setBlink(bool blink)
{
    if (blink == m_blink)
        return;
    // Blinking bypasses setLook(): it decides which look is shown, not how either look is drawn,
    // so the pictures stay valid.
    m_blink = blink;
    m_clock.setAnimating(blink);
    update();
}

void TMagicLabel::setBlinkSpeed(int milliseconds)
{
    if (milliseconds == blinkSpeed())
        return;
    m_clock.setStepLength(milliseconds);
    update();
}

void TMagicLabel::setBlinkColor(const QColor& colour)
{
    setLook(m_blinkColor, colour);
}

void TMagicLabel::setBlinkTopColor(const QColor& colour)
{
    setLook(m_blinkTopColor, colour);
}

void TMagicLabel::setBlinkBottomColor(const QColor& colour)
{
    setLook(m_blinkBottomColor, colour);
}

void TMagicLabel::setBlinkTransparent(bool transparent)
{
    setLook(m_blinkTransparent, transparent);
}

void TMagicLabel::setRaisedTop(bool raised)
{
    setLook(m_raisedTop, raised, true);
}

void TMagicLabel::setRaisedBottom(bool raised)
{
    setLook(m_raisedBottom, raised, true);
}

void TMagicLabel::setRaisedTopColor(const QColor& colour)
{
    setLook(m_raisedTopColor, colour);
}

void TMagicLabel::setRaisedBottomColor(const QColor& colour)
{
    setLook(m_raisedBottomColor, colour);
}

void TMagicLabel::setRaisedTopDistance(int pixels)
{
    // Clamped before the comparison, so setting -5 when the distance is already 0 changes nothing.
    setLook(m_raisedTopDistance, qMax(pixels, 0), true);
}

void TMagicLabel::setRaisedBottomDistance(int pixels)
{
    setLook(m_raisedBottomDistance, qMax(pixels, 0), true);
}

void TMagicLabel::setAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped here because draw() adds AlignTop itself.
    setLook(m_alignment, alignment & Qt::AlignHorizontal_Mask);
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
    // The text is measured unwrapped. The offsets are added both ways because every copy's box is
    // smaller than the widget by their sum.
    return QSize(metrics.horizontalAdvance(m_text) + offsets, metrics.height() + offsets);
}

void TMagicLabel::lookChanged()
{
    m_pictures.forget();
    m_clock.withdrawAhead();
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
    QPainter(this).drawImage(0, 0, lookPicture(inBlinkPhase() ? 1 : 0));
}

const QImage& TMagicLabel::lookPicture(int look)
{
    return m_pictures.picture(look, size(), devicePixelRatioF(), true, font(),
                              [this](QPainter& painter, int phase) { draw(painter, phase); });
}

void TMagicLabel::showStep()
{
    const int look = inBlinkPhase() ? 1 : 0;
    if (!m_serverPictures.show(look, lookPicture(look), QPoint(0, 0)))
        update();
}

bool TMagicLabel::showStepAhead(qint64 phases, qint64 time)
{
    // Tested before lookPicture(), which may have to draw the picture.
    if (!m_serverPictures.canShowLater())
        return false;
    const int look = blinkPhaseAfter(phases) ? 1 : 0;
    return m_serverPictures.showLater(look, lookPicture(look), QPoint(0, 0), time);
}

void TMagicLabel::draw(QPainter& painter, int look) const
{
    const bool blinking = look == 1;
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // A transparent blink hides the text and its copies alike, leaving the bare background filled
    // above.
    if (blinking && m_blinkTransparent)
        return;

    // The three boxes have the same size, so the text wraps alike in each and the copies line up.
    // With w = 100, t = 2 and b = 3, the bottom copy spans x 5 to 99, the top copy 0 to 94 and the
    // main text 2 to 96, each 95 pixels wide.
    const int t = topOffset();
    const int b = bottomOffset();
    const int w = width();
    const int h = height();
    const int flags = int(m_alignment) | Qt::AlignTop | Qt::TextWordWrap;
    // The clip keeps text too long for the widget inside its own copy's box, and save and restore
    // stop that clip and pen from reaching later drawing.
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
