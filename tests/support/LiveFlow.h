#pragma once

#include "outcomes/Bidon_Tox.h"
#include "outcomes/Egout.h"
#include "platform/Form.h"
#include "screens/Bidon_Met.h"
#include "screens/Bidon_Ox.h"
#include "screens/Bidon_ac_b.h"
#include "screens/Esp_met.h"
#include "screens/Esp_oxy.h"
#include "screens/Esp_tox.h"
#include "screens/Tox_o_n.h"
#include "search/CodeBidon.h"
#include "tests/support/FlowModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QtTest>

#include <utility>

// The working screens as the flow tests see them, named as the model names
// them ("Form6", "Form6.RadioButton1"), and the user's actions carried out
// on them: a click reaches the control under the pointer, a key the control
// with the focus.
class LiveFlow {
public:
    static platform::Form* screenNamed(const QString& name)
    {
        const std::pair<const char*, platform::Form*> screens[] = {
            {"Form1", Form1}, {"Form11", Form11}, {"Form6", Form6}, {"Form7", Form7}, {"Form3", Form3},
            {"Form8", Form8}, {"Form4", Form4},   {"Form2", Form2}, {"Form5", Form5},
        };
        for (const auto& [screenName, screen] : screens) {
            if (name == QLatin1String(screenName))
                return screen;
        }
        return nullptr;
    }

    static QAbstractButton* buttonNamed(const QString& control)
    {
        platform::Form* screen = screenNamed(control.section(QLatin1Char('.'), 0, 0));
        return screen != nullptr ? screen->findChild<QAbstractButton*>(control.section(QLatin1Char('.'), 1))
                                 : nullptr;
    }

    QString code() const { return CodeBidon; }

    // The screen that takes input now: the topmost modal screen, or the main
    // window when no search is open.
    QString topScreen() const
    {
        QWidget* modal = QApplication::activeModalWidget();
        return (modal != nullptr ? modal : static_cast<QWidget*>(Form1))->objectName();
    }

    QString shownPicture() const { return Form2->shownPicture(); }

    QString focus(const QString& screen) const
    {
        const platform::Form* form = screenNamed(screen);
        const QWidget* focused = form != nullptr ? form->focusWidget() : nullptr;
        return focused != nullptr ? focused->objectName() : QString();
    }

    bool knows(const QString& control) const { return buttonNamed(control) != nullptr; }
    bool isChecked(const QString& control) const { return buttonNamed(control)->isChecked(); }
    bool isEnabled(const QString& control) const { return buttonNamed(control)->isEnabled(); }

    void apply(const FlowAction& action)
    {
        platform::Form* screen = screenNamed(action.screen);
        switch (action.kind) {
        case FlowAction::Kind::Click: {
            QWidget* control = screen->findChild<QWidget*>(action.what);
            QTest::mouseClick(control, Qt::LeftButton, {}, clickPoint(control));
            break;
        }
        case FlowAction::Kind::CloseBox:
            screen->close();
            break;
        case FlowAction::Kind::Key: {
            // "Return", "Down", "Tab", "o", "Alt+V"...: a key as a person types it.
            QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : screen;
            const QKeyCombination key = QKeySequence::fromString(action.what)[0];
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
            break;
        }
        }
    }

private:
    // A check box or radio button answers to clicks on its mark and caption
    // only, and its caption may end before the middle of the control.
    static QPoint clickPoint(QWidget* control)
    {
        QStyleOptionButton option;
        option.initFrom(control);
        if (qobject_cast<QCheckBox*>(control) != nullptr)
            return control->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, control).center();
        if (qobject_cast<QRadioButton*>(control) != nullptr)
            return control->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, control).center();
        return control->rect().center();
    }
};
