/*
 * Paints a one-line caption over its shadow. Changes of text, font or auto-sizing go through
 * fitToText, which can resize the label to sizeHint; the other setters store a value and schedule
 * a repaint.
 */
#include "widgets/TRxLabel.h"

#include "widgets/AccessibleRole.h"

#include <QEvent>
#include <QPainter>

namespace {

// The text keeps clear of the label's left and right edges by this much.
constexpr int kSideMargin = 1;

} // namespace

TRxLabel::TRxLabel(QWidget* parent) : QWidget(parent)
{
    widgets::ReportAccessibleRole<TRxLabel, QAccessible::StaticText>();
    // Holds only while paintEvent fills the whole rectangle, since Qt no longer erases the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRxLabel::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    fitToText();
    update();
}

void TRxLabel::setShadowSize(int pixels)
{
    m_shadowSize = qMax(pixels, 0);
    update();
}

void TRxLabel::setShadowRole(QPalette::ColorRole role)
{
    if (role < 0 || role >= QPalette::NColorRoles)
        role = QPalette::Light;
    m_shadowRole = role;
    update();
}

void TRxLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitToText();
}

void TRxLabel::setAlignment(Qt::Alignment alignment)
{
    // Vertical bits are dropped because paintEvent adds AlignTop itself.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

QSize TRxLabel::sizeHint() const
{
    // Text 40 pixels wide gives 42; the shadow adds nothing.
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(m_text) + 2 * kSideMargin, metrics.height());
}

void TRxLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QRect textBox = rect().adjusted(kSideMargin, 0, -kSideMargin, 0);
    const int flags = int(m_alignment) | Qt::AlignTop | Qt::TextSingleLine;
    if (m_shadowSize > 0) {
        painter.setPen(palette().color(m_shadowRole));
        // Drawn first so that the main text covers it where they overlap.
        painter.drawText(textBox.translated(-m_shadowSize, -m_shadowSize), flags, m_text);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textBox, flags, m_text);
}

void TRxLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void TRxLabel::fitToText()
{
    // Layouts hear of the new hint even when auto-sizing is off.
    updateGeometry();
    if (m_autoSize)
        resize(sizeHint());
}
