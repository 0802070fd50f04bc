#pragma once

#include "tests/support/FlowModel.h"

#include <QString>

// The step language of the flow tests: one step a word, either something
// the user does to the screen on top or something that must hold now.
//
//   Form6.RadioButton1     the user clicks that control; the screen must be on top
//   Form6.close            the user closes that screen with its title-bar close box
//   Form6.key:Return       the user types a key on that screen (key:o, key:Alt+V, key:Space…)
//   =Ag                    CodeBidon holds "Ag" ("=" alone: empty)
//   top:Form2              that screen is the one taking input
//   picture:Bidon_Ag.BMP   the canister screen shows that picture ("picture:" alone: none)
//   focus:Form6.BitBtn3    that control has the screen's keyboard focus ("focus:Form6.": none)
//   checked:Form6.RadioButton4, unchecked:…   the state of a check box or radio button
//   enabled:Form8.BitBtn1, disabled:…         the state of a button
//
// A flow is the reference model (FlowModel) or the real screens (LiveFlow):
// both answer code(), topScreen(), shownPicture(), focus(screen),
// knows(control), isChecked(control), isEnabled(control), and carry out
// apply(FlowAction).
//
// Runs one step; returns what went wrong, or nothing.
template <class Flow>
QString RunFlowStep(Flow& flow, const QString& step)
{
    const auto holds = [](bool ok, const QString& otherwise) { return ok ? QString() : otherwise; };
    if (step.startsWith(QLatin1Char('=')))
        return holds(flow.code() == step.mid(1), QStringLiteral("code is \"%1\"").arg(flow.code()));

    const QString check = step.section(QLatin1Char(':'), 0, 0);
    const QString expected = step.section(QLatin1Char(':'), 1);
    if (check == QLatin1String("top"))
        return holds(flow.topScreen() == expected, QStringLiteral("%1 is on top").arg(flow.topScreen()));
    if (check == QLatin1String("picture"))
        return holds(flow.shownPicture() == expected, QStringLiteral("shows \"%1\"").arg(flow.shownPicture()));
    if (check == QLatin1String("focus")) {
        const QString focus = flow.focus(expected.section(QLatin1Char('.'), 0, 0));
        return holds(focus == expected.section(QLatin1Char('.'), 1), QStringLiteral("focus on \"%1\"").arg(focus));
    }
    const bool checkedState = check == QLatin1String("checked") || check == QLatin1String("unchecked");
    const bool enabledState = check == QLatin1String("enabled") || check == QLatin1String("disabled");
    if (checkedState || enabledState) {
        if (!flow.knows(expected))
            return QStringLiteral("no such control");
        const bool state = checkedState ? flow.isChecked(expected) == (check == QLatin1String("checked"))
                                        : flow.isEnabled(expected) == (check == QLatin1String("enabled"));
        return holds(state, QStringLiteral("does not hold"));
    }

    const FlowAction action = FlowAction::fromText(step);
    if (action.screen != flow.topScreen())
        return QStringLiteral("%1 is on top").arg(flow.topScreen());
    if (action.kind == FlowAction::Kind::Click && !flow.knows(step))
        return QStringLiteral("no such control");
    flow.apply(action);
    return {};
}
