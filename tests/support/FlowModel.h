#pragma once

#include "search/Canisters.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>

// One thing the user does to the screen that takes input.
struct FlowAction {
    enum class Kind { Click, Key, CloseBox };

    QString screen;
    Kind kind = Kind::Click;
    // The control clicked ("CheckBox3"), or the key typed: "Return", "Space",
    // "Escape", or a letter alone or with Alt ("v", "V", "Alt+v").
    QString what;

    // "Form8.CheckBox3", "Form8.key:Space", "Form8.close"
    QString text() const
    {
        switch (kind) {
        case Kind::Key:
            return screen + QStringLiteral(".key:") + what;
        case Kind::CloseBox:
            return screen + QStringLiteral(".close");
        case Kind::Click:
            break;
        }
        return screen + QLatin1Char('.') + what;
    }

    // The inverse of text().
    static FlowAction fromText(const QString& text)
    {
        const QString screen = text.section(QLatin1Char('.'), 0, 0);
        const QString rest = text.section(QLatin1Char('.'), 1);
        if (rest == QLatin1String("close"))
            return {screen, Kind::CloseBox, {}};
        if (rest.startsWith(QLatin1String("key:")))
            return {screen, Kind::Key, rest.mid(4)};
        return {screen, Kind::Click, rest};
    }
};

// What the decision flow must do, worked out from its rules alone and not
// from the screens' code: the chain of open screens, CodeBidon, every check
// box, radio button and VALIDER, each screen's keyboard focus, and the
// canister picture on show. Screens are named "Form6", controls
// "Form6.RadioButton1", as the screens' own objects are.
//
// The three quit buttons and the main screen's close box end the program;
// they are not part of the model.
class FlowModel {
public:
    FlowModel()
    {
        describeScreens();
        describeHandlers();
        m_chain.push_back({QStringLiteral("Form1"), false, {}});
        takeFocusOnActivation(QStringLiteral("Form1"));
    }

    static QStringList screens()
    {
        return {QStringLiteral("Form1"), QStringLiteral("Form11"), QStringLiteral("Form6"), QStringLiteral("Form7"),
            QStringLiteral("Form3"), QStringLiteral("Form8"), QStringLiteral("Form4"), QStringLiteral("Form2"),
            QStringLiteral("Form5")};
    }

    QString code() const { return m_code; }

    // The open screens, main screen first; the last one takes input.
    QStringList openScreens() const
    {
        QStringList open;
        for (const Frame& frame : m_chain)
            open << frame.screen;
        return open;
    }
    QString topScreen() const { return m_chain.back().screen; }

    // Whether the screen has a control of that name that the model follows.
    bool knows(const QString& control) const
    {
        return m_layouts.contains(screenOf(control))
            && clickableControls(screenOf(control)).contains(nameOf(control));
    }
    bool isChecked(const QString& control) const { return m_checked.contains(control); }
    bool isEnabled(const QString& control) const { return !m_disabled.contains(control); }

    // The control of the screen that has (or, hidden, will get back) the
    // keyboard focus; empty when none has it.
    QString focus(const QString& screen) const { return m_focus.value(screen); }
    // The picture file the canister screen shows; empty when it is closed or
    // its code names no canister.
    QString shownPicture() const { return openScreens().contains(QLatin1String("Form2")) ? m_picture : QString(); }

    // Every check box and radio button.
    QStringList toggles() const
    {
        QStringList all;
        for (const QString& screen : screens()) {
            const Layout layout = m_layouts.value(screen);
            for (const QString& name : layout.checkBoxes + layout.radioButtons)
                all << screen + QLatin1Char('.') + name;
        }
        return all;
    }
    // The four VALIDER buttons.
    static QStringList validers()
    {
        return {QStringLiteral("Form6.BitBtn3"), QStringLiteral("Form7.BitBtn1"), QStringLiteral("Form8.BitBtn1"),
            QStringLiteral("Form4.BitBtn1")};
    }

    // The controls of a screen that the user may click, enabled or not.
    QStringList clickableControls(const QString& screen) const
    {
        const Layout layout = m_layouts.value(screen);
        QStringList names;
        for (const auto& [button, letter] : layout.buttons)
            names << button;
        return names + layout.checkBoxes + layout.radioButtons;
    }

    // Carries out an action on the screen that takes input.
    void apply(const FlowAction& action)
    {
        Q_ASSERT(action.screen == topScreen());
        switch (action.kind) {
        case FlowAction::Kind::Click:
            click(action.screen + QLatin1Char('.') + action.what);
            break;
        case FlowAction::Kind::Key:
            type(action.screen, action.what);
            break;
        case FlowAction::Kind::CloseBox:
            close(action.screen);
            break;
        }
        unwindClosedScreens();
    }

private:
    struct Layout {
        // Every button but the quit button, with its accelerator letter.
        QList<std::pair<QString, QChar>> buttons;
        QStringList checkBoxes;
        QStringList radioButtons;
        // The buttons and radio buttons in tab order. A button is always a
        // tab stop, a radio button only while it is checked, a check box
        // never.
        QStringList tabOrder;
    };

    // A screen of the chain. Every modal screen below the top has marked
    // itself closed before opening the one above; the click handler that
    // opened the one above goes on with afterClosing when that one closes.
    struct Frame {
        QString screen;
        bool markedClosed = false;
        std::function<void()> afterClosing;
    };

    static QStringList numbered(const char* kind, int count)
    {
        QStringList names;
        for (int number = 1; number <= count; ++number)
            names << QString::fromLatin1(kind) + QString::number(number);
        return names;
    }

    void describeScreens()
    {
        const auto buttons = [](std::initializer_list<std::pair<const char*, char>> list) {
            QList<std::pair<QString, QChar>> all;
            for (const auto& [name, letter] : list)
                all.push_back({QString::fromLatin1(name), QChar::fromLatin1(letter)});
            return all;
        };
        const QStringList species = numbered("RadioButton", 7);
        const QStringList answers = numbered("RadioButton", 2);
        m_layouts[QStringLiteral("Form1")] = {buttons({{"BitBtn1", 'O'}, {"BitBtn2", 'N'}}), {}, {}, {}};
        m_layouts[QStringLiteral("Form6")] = {buttons({{"BitBtn2", 'A'}, {"BitBtn3", 'V'}}), {}, species,
            QStringList{QStringLiteral("BitBtn2"), QStringLiteral("BitBtn3")} + species};
        m_layouts[QStringLiteral("Form11")]
            = {buttons({{"BitBtn2", 'O'}, {"BitBtn3", 'N'}, {"BitBtn1", 'A'}}), {}, {}, {}};
        m_layouts[QStringLiteral("Form7")]
            = {buttons({{"BitBtn1", 'V'}, {"BitBtn2", 'A'}}), numbered("CheckBox", 6), {}, {}};
        m_layouts[QStringLiteral("Form3")]
            = {buttons({{"BitBtn2", 'O'}, {"BitBtn3", 'N'}, {"BitBtn1", 'A'}}), {}, {}, {}};
        m_layouts[QStringLiteral("Form8")]
            = {buttons({{"BitBtn1", 'V'}, {"BitBtn2", 'A'}}), numbered("CheckBox", 10), {}, {}};
        m_layouts[QStringLiteral("Form4")] = {buttons({{"BitBtn1", 'V'}, {"BitBtn2", 'A'}}), {}, answers,
            answers + QStringList{QStringLiteral("BitBtn1"), QStringLiteral("BitBtn2")}};
        m_layouts[QStringLiteral("Form2")] = {buttons({{"BitBtn1", 'A'}}), {}, {}, {}};
        m_layouts[QStringLiteral("Form5")] = {buttons({{"BitBtn1", 'A'}}), {}, {}, {}};
        // Elsewhere the buttons are listed in tab order and are its only tab stops.
        for (Layout& layout : m_layouts) {
            if (layout.tabOrder.isEmpty()) {
                for (const auto& [name, letter] : layout.buttons)
                    layout.tabOrder << name;
            }
        }
        // The four VALIDER are disabled in the stored layouts.
        for (const QString& valider : validers())
            m_disabled.insert(valider);
    }

    // The screen graph: every handler, its steps in order.
    void describeHandlers()
    {
        const auto on = [this](const char* button, std::function<void()> steps) {
            m_onClick[QString::fromLatin1(button)] = std::move(steps);
        };

        on("Form1.BitBtn1", [this] {
            m_code.clear();
            showModal(QStringLiteral("Form6"));
        });
        on("Form1.BitBtn2", [this] { showModal(QStringLiteral("Form11")); });

        m_onActivate[QStringLiteral("Form6")] = [this] {
            m_code.clear();
            setEnabled(QStringLiteral("Form6.BitBtn3"), false);
            clearRadioButtons(QStringLiteral("Form6"));
        };
        for (std::size_t index = 0; index < search::kToxicSpecies.size(); ++index) {
            const QString code = search::kToxicSpecies[index].code.toString();
            m_onChecked[QStringLiteral("Form6.RadioButton%1").arg(index + 1)] = [this, code] {
                m_code = code;
                setEnabled(QStringLiteral("Form6.BitBtn3"), true);
                setActiveControl(QStringLiteral("Form6.BitBtn3"));
            };
        }
        on("Form6.BitBtn3", [this] {
            clearRadioButtons(QStringLiteral("Form6"));
            close(QStringLiteral("Form6"));
            showModal(QStringLiteral("Form2"));
        });
        on("Form6.BitBtn2", [this] {
            clearRadioButtons(QStringLiteral("Form6"));
            close(QStringLiteral("Form6"));
        });

        on("Form11.BitBtn2", [this] {
            close(QStringLiteral("Form11"));
            m_code = QStringLiteral("Ox");
            showModal(QStringLiteral("Form7"));
        });
        on("Form11.BitBtn3", [this] {
            close(QStringLiteral("Form11"));
            showModal(QStringLiteral("Form3"));
        });
        on("Form11.BitBtn1", [this] { close(QStringLiteral("Form11")); });

        for (const QString& box : m_layouts[QStringLiteral("Form7")].checkBoxes) {
            m_onChange[QStringLiteral("Form7.") + box] = [this] {
                setEnabled(QStringLiteral("Form7.BitBtn1"), true);
                setActiveControl(QStringLiteral("Form7.BitBtn1"));
            };
        }
        on("Form7.BitBtn1", [this] {
            m_code = QStringLiteral("Ox");
            clearCheckBoxes(QStringLiteral("Form7"));
            close(QStringLiteral("Form7"));
            showModal(QStringLiteral("Form2"));
        });
        on("Form7.BitBtn2", [this] { close(QStringLiteral("Form7")); });

        // OUI writes "Me" before the selection opens, as the oxidant
        // question writes "Ox": a code left by an abandoned search never
        // reaches the canister screen from the metal-ion selection.
        on("Form3.BitBtn2", [this] {
            close(QStringLiteral("Form3"));
            m_code = QStringLiteral("Me");
            showModal(QStringLiteral("Form8"));
        });
        on("Form3.BitBtn3", [this] {
            close(QStringLiteral("Form3"));
            showModal(QStringLiteral("Form4"));
        });
        on("Form3.BitBtn1", [this] { close(QStringLiteral("Form3")); });

        for (const QString& box : m_layouts[QStringLiteral("Form8")].checkBoxes) {
            const QString code = box == QLatin1String("CheckBox10") ? QStringLiteral("ED") : QStringLiteral("Me");
            m_onChange[QStringLiteral("Form8.") + box] = [this, code] {
                m_code = code;
                setEnabled(QStringLiteral("Form8.BitBtn1"), true);
                setActiveControl(QStringLiteral("Form8.BitBtn1"));
            };
        }
        on("Form8.BitBtn1", [this] {
            clearCheckBoxes(QStringLiteral("Form8"));
            close(QStringLiteral("Form8"));
            showModal(QStringLiteral("Form2"));
        });
        on("Form8.BitBtn2", [this] {
            clearCheckBoxes(QStringLiteral("Form8"));
            close(QStringLiteral("Form8"));
        });

        m_onActivate[QStringLiteral("Form4")] = [this] {
            m_code.clear();
            setEnabled(QStringLiteral("Form4.BitBtn1"), false);
            clearRadioButtons(QStringLiteral("Form4"));
        };
        m_onChecked[QStringLiteral("Form4.RadioButton1")] = [this] {
            m_code.clear();
            setEnabled(QStringLiteral("Form4.BitBtn1"), true);
        };
        m_onChecked[QStringLiteral("Form4.RadioButton2")]
            = [this] { setEnabled(QStringLiteral("Form4.BitBtn1"), true); };
        // Two tests one after the other: the second is made once the sewer
        // screen opened by the first has closed.
        on("Form4.BitBtn1", [this] {
            if (isChecked(QStringLiteral("Form4.RadioButton1"))) {
                m_checked.remove(QStringLiteral("Form4.RadioButton1"));
                close(QStringLiteral("Form4"));
                showModal(QStringLiteral("Form5"), [this] { validateOutsideRange(); });
                return;
            }
            validateOutsideRange();
        });
        on("Form4.BitBtn2", [this] { close(QStringLiteral("Form4")); });

        m_onActivate[QStringLiteral("Form2")] = [this] { m_picture = pictureFileFor(m_code); };
        m_onClose[QStringLiteral("Form2")] = [this] {
            m_code.clear();
            m_picture.clear();
        };
        on("Form2.BitBtn1", [this] {
            m_code.clear();
            close(QStringLiteral("Form2"));
        });

        on("Form5.BitBtn1", [this] {
            close(QStringLiteral("Form5"));
            m_code.clear();
        });
    }

    void validateOutsideRange()
    {
        if (!isChecked(QStringLiteral("Form4.RadioButton2")))
            return;
        m_checked.remove(QStringLiteral("Form4.RadioButton2"));
        m_code = QStringLiteral("ab");
        close(QStringLiteral("Form4"));
        showModal(QStringLiteral("Form2"));
    }

    static QString pictureFileFor(const QString& code)
    {
        const search::Canister* canister = search::CanisterOf(code);
        return canister != nullptr ? canister->pictureFile.toString() : QString();
    }

    static QString screenOf(const QString& control) { return control.section(QLatin1Char('.'), 0, 0); }
    static QString nameOf(const QString& control) { return control.section(QLatin1Char('.'), 1); }

    // --- The window rules ---

    void showModal(const QString& screen, std::function<void()> afterClosing = {})
    {
        m_chain.back().afterClosing = std::move(afterClosing);
        m_chain.push_back({screen, false, {}});
        takeFocusOnActivation(screen);
        if (const auto handler = m_onActivate.value(screen))
            handler();
    }

    // Only marks the screen: it closes once the handler that called this
    // has returned.
    void close(const QString& screen)
    {
        for (Frame& frame : m_chain) {
            if (frame.screen == screen)
                frame.markedClosed = true;
        }
    }

    // The top screen closes while it is marked; each closing returns into
    // the click handler that opened it, and the screen of that handler,
    // marked too, closes in turn, down to the main screen.
    void unwindClosedScreens()
    {
        while (m_chain.back().markedClosed) {
            const QString closed = m_chain.takeLast().screen;
            if (const auto handler = m_onClose.value(closed))
                handler();
            if (const auto rest = std::exchange(m_chain.back().afterClosing, {}))
                rest();
        }
    }

    // A screen that becomes active gives the focus back to the control that
    // had it; when none had it, to the first enabled tab stop.
    void takeFocusOnActivation(const QString& screen)
    {
        if (!m_focus.value(screen).isEmpty())
            return;
        for (const QString& name : m_layouts[screen].tabOrder) {
            const QString control = screen + QLatin1Char('.') + name;
            const bool tabStop = !m_onChecked.contains(control) || isChecked(control);
            if (tabStop && isEnabled(control)) {
                m_focus[screen] = name;
                return;
            }
        }
    }

    void setActiveControl(const QString& control) { m_focus[screenOf(control)] = nameOf(control); }

    // Disabling the control that has the focus leaves the screen with none.
    void setEnabled(const QString& control, bool enabled)
    {
        if (enabled) {
            m_disabled.remove(control);
            return;
        }
        m_disabled.insert(control);
        if (m_focus.value(screenOf(control)) == nameOf(control))
            m_focus[screenOf(control)].clear();
    }

    // A check box runs its handler on every change of its state, by the user
    // or by code; setting the state it has runs nothing.
    void setCheckBox(const QString& box, bool checked)
    {
        if (isChecked(box) == checked)
            return;
        if (checked)
            m_checked.insert(box);
        else
            m_checked.remove(box);
        m_onChange[box]();
    }

    // In the order of their numbers.
    void clearCheckBoxes(const QString& screen)
    {
        for (const QString& box : m_layouts[screen].checkBoxes)
            setCheckBox(screen + QLatin1Char('.') + box, false);
    }

    // Radio buttons cleared from code run nothing.
    void clearRadioButtons(const QString& screen)
    {
        for (const QString& radio : m_layouts[screen].radioButtons)
            m_checked.remove(screen + QLatin1Char('.') + radio);
    }

    // A radio button that becomes checked turns the others of its screen off
    // silently and runs its handler; choosing the checked one runs nothing.
    void choose(const QString& radio)
    {
        if (isChecked(radio))
            return;
        clearRadioButtons(screenOf(radio));
        m_checked.insert(radio);
        m_onChecked[radio]();
    }

    // --- The user's actions ---

    // A mouse click on an enabled control gives it the focus first.
    void click(const QString& control)
    {
        if (!isEnabled(control))
            return;
        m_focus[screenOf(control)] = nameOf(control);
        operate(control);
    }

    // What a click, or Space on the focused control, does to the control.
    void operate(const QString& control)
    {
        if (m_onClick.contains(control))
            m_onClick[control]();
        else if (m_onChange.contains(control))
            setCheckBox(control, !isChecked(control));
        else
            choose(control);
    }

    // Keys click without moving the focus. Enter clicks the focused button
    // only; Space also operates a focused check box or radio button; Esc
    // does nothing; a button's letter, alone or with Alt, clicks that button
    // if it is enabled.
    void type(const QString& screen, const QString& key)
    {
        const QString focused
            = m_focus.value(screen).isEmpty() ? QString() : screen + QLatin1Char('.') + m_focus.value(screen);
        if (key == QLatin1String("Return")) {
            if (m_onClick.contains(focused))
                m_onClick[focused]();
        } else if (key == QLatin1String("Space")) {
            if (!focused.isEmpty())
                operate(focused);
        } else if (key != QLatin1String("Escape")) {
            const QChar letter = key.back().toUpper();
            for (const auto& [name, accelerator] : m_layouts[screen].buttons) {
                const QString button = screen + QLatin1Char('.') + name;
                if (accelerator == letter && isEnabled(button)) {
                    m_onClick[button]();
                    return;
                }
            }
        }
    }

    QHash<QString, Layout> m_layouts;
    QHash<QString, std::function<void()>> m_onClick;
    QHash<QString, std::function<void()>> m_onChange;
    QHash<QString, std::function<void()>> m_onChecked;
    QHash<QString, std::function<void()>> m_onActivate;
    QHash<QString, std::function<void()>> m_onClose;

    QString m_code;
    QList<Frame> m_chain;
    QSet<QString> m_checked;
    QSet<QString> m_disabled;
    QHash<QString, QString> m_focus;
    QString m_picture;
};
