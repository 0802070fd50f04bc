/*
 * Shows a one-line caption whose letters fade in steps between the window's background colour and
 * its text colour, once or for ever. The clock counts steps, fadeStepAfter() turns the count into
 * a colour step, and lettersAt() supplies the picture of that step. The picture reaches the screen
 * through paintEvent(), through a copy made in the X server at each tick, or through copies handed
 * over in advance. Setters that change the course of the fade therefore withdraw those advance
 * copies or forget the looks, then let updateTicking() decide whether the clock runs.
 */
#include "widgets/TAHMFadingLabel.h"

#include "widgets/AccessibleRole.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kMinimumColours = 2;

// The time between two steps for a requested speed: no faster than a frame.
int stepLengthFor(int fadeSpeed)
{
    // A speed of zero or less becomes step length 0, which stillFading() takes as no fade at all.
    return fadeSpeed > 0 ? qMax(fadeSpeed, TAHMFadingLabel::kFrameMilliseconds) : 0;
}

} // namespace

TAHMFadingLabel::TAHMFadingLabel(QWidget* parent)
    : QWidget(parent), m_clock(this, [this] { step(); }, [this] { forgetLooks(); })
{
    widgets::ReportAccessibleRole<TAHMFadingLabel, QAccessible::StaticText>();
    // Obliges paintEvent() to cover every pixel it is asked for, and makes the looks opaque.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_layout.setTextFormat(Qt::PlainText);
    m_stepPictures.setSharedLooks(m_colours);
    layOutText();
    m_clock.setStepLength(stepLengthFor(m_fadeSpeed));
    // Freeing the server's pictures is what cancels copies already handed over, so clearing them
    // serves as the withdrawal.
    m_clock.setAhead({[this](qint64 steps, qint64 time) { return showStepAhead(steps, time); },
                      [this] { m_serverPictures.clear(); }});
}

void TAHMFadingLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // Measures the new text, so it must precede fitToText(), which resizes to that measure.
    layOutText();
    fitToText();
    update();
}

void TAHMFadingLabel::setFade(bool fade)
{
    if (fade == m_fade)
        return;
    m_fade = fade;
    // Steps handed over in advance were worked out under the old setting and would still appear.
    m_clock.withdrawAhead();
    updateTicking();
    update();
}

void TAHMFadingLabel::setFadeAllTheTime(bool endless)
{
    if (endless == m_fadeAllTheTime)
        return;
    m_fadeAllTheTime = endless;
    m_clock.withdrawAhead();
    updateTicking();
    update();
}

void TAHMFadingLabel::setShowing(bool showing)
{
    if (showing == m_showing)
        return;
    m_showing = showing;
    m_clock.withdrawAhead();
    updateTicking();
    update();
}

void TAHMFadingLabel::setBetweenColors(int colours)
{
    colours = qMax(colours, kMinimumColours);
    if (colours == m_colours)
        return;
    m_colours = colours;
    m_stepPictures.setSharedLooks(colours);
    // The same step number now means another colour: step 1 is halfway to the full colour with 3
    // colours, but a quarter of the way with 5.
    forgetLooks();
    updateTicking();
    update();
}

void TAHMFadingLabel::setFadeSpeed(int milliseconds)
{
    if (milliseconds == m_fadeSpeed)
        return;
    m_fadeSpeed = milliseconds;
    // The looks stay valid, since their colours do not depend on the speed; a speed of 0 makes
    // updateTicking() stop the clock.
    m_clock.setStepLength(stepLengthFor(milliseconds));
    updateTicking();
    update();
}

void TAHMFadingLabel::setAutoSize(bool autoSize)
{
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    // Switching the automatic size off leaves the widget at its present size.
    fitToText();
}

// Step 0 is the background colour and step colours - 1 the full one. A single fade runs from its
// starting end to the other and stays there: with 5 colours and a shown start, 3 steps give 1, and
// 9 steps give 0.
int TAHMFadingLabel::fadeStepAfter(qint64 steps, int colours, bool startShown, bool endless)
{
    const int full = qMax(colours, kMinimumColours) - 1;
    if (!endless)
        return int(startShown ? qMax<qint64>(full - steps, 0) : qMin<qint64>(steps, full));
    if (steps == 0)
        return startShown ? full : 0;
    // For ever the fade swings between step 1 and the full colour. Position
    // 0 of a swing is step 1 going up, position full - 1 the full colour.
    const qint64 swing = 2 * (full - 1);
    // With two colours the swing has no length, and the remainder below would divide by zero; the
    // caption stays in full colour after its first step.
    if (swing == 0)
        return full;
    // With 5 colours the positions 0 to 5 give steps 1, 2, 3, 4, 3, 2. A hidden start enters at
    // position 0 with its first step, a shown one at position 4, already going down.
    const qint64 position = ((startShown ? full - 1 : -1) + steps) % swing;
    return int(position < full ? 1 + position : 2 * full - 1 - position);
}

QColor TAHMFadingLabel::fadeColour(const QColor& background, const QColor& full, int step, int colours)
{
    // Each channel moves in proportion: from 200 to 0 with 5 colours, step 1 gives 150. The two
    // ends come out exactly as the given colours.
    const int span = qMax(colours, kMinimumColours) - 1;
    const auto channel = [step, span](int from, int to) {
        return from + int(std::lround(double(step) * (to - from) / span));
    };
    return QColor(channel(background.red(), full.red()), channel(background.green(), full.green()),
                  channel(background.blue(), full.blue()));
}

int TAHMFadingLabel::currentStep() const
{
    // Without a fade the count is taken as 0, which gives the starting look: full colour when
    // showing, background otherwise.
    return fadeStepAfter(m_fade ? m_clock.steps() : 0, m_colours, m_showing, m_fadeAllTheTime);
}

QRect TAHMFadingLabel::textRect() const
{
    return QRect(QPoint(0, 0), sizeHint()).intersected(rect());
}

void TAHMFadingLabel::setTimeSource(widgets::AnimationClock::TimeSource source)
{
    m_clock.setTimeSource(std::move(source));
    updateTicking();
    update();
}

QSize TAHMFadingLabel::sizeHint() const
{
    return m_textSize;
}

void TAHMFadingLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QImage* letters = lettersAt(currentStep());
    const QRect text = textRect();
    // The picture of the text covers the text's rectangle.
    if (letters == nullptr || !text.contains(event->rect()))
        painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (letters != nullptr)
        painter.drawImage(text.topLeft(), *letters);
}

const QImage* TAHMFadingLabel::lettersAt(int step)
{
    const QColor background = palette().color(QPalette::Window);
    const QColor colour = fadeColour(background, palette().color(QPalette::WindowText), step, m_colours);
    // Letters in the background colour would still leave traces of their
    // smoothed edges; a hidden caption draws none.
    if (colour == background || textRect().isEmpty())
        return nullptr;
    // The step number is the look number, so a fade going up and one coming down share their
    // pictures. The drawing may hold references to local colours because picture() runs it before
    // returning.
    return &m_stepPictures.picture(step, textRect().size(), devicePixelRatioF(), true, font(),
                                   [this, &background, &colour](QPainter& painter, int) {
                                       painter.fillRect(QRect(QPoint(0, 0), textRect().size()), background);
                                       painter.setPen(colour);
                                       painter.drawStaticText(QPointF(0, 0), m_layout);
                                   });
}

void TAHMFadingLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Also forgets the looks, which show the old font.
        layOutText();
        fitToText();
    } else if (event->type() == QEvent::PaletteChange) {
        forgetLooks();
    }
}

// Needed whenever the text, font, palette or number of colours changes. All three stores go, as
// each may hold or be about to show letters of the old appearance.
void TAHMFadingLabel::forgetLooks()
{
    m_stepPictures.forget();
    m_clock.withdrawAhead();
    m_serverPictures.clear();
}

void TAHMFadingLabel::step()
{
    // Only the letters change colour: the background around them stays.
    if (!showStepInServer())
        update(textRect());
    // Tested after the step has been shown, so a single fade displays its final colour before the
    // clock stops.
    if (!stillFading())
        m_clock.setAnimating(false);
}

bool TAHMFadingLabel::showStepInServer()
{
    // The step also serves as the server's slot number, so a step that comes round again with the
    // same image needs only a copy there.
    const int step = currentStep();
    const QImage* letters = lettersAt(step);
    // A caption without letters is a plain fill, which Qt paints.
    return letters != nullptr && m_serverPictures.show(step, *letters, textRect().topLeft());
}

bool TAHMFadingLabel::showStepAhead(qint64 steps, qint64 time)
{
    // A fade that ends stops its clock at its last step, so it steps alone.
    if (!m_fade || !m_fadeAllTheTime || !m_serverPictures.canShowLater())
        return false;
    const int step = fadeStepAfter(steps, m_colours, m_showing, true);
    const QImage* letters = lettersAt(step);
    return letters != nullptr && m_serverPictures.showLater(step, *letters, textRect().topLeft(), time);
}

bool TAHMFadingLabel::stillFading() const
{
    if (!m_fade || m_clock.stepLength() <= 0)
        return false;
    if (m_fadeAllTheTime)
        return true;
    // A shown caption fades out to step 0 and a hidden one fades in to the last colour, matching
    // the direction in fadeStepAfter().
    const int finalStep = m_showing ? 0 : m_colours - 1;
    return currentStep() != finalStep;
}

void TAHMFadingLabel::updateTicking()
{
    m_clock.setAnimating(stillFading());
}

void TAHMFadingLabel::layOutText()
{
    // One line, whatever line breaks the caption holds.
    QString line = m_text;
    // Each break character becomes one space, so a carriage return with a line feed leaves two.
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The layout is made at the first drawing of a look, in the font the
    // caption has then.
    m_layout.setText(line);
    forgetLooks();
    const QFontMetrics metrics = fontMetrics();
    m_textSize = QSize(metrics.horizontalAdvance(m_text), metrics.height());
}

void TAHMFadingLabel::fitToText()
{
    // Tells a surrounding layout that the size hint may have changed, even when the widget does
    // not resize itself.
    updateGeometry();
    if (m_autoSize)
        resize(sizeHint());
}
