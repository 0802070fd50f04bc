/*
 * Watches all of the application's events to tell when the pointer rests on a control, and runs
 * one reusable hint window from three timers. Pointer events lead to rest(), which records the
 * control and position and restarts the delay; when the delay runs out, show() fills and places
 * the window, then starts the expiry and the periodic pointer check. Every way of taking the hint
 * down goes through hide(), which notes the time so that the next rest() can choose the shorter
 * delay.
 */
#include "platform/Hints.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

namespace platform {

namespace {

// Where the hint's top-left corner lies from the pointer's hot spot: below
// the pointer's picture, so that the hint never comes under the pointer.
constexpr QPoint kBelowPointer(2, 16);
// Space between the hint's edge and its text.
constexpr int kMargin = 3;

Hints* g_hints = nullptr;

} // namespace

// A small window with a raised edge 1 pixel wide, the hint colours of the
// desktop and the text over as many lines as it holds.
class HintWindow : public QWidget {
public:
    HintWindow() : QWidget(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Qt no longer clears the background, so paintEvent must fill the whole rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFont(QToolTip::font());
        setPalette(QToolTip::palette());
    }

    void setText(const QString& text)
    {
        m_text = text;
        setAccessibleName(text);
        // The margin and the 1-pixel edge are added on both sides, 8 pixels in all: a text of 50 x
        // 13 gives a window of 58 x 21. paintEvent insets by the same 4 pixels a side.
        resize(textRect(QFontMetrics(font())).size() + QSize(2 * (kMargin + 1), 2 * (kMargin + 1)));
        update();
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect edge = rect();
        painter.fillRect(edge, palette().color(QPalette::ToolTipBase));
        painter.setPen(palette().color(QPalette::Midlight));
        painter.drawLine(edge.topLeft(), edge.topRight());
        painter.drawLine(edge.topLeft(), edge.bottomLeft());
        // Drawn after the light lines, so the two corners they share end up dark.
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawLine(edge.bottomLeft(), edge.bottomRight());
        painter.drawLine(edge.topRight(), edge.bottomRight());
        painter.setPen(palette().color(QPalette::ToolTipText));
        painter.drawText(rect().adjusted(kMargin + 1, kMargin + 1, -kMargin - 1, -kMargin - 1), kTextFlags, m_text);
    }

private:
    // Shared by measuring and drawing, so that the text fits the size made for it. Without word
    // wrap, only line breaks in the text start a new line.
    static constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;

    QRect textRect(const QFontMetrics& metrics) const { return metrics.boundingRect(QRect(), kTextFlags, m_text); }

    QString m_text;
};

Hints::Hints()
{
    g_hints = this;
    m_resting.setSingleShot(true);
    m_expiry.setSingleShot(true);
    // To the millisecond: Qt's default timers may fire 5 % early or late.
    m_resting.setTimerType(Qt::PreciseTimer);
    m_expiry.setTimerType(Qt::PreciseTimer);
    m_watch.setInterval(kHintWatch);
    connect(&m_resting, &QTimer::timeout, this, &Hints::show);
    connect(&m_expiry, &QTimer::timeout, this, &Hints::hide);
    connect(&m_watch, &QTimer::timeout, this, &Hints::watchPointer);
    qApp->installEventFilter(this);
}

Hints::~Hints()
{
    g_hints = nullptr;
}

// Returns the object for as long as it lives, whether or not a hint is up; isShowing() tells
// which.
const Hints* Hints::current()
{
    return g_hints;
}

bool Hints::isShowing() const
{
    return m_window != nullptr && m_window->isVisible();
}

QString Hints::text() const
{
    return isShowing() ? m_window->text() : QString();
}

QWidget* Hints::window() const
{
    return isShowing() ? m_window.get() : nullptr;
}

bool Hints::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        return true;
    case QEvent::Enter:
    case QEvent::MouseMove:
        if (auto* control = qobject_cast<QWidget*>(watched); control != nullptr && control->isWindow() == false) {
            const auto* pointer = static_cast<QSinglePointEvent*>(event);
            if (pointer->buttons() == Qt::NoButton)
                rest(control, pointer->globalPosition().toPoint());
        }
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        // Other widgets' events pass here too, among them the hint window's own Hide, and must not
        // end the current rest.
        if (watched == m_control) {
            m_control = nullptr;
            m_resting.stop();
            hide();
        }
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        m_resting.stop();
        hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void Hints::rest(QWidget* control, QPoint globalPosition)
{
    if (control->toolTip().isEmpty())
        return;
    // The pointer is followed while it lies on a hinted control.
    control->setMouseTracking(true);
    if (control != m_control)
        hide();
    m_control = control;
    m_pointer = globalPosition;
    if (isShowing())
        return;
    // Every move restarts the delay and chooses it afresh. With a hint gone at 0 ms, a move at 60
    // would show the next at 110, but another at 105 comes too late for the quick delay and puts
    // it off to 605.
    const bool quick = m_sinceHidden.isValid() && m_sinceHidden.elapsed() < kHintMoment;
    m_resting.start(quick ? kQuickHintDelay : kHintDelay);
}

void Hints::show()
{
    if (m_control == nullptr || !m_control->isVisible())
        return;
    if (m_window == nullptr)
        m_window = std::make_unique<HintWindow>();
    m_window->setText(m_control->toolTip());
    QPoint place = m_pointer + kBelowPointer;
    if (const QScreen* screen = QGuiApplication::screenAt(m_pointer)) {
        const QRect available = screen->geometry();
        // QRect's right() is the last pixel inside, hence the + 1. On a screen 1920 wide starting
        // at 0, a 200-pixel hint wanted at 1802 moves to 1720.
        place.setX(qBound(available.left(), place.x(), available.right() + 1 - m_window->width()));
        // With no room below, the hint goes above the pointer: on a screen 1080 high, a 20-pixel
        // hint for a pointer at 1070 would end at 1106, so its top goes to 1047.
        if (place.y() + m_window->height() > available.bottom() + 1)
            place.setY(m_pointer.y() - m_window->height() - kMargin);
    }
    m_window->move(place);
    m_window->show();
    m_window->raise();
    m_expiry.start(kHintDuration);
    m_watch.start();
}

void Hints::hide()
{
    m_expiry.stop();
    m_watch.stop();
    // Key presses and clicks come here with no hint up as well; leaving now keeps them from
    // restarting m_sinceHidden and earning the quick delay.
    if (!isShowing())
        return;
    m_window->hide();
    m_sinceHidden.start();
}

void Hints::watchPointer()
{
    // Moving off the control normally says so at once; this finds the ways
    // that do not, within one period.
    const QPointer<QWidget> control = m_control;
    if (control == nullptr || !control->isVisible() || !control->rect().contains(control->mapFromGlobal(QCursor::pos())))
        hide();
}

} // namespace platform
