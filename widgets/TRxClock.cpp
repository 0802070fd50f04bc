#include "widgets/TRxClock.h"

#include "widgets/AccessibleRole.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int kFrameWidth = 2; // a raised and a sunken line
constexpr int kMillisecondsPerSecond = 1000;

// A one-pixel frame along the edges of a rectangle: top and left in one
// colour, bottom and right in another.
void drawFrame(QPainter& painter, const QRect& edges, const QColor& topLeft, const QColor& bottomRight)
{
    painter.fillRect(QRect(edges.left(), edges.top(), edges.width(), 1), topLeft);
    painter.fillRect(QRect(edges.left(), edges.top(), 1, edges.height()), topLeft);
    painter.fillRect(QRect(edges.left(), edges.bottom(), edges.width(), 1), bottomRight);
    painter.fillRect(QRect(edges.right(), edges.top(), 1, edges.height()), bottomRight);
}

} // namespace

TRxClock::TRxClock(QWidget* parent)
    : QWidget(parent), m_text(joined(m_now(), m_separator)), m_seconds(this, [this] { refresh(); })
{
    // Read as the text it shows: screen readers know no clock role.
    widgets::ReportAccessibleRole<TRxClock, QAccessible::StaticText>();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(m_text);
    // The time of day is read again at each step, so that a clock set
    // forwards or backwards is followed from the next second on and the
    // steps keep in step with the seconds of the time of day.
    m_seconds.setTimeSource([this] { return qint64(m_now().msecsSinceStartOfDay()); },
                            widgets::AnimationClock::Origin::Zero);
    m_seconds.setStepLength(kMillisecondsPerSecond);
}

QString TRxClock::clockText(const QTime& time, const QLocale& locale)
{
    return joined(time, timeSeparator(locale));
}

QString TRxClock::joined(const QTime& time, const QString& separator)
{
    const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return twoDigits(time.hour()) + separator + twoDigits(time.minute()) + separator + twoDigits(time.second());
}

QString TRxClock::timeSeparator(const QLocale& locale)
{
    // What the short time format puts between the hours and the minutes,
    // quoted text read as what it quotes and spaces, narrow or not, left out.
    // Only a punctuation mark is a separator: a letter, such as the "h" of
    // "HH 'h' mm", is a word of the format and has no place between seconds.
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    QString between;
    bool quoted = false;
    bool afterHours = false;
    for (qsizetype index = 0; index < format.size(); ++index) {
        const QChar character = format.at(index);
        if (character == QLatin1Char('\'')) {
            // Two quotes in a row stand for a quote.
            if (index + 1 < format.size() && format.at(index + 1) == character) {
                between += character;
                ++index;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && (character == QLatin1Char('h') || character == QLatin1Char('H'))) {
            afterHours = true;
            between.clear();
        } else if (!quoted && afterHours && character == QLatin1Char('m')) {
            break;
        } else if (!character.isSpace()) {
            between += character;
        }
    }
    return between.size() == 1 && between.front().isPunct() ? between : QStringLiteral(":");
}

QRect TRxClock::faceRect() const
{
    return rect().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
}

QRect TRxClock::characterRect(int index) const
{
    const QFontMetrics metrics = fontMetrics();
    const int cellWidth = metrics.horizontalAdvance(QLatin1Char('8'));
    const QRect face = faceRect();
    const int left = face.left() + (face.width() - cellWidth * int(m_text.size())) / 2;
    const int top = face.top() + (face.height() - metrics.height()) / 2;
    return QRect(left + index * cellWidth, top, cellWidth, metrics.height());
}

void TRxClock::setTimeSource(TimeSource source)
{
    m_now = std::move(source);
    refresh();
}

QSize TRxClock::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int margin = metrics.horizontalAdvance(QLatin1Char('8')) / 2;
    const int textWidth = metrics.horizontalAdvance(QLatin1Char('8')) * int(m_text.size());
    return QSize(textWidth + 2 * (kFrameWidth + margin), metrics.height() + 2 * (kFrameWidth + margin / 2));
}

void TRxClock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    const QColor light = colours.color(QPalette::Light);
    const QColor dark = colours.color(QPalette::Dark);
    drawFrame(painter, rect(), light, dark);
    drawFrame(painter, rect().adjusted(1, 1, -1, -1), dark, light);
    const QRect face = faceRect();
    painter.fillRect(face, colours.color(QPalette::Window));
    painter.setClipRect(face);
    painter.setPen(colours.color(QPalette::WindowText));
    for (int index = 0; index < m_text.size(); ++index)
        painter.drawText(characterRect(index), Qt::AlignCenter, QString(m_text.at(index)));
}

void TRxClock::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) {
        m_separator = timeSeparator(locale());
        refresh();
    }
}

void TRxClock::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void TRxClock::refresh()
{
    const QString now = joined(m_now(), m_separator);
    if (now == m_text)
        return;
    if (now.size() != m_text.size()) {
        m_text = now;
        update();
    } else {
        for (int index = 0; index < now.size(); ++index) {
            if (now.at(index) != m_text.at(index))
                update(characterRect(index));
        }
        m_text = now;
    }
    setAccessibleName(m_text);
}
