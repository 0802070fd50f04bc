#pragma once

#include "platform/Errors.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEventLoop>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace platform {

class BackingStoreRelease;

enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

// Base of every screen: a top-level window laid out from its form, hidden
// until shown, centred on the primary display at its first showing only.
//
// A screen opened with ShowModal runs its own loop inside the caller's click
// handler; every other window stays visible but takes no input meanwhile.
// It is owned by the screen that opened it (transient for it), so that the
// window manager keeps it above that screen, minimises the chain as one and
// gives the program one taskbar entry: the main window's.
// Close on a modal screen only marks it closed: it closes when control next
// comes back to its loop, so a handler may call Close and then open the next
// screen on top.
class Form : public QWidget {
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Shows the screen on top of every other and runs its modal loop until
    // its modal result is set; returns that result. Refuses a screen that is
    // visible, disabled or already modal.
    int ShowModal();

    // Shows the screen, and makes its window image while the window manager
    // maps the window: for a screen that the program waits on to show.
    void showPrepared();

    // Modal screen: sets the modal result to mrCancel. Main window: asks the
    // application to terminate. Any other window: hides it.
    void Close();

    int modalResult() const { return m_modalResult; }
    void setModalResult(int result);

    // Moves the keyboard focus to a control of this screen. Refuses a
    // control that is disabled or hidden.
    void setActiveControl(QWidget* control);
    QWidget* activeControl() const { return focusWidget(); }

    bool isInModalLoop() const { return m_inModalLoop; }

    // Whether mouse and keyboard input reach this window now: it is visible,
    // no modal screen or error box stands above it and no wait holds input
    // back.
    bool takesInput() const;

    // The ratio by which the layout was scaled for this display (1 at the
    // design density).
    double layoutRatio() const { return m_layoutRatio; }

    // Runs once each time the screen is opened with ShowModal, after the
    // window has appeared.
    virtual void FormActivate() {}
    // Runs when the modal loop ends.
    virtual void FormClose() {}

protected:
    // Scales the layout made by the form to this display; called by each
    // screen once its form is set up.
    void finishLayout();

    // Connects a button to its click handler. The button's modalResult
    // property reaches the window before the handler runs.
    void onClick(QAbstractButton* button, std::function<void()> handler);
    // Connects a check box to its handler: it runs on every change of the
    // box's state, by the user or by code. While a screen reader runs, the
    // box is a tab stop as well, ticked with Space.
    void onChange(QCheckBox* box, std::function<void()> handler);
    // Connects a radio button to its handler: it runs only when the button
    // becomes checked, by the user or by code.
    void onChecked(QRadioButton* radio, std::function<void()> handler);

    template <class Screen>
    void onClick(QAbstractButton* button, void (Screen::*handler)())
    {
        onClick(button, [this, handler] { (static_cast<Screen*>(this)->*handler)(); });
    }
    template <class Screen>
    void onChecked(QRadioButton* radio, void (Screen::*handler)())
    {
        onChecked(radio, [this, handler] { (static_cast<Screen*>(this)->*handler)(); });
    }

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void becomeOwnedBy(QWidget* owner);
    bool chooseNext(int key);
    void describeChoice(const QCheckBox* changed = nullptr);
    void followScreenReader(bool running);
    // Places the window for its first showing; false when the window
    // manager did not say what frame it will add.
    bool centreOnDisplay();
    void prepareShowing();
    void returnToPlace();
    void restoreFocus();
    void waitUntilActive();

    QEventLoop* m_activationWait = nullptr;
    BackingStoreRelease* m_backingStore = nullptr;
    QPointer<QWidget> m_focusAtClose;
    // The radio buttons connected to handlers, in tab order: the screen's
    // one group of choices.
    std::vector<QRadioButton*> m_choices;
    // The check boxes connected to handlers, with the focus policy their
    // form gives them.
    std::vector<std::pair<QCheckBox*, Qt::FocusPolicy>> m_boxes;
    // Where the client area was when the screen last hid.
    QPoint m_place;
    bool m_openedBefore = false;
    int m_modalResult = mrNone;
    bool m_inModalLoop = false;
    bool m_shownBefore = false;
    double m_layoutRatio = 1.0;
};

// Sets a radio button's or check box's state from code, as the screens'
// handlers do: a radio button can be set unchecked although it is the one
// checked in its group, and its tab stop follows its state.
void SetChecked(QAbstractButton* button, bool checked);

// Enables or disables a control from code. Disabling the control that has
// the focus leaves its screen with no focus at all: Enter then does nothing.
void SetEnabled(QWidget* control, bool enabled);

} // namespace platform
