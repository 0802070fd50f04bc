#include "platform/Form.h"

#include "accessibility/Accessibility.h"
#include "platform/ApplicationState.h"
#include "platform/WorkerThread.h"
#include "platform/LayoutUnits.h"
#include "accessibility/ScreenReader.h"
#include "platform/BackingStoreRelease.h"
#include "display/WindowManager.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// Whether a radio button's or check box's state is being set from code, as
// the screens' handlers do, rather than by the user.
bool g_settingFromCode = false;

// A control's text as a screen reader says it: without the spaces that move
// it along and without line breaks.
QString spokenText(const QString& text)
{
    return text.simplified();
}

// Gives a control the font height and colour its form asks for, through the
// design properties "fontPixels" and "fontColor".
void applyDesignSettings(QWidget* control, double ratio)
{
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

// The icon every screen shares, read once. It is let go of with the
// application, before Qt's pictures are.
QIcon screenIcon()
{
    static QIcon icon;
    if (icon.isNull()) {
        icon = QIcon(QStringLiteral(":/icons/screen.xpm"));
        qAddPostRoutine([] { icon = QIcon(); });
    }
    return icon;
}

} // namespace

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // The first screen's frame is asked of the window manager now rather
    // than when the screen first shows, so that the manager answers while the
    // screen is built.
    RequestFrameExtents(*this);
    const LayoutScale scale = DisplayLayoutScale();
    m_layoutRatio = scale.ratio;
    // The controls that the form adds then measure their texts in the window
    // font from the start, and not first in Qt's default font.
    setFont(DesignFont(scale.windowFontPixels));
    m_backingStore = new BackingStoreRelease(this);
}

Form::~Form() = default;

int Form::ShowModal()
{
    if (isVisible() || !isEnabled() || m_inModalLoop)
        throw PlatformError(QStringLiteral("Ne peut rendre modale une fenêtre visible"));

    // The opener: the screen that takes input now, which gets the keys back
    // when this one closes.
    QWidget* owner = InputWindow();
    if (owner == nullptr)
        owner = MainForm();
    const QPointer<QWidget> previouslyActive = owner;
    // The choices may have been cleared from code since the last visit.
    describeChoice();
    becomeOwnedBy(owner);
    m_inModalLoop = true;
    // Qt's application modality blocks input to every other window without
    // changing its look, and gives it back when this window is hidden.
    setWindowModality(Qt::ApplicationModal);
    // The screen paints once its activation handler has reset it: not even
    // one frame of its last visit shows. Until then the window shows what
    // lies beneath it, the opener, drawn at the same place.
    setUpdatesEnabled(false);
    showPrepared();
    activateWindow();
    waitUntilActive();
    restoreFocus();

    RunHandler([this] {
        // Paints resume even when the handler fails: the error box stands
        // over the screen it reports on, drawn.
        const auto paint = qScopeGuard([this] { setUpdatesEnabled(true); });
        FormActivate();
    });
    m_modalResult = mrNone;
    while (m_modalResult == mrNone)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    RunHandler([this] { FormClose(); });

    m_focusAtClose = focusWidget();
    m_openedBefore = true;
    // A screen lets go of its opener before it hides. Qt activates a window
    // that one of its own dialogs has the focus of by setting the focus
    // itself, not through the window manager; a manager that comes later to
    // this screen's going, and finds no window to give the focus to, then
    // takes it from the opener again (openbox does). Activated through the
    // manager, the opener gets the focus in the manager's own order, after.
    // An opener marked closed hides as soon as control returns to its loop:
    // activating it now would only reach a hidden window.
    const auto* opener = qobject_cast<const Form*>(previouslyActive.data());
    const bool openerClosing = opener != nullptr && opener->isInModalLoop() && opener->modalResult() != mrNone;
    windowHandle()->setTransientParent(nullptr);
    hide();
    setWindowModality(Qt::NonModal);
    m_inModalLoop = false;
    if (previouslyActive != nullptr && previouslyActive->isVisible() && !openerClosing)
        previouslyActive->activateWindow();
    return m_modalResult;
}

void Form::becomeOwnedBy(QWidget* owner)
{
    // A dialog transient for its opener: window managers and taskbars that
    // follow the freedesktop hints keep it above its opener, hand the keys
    // to it when the opener is activated and list it under the main window
    // only. The title bar keeps every box of a screen.
    constexpr Qt::WindowFlags owned = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    if (windowFlags() != owned)
        setWindowFlags(owned);
    create();
    windowHandle()->setTransientParent(owner != nullptr ? owner->window()->windowHandle() : nullptr);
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
    if (event->type() == QEvent::WindowActivate && m_activationWait != nullptr)
        m_activationWait->quit();
    return QWidget::event(event);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !m_choices.empty()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::NoModifier && chooseNext(key->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool Form::chooseNext(int key)
{
    // The arrow keys move the choice, wherever the focus is on the screen,
    // as a click on the next or previous answer would: its handler runs once
    // and the focus ends where the handler puts it, or on the answer.
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    if (!forward && key != Qt::Key_Up && key != Qt::Key_Left)
        return false;
    std::vector<QRadioButton*> group;
    for (QRadioButton* radio : m_choices)
        if (radio->isEnabled() && radio->isVisibleTo(this))
            group.push_back(radio);
    if (group.empty())
        return false;
    const auto checked = std::find_if(group.begin(), group.end(), [](auto* radio) { return radio->isChecked(); });
    const auto count = std::ssize(group);
    std::ptrdiff_t next = forward ? 0 : count - 1;
    if (checked != group.end())
        next = ((checked - group.begin()) + (forward ? 1 : count - 1)) % count;
    QRadioButton* choice = group[std::size_t(next)];
    choice->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    choice->click();
    return true;
}

void Form::Close()
{
    if (m_inModalLoop)
        setModalResult(mrCancel);
    else if (MainForm() == this)
        QCoreApplication::quit();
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
    if (!isVisible() || !isEnabled() || InputHeld())
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return modal == nullptr || modal == this;
}

void Form::finishLayout()
{
    const QSize client = size();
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
        // The arrow keys reach the screen before the buttons' own moves.
        if (qobject_cast<QAbstractButton*>(control) != nullptr)
            control->installEventFilter(this);
    }
    resize(ScaleLength(client.width(), m_layoutRatio), ScaleLength(client.height(), m_layoutRatio));
    setWindowIcon(screenIcon());
}

void Form::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        bool frameKnown = true;
        if (!m_shownBefore) {
            m_shownBefore = true;
            frameKnown = centreOnDisplay();
        } else {
            returnToPlace();
        }
        prepareShowing();
        if (!frameKnown) {
            MapAboutCentre(*this, [this] { QWidget::setVisible(true); });
            return;
        }
    } else if (!visible && isVisible()) {
        m_place = ClientOrigin(*this);
    }
    QWidget::setVisible(visible);
}

void Form::returnToPlace()
{
    // Some window managers leave a window they let go of where its frame
    // was, a title bar higher, and would frame it there at its next showing.
    // A manager that framed the window about its centre lets go of it where
    // its centre asked to be, and may not tell Qt.
    if (geometry().topLeft() != m_place)
        setGeometry(QRect(m_place, size()));
    MoveUnmapped(*this, m_place);
}

void Form::prepareShowing()
{
    // Taskbars that read a window's icon name show the application's title
    // on the program's button, or before it is named, during the splash,
    // the program's own name; those that read the name the manager shows
    // show the application's title where the manager leaves that name to
    // the program; the others show the title the manager is handed, which
    // Qt hands it again each time it makes the native window.
    // A screen opened over another has no button of its own; a screen
    // minimised with its chain opens again restored.
    QString name = ApplicationTitle();
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    if (windowIconText() != name)
        setWindowIconText(name);
    create();
    windowHandle()->setTitle(ManagedTitle(windowTitle()));
    const bool ownButton = windowHandle()->transientParent() == nullptr;
    if (ownButton && !ApplicationTitle().isEmpty())
        NameTaskbarButton(*this, ApplicationTitle());
    PrepareMapping(*this, ownButton);
}

void Form::showPrepared()
{
    show();
    m_backingStore->prepare();
}

bool Form::centreOnDisplay()
{
    // The frame is asked of the window manager before the window maps, so
    // that the window appears in its place at once. A manager that does not
    // say is asked to centre the frame about the client area, which is then
    // centred by its own size.
    create();
    const std::optional<QMargins> answer = AskFrameExtents(*this);
    const QMargins frame = answer.value_or(QMargins());
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    const QSize outer = size().grownBy(frame);
    // Placed by its client area, inside the frame: Qt moves a window by its
    // frame where it knows the frame already (Windows), by its client area
    // where it does not yet (X11, before the manager has framed it).
    const QPoint client(display.left() + std::max(0, (display.width() - outer.width()) / 2) + frame.left(),
                        display.top() + std::max(0, (display.height() - outer.height()) / 2) + frame.top());
    setGeometry(QRect(client, size()));
    return answer.has_value();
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
    // it without Alt as well, in upper or lower case. Enter and Esc do
    // nothing here: no button is a default or a cancel button.
    const auto modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // With no control focused, as after the screen disabled VALIDER, the
    // arrow keys still choose.
    if (modifiers == Qt::NoModifier && !m_choices.empty() && chooseNext(event->key()))
        return;
    // Qt's own shortcuts take Alt with the letter, but not Alt and Shift
    // together: those come here, where the letter is the key itself.
    const bool withAlt = modifiers == Qt::AltModifier && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z;
    if ((modifiers == Qt::NoModifier && event->text().size() == 1) || withAlt) {
        const int key = withAlt ? event->key() : event->text().front().toUpper().unicode();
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
    if (m_boxes.empty())
        connect(&ScreenReader::instance(), &ScreenReader::runningChanged, this, &Form::followScreenReader);
    m_boxes.emplace_back(box, box->focusPolicy());
    followScreenReader(ScreenReader::instance().isRunning());
    // The description comes first: the handler moves the focus on to the
    // control that says it.
    connect(box, &QCheckBox::toggled, this, [this, box, handler = std::move(handler)](bool) {
        if (!g_settingFromCode)
            describeChoice(box);
        RunHandler(handler);
    });
}

void Form::followScreenReader(bool running)
{
    // Boxes ticked with the mouse alone cannot be reached without one.
    for (const auto& [box, designed] : m_boxes)
        box->setFocusPolicy(running ? Qt::StrongFocus : designed);
}

void Form::describeChoice(const QCheckBox* changed)
{
    // The button that confirms the choice says it, since the screens move
    // the focus on to it as soon as an answer is chosen: a screen reader
    // then speaks the new choice although the focus has left the answers.
    if (m_choices.empty() && m_boxes.empty())
        return;
    QStringList said;
    for (const QRadioButton* radio : m_choices) {
        if (radio->isChecked())
            said << QStringLiteral("Choix : %1.").arg(spokenText(radio->text()));
    }
    if (!m_boxes.empty()) {
        if (changed != nullptr) {
            said << QStringLiteral("%1 %2.").arg(spokenText(changed->text()),
                                                changed->isChecked() ? QStringLiteral("coché") : QStringLiteral("décoché"));
        }
        QStringList ticked;
        for (const auto& [box, designed] : m_boxes) {
            if (box->isChecked())
                ticked << spokenText(box->text());
        }
        said << (ticked.isEmpty() ? QStringLiteral("Aucune case cochée.")
                                  : QStringLiteral("Cochés : %1.").arg(ticked.join(QStringLiteral(", "))));
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->property("modalResult").toInt() != mrOk)
            continue;
        SetSpokenDescription(button, (QStringList(said) << spokenText(button->toolTip())).join(QLatin1Char(' ')));
    }
}

void Form::onChecked(QRadioButton* radio, std::function<void()> handler)
{
    m_choices.push_back(radio);
    // A radio button is a tab stop only while it is checked.
    radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    connect(radio, &QRadioButton::toggled, this, [this, radio, handler = std::move(handler)](bool checked) {
        radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
        if (!checked)
            return;
        if (!g_settingFromCode)
            describeChoice();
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
    // Nothing is said of changes made from code: they come with the next
    // screen or the next visit, which say what they show.
    const QScopedValueRollback fromCode(g_settingFromCode, true);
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
