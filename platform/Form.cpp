#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/LayoutUnits.h"
#include "platform/WindowImageRest.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

// The frame the window manager put round the last window whose frame was
// known: a window about to be shown for the first time has no frame yet, and
// is centred by its outer size.
QMargins g_knownFrame;

// Gives a control the font height and colour its form asks for, through the
// design properties "fontPixels" and "fontColor", and keeps its hint up for
// two and a half seconds.
void applyDesignSettings(QWidget* control, double ratio)
{
    if (!control->toolTip().isEmpty())
        control->setToolTipDuration(2500);
    if (const QVariant pixels = control->property("fontPixels"); pixels.isValid()) {
        QFont font = control->font();
        font.setPixelSize(ScaleLength(pixels.toInt(), ratio));
        control->setFont(font);
    }
    if (const QVariant colour = control->property("fontColor"); colour.isValid()) {
        QPalette palette = control->palette();
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(role, colour.value<QColor>());
        control->setPalette(palette);
    }
}

// Some check boxes and radio buttons of the design are shorter than a line of
// their font, whose letters would then lose their tops and tails: such a
// control grows to its line height about the same middle line.
void keepTextWhole(QWidget* control)
{
    if (qobject_cast<QCheckBox*>(control) == nullptr && qobject_cast<QRadioButton*>(control) == nullptr)
        return;
    const int needed = control->sizeHint().height();
    const QRect place = control->geometry();
    if (place.height() < needed)
        control->setGeometry(place.x(), place.y() - (needed - place.height()) / 2, place.width(), needed);
}

} // namespace

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window)
{
    new WindowImageRest(this);
}

Form::~Form() = default;

int Form::ShowModal()
{
    if (isVisible() || !isEnabled() || m_inModalLoop)
        throw PlatformError(QStringLiteral("Ne peut rendre modale une fenêtre visible"));

    const QPointer<QWidget> previouslyActive = QApplication::activeWindow();
    m_inModalLoop = true;
    // Qt's application modality blocks input to every other window without
    // changing its look, and gives it back when this window is hidden.
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    waitUntilActive();
    restoreFocus();

    RunHandler([this] { FormActivate(); });
    m_modalResult = mrNone;
    while (m_modalResult == mrNone)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    RunHandler([this] { FormClose(); });

    m_focusAtClose = focusWidget();
    m_openedBefore = true;
    hide();
    setWindowModality(Qt::NonModal);
    m_inModalLoop = false;
    // An opener marked closed hides as soon as control returns to its loop:
    // activating it now would only reach a hidden window.
    const auto* opener = qobject_cast<const Form*>(previouslyActive.data());
    const bool openerClosing = opener != nullptr && opener->isInModalLoop() && opener->modalResult() != mrNone;
    if (previouslyActive != nullptr && previouslyActive->isVisible() && !openerClosing)
        previouslyActive->activateWindow();
    return m_modalResult;
}

void Form::restoreFocus()
{
    // A screen opens again with the focus where it was when it last closed,
    // whatever the window manager activated in between; the first opening
    // keeps Qt's choice, the first tab stop.
    if (!m_openedBefore)
        return;
    if (m_focusAtClose != nullptr && m_focusAtClose->isEnabled() && m_focusAtClose->isVisibleTo(this)) {
        m_focusAtClose->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    focusNextPrevChild(true);
}

void Form::waitUntilActive()
{
    // The activation handler sees the screen as the user will: shown, active,
    // its focus restored. The window manager activates it asynchronously; a
    // manager that never does must not hang the program.
    if (isActiveWindow())
        return;
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    m_activationWait = &loop;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_activationWait = nullptr;
}

bool Form::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        rememberFrame();
        if (m_activationWait != nullptr)
            m_activationWait->quit();
    }
    return QWidget::event(event);
}

void Form::rememberFrame() const
{
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    if (outer != inner)
        g_knownFrame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

void Form::Close()
{
    if (m_inModalLoop)
        setModalResult(mrCancel);
    else if (Application* application = Application::current(); application != nullptr && application->mainForm() == this)
        application->Terminate();
    else
        hide();
}

void Form::setModalResult(int result)
{
    m_modalResult = result;
    // A loop waiting for events must look at the new result at once.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

void Form::setActiveControl(QWidget* control)
{
    if (control == nullptr || !control->isEnabled() || !control->isVisibleTo(this))
        throw PlatformError(QStringLiteral("Ne peut focaliser une fenêtre désactivée ou invisible"));
    control->setFocus(Qt::OtherFocusReason);
}

bool Form::takesInput() const
{
    if (!isVisible() || !isEnabled())
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return modal == nullptr || modal == this;
}

void Form::finishLayout()
{
    const LayoutScale scale = LayoutScaleFor(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    m_layoutRatio = scale.ratio;
    const QSize client = size();
    setFont(DesignFont(scale.windowFontPixels));
    const auto controls = findChildren<QWidget*>();
    if (m_layoutRatio != 1.0) {
        for (QWidget* control : controls)
            control->setGeometry(ScaleRect(control->geometry(), m_layoutRatio));
    }
    // Fonts after geometry: a control that sizes itself to its text does so
    // with its final font.
    for (QWidget* control : controls) {
        applyDesignSettings(control, m_layoutRatio);
        keepTextWhole(control);
    }
    resize(ScaleLength(client.width(), m_layoutRatio), ScaleLength(client.height(), m_layoutRatio));
    setWindowIcon(QIcon(QStringLiteral(":/icons/screen.xpm")));
}

void Form::setVisible(bool visible)
{
    if (visible && !m_shownBefore) {
        m_shownBefore = true;
        centreOnDisplay();
    }
    QWidget::setVisible(visible);
}

void Form::centreOnDisplay()
{
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    const QSize outer = size().grownBy(g_knownFrame);
    move(display.left() + std::max(0, (display.width() - outer.width()) / 2),
         display.top() + std::max(0, (display.height() - outer.height()) / 2));
}

void Form::closeEvent(QCloseEvent* event)
{
    // The close box and Alt+F4 only ask the screen to close; the screen's
    // own rules decide what that means.
    event->ignore();
    Close();
}

void Form::keyPressEvent(QKeyEvent* event)
{
    // No control takes typed text, so a button's accelerator letter clicks
    // it without Alt as well. Enter and Esc do nothing here: no button is a
    // default or a cancel button.
    const auto modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers == Qt::NoModifier && event->text().size() == 1) {
        const int key = event->text().front().toUpper().unicode();
        for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
            const QKeySequence accelerator = QKeySequence::mnemonic(button->text());
            if (!accelerator.isEmpty() && accelerator[0].key() == key && button->isEnabled()
                && button->isVisible()) {
                button->click();
                return;
            }
        }
    }
    event->ignore();
}

void Form::onClick(QAbstractButton* button, std::function<void()> handler)
{
    connect(button, &QAbstractButton::clicked, this, [this, button, handler = std::move(handler)] {
        if (const int result = button->property("modalResult").toInt(); result != mrNone)
            setModalResult(result);
        RunHandler(handler);
    });
}

void Form::onChange(QCheckBox* box, std::function<void()> handler)
{
    connect(box, &QCheckBox::toggled, this, [handler = std::move(handler)](bool) { RunHandler(handler); });
}

void Form::onChecked(QRadioButton* radio, std::function<void()> handler)
{
    // A radio button is a tab stop only while it is checked.
    radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    connect(radio, &QRadioButton::toggled, this, [radio, handler = std::move(handler)](bool checked) {
        radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
        if (checked)
            RunHandler(handler);
    });
}

void SetEnabled(QWidget* control, bool enabled)
{
    // Qt would move the focus on to the next control; the screens rely on a
    // disabled VALIDER taking the focus with it.
    if (!enabled && control->window()->focusWidget() == control)
        control->clearFocus();
    control->setEnabled(enabled);
}

void SetChecked(QAbstractButton* button, bool checked)
{
    // Qt keeps the checked button of an exclusive group checked; the screens
    // clear theirs from code, so lift the exclusivity for that moment.
    auto* radio = qobject_cast<QRadioButton*>(button);
    if (radio != nullptr && !checked && radio->isChecked() && radio->autoExclusive()) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
        return;
    }
    button->setChecked(checked);
}

} // namespace platform
