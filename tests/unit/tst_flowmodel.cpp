// The decision flow checked against a reference model: seeded random
// sequences of clicks, keys and close boxes on the real screens, compared
// with the model after every action. A difference is reported with the seed
// and the shortest sequence of actions found that still shows it.

#include "app/WorkingScreens.h"
#include "platform/WorkerThread.h"
#include "platform/Application.h"
#include "search/CodeBidon.h"
#include "tests/support/FlowModel.h"
#include "tests/support/FlowSteps.h"
#include "tests/support/LiveFlow.h"
#include "tests/support/TestMain.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Actions in each seeded sequence; the search is then ended with the close
// boxes of the screens still open.
constexpr int kActionsPerSequence = 500;
// The screens settle within milliseconds; a screen still not ready after
// this long has hung.
constexpr int kSettleTimeoutMs = 3000;
// Shortening a long failing sequence replays it many times; past this,
// the shortest sequence found so far is reported.
constexpr qint64 kShorteningBudgetMs = 120000;

QString actionsText(const QList<FlowAction>& actions)
{
    QStringList texts;
    for (const FlowAction& action : actions)
        texts << action.text();
    return texts.join(QLatin1Char(' '));
}

struct Difference {
    QString what;
    QString expected;
    QString actual;

    QString text() const { return QStringLiteral("%1 is \"%2\", the model says \"%3\"").arg(what, actual, expected); }
};

// Everything of the screens that the model has a say on.
QList<Difference> differences(const FlowModel& model)
{
    QList<Difference> found;
    const auto compare = [&found](const QString& what, const QString& expected, const QString& actual) {
        if (actual != expected)
            found.push_back({what, expected, actual});
    };
    const auto yesNo = [](bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); };

    compare(QStringLiteral("CodeBidon"), model.code(), CodeBidon);
    QStringList expectedOpen;
    QStringList open;
    QStringList takingInput;
    for (const QString& name : FlowModel::screens()) {
        const platform::Form* screen = LiveFlow::screenNamed(name);
        if (model.openScreens().contains(name))
            expectedOpen << name;
        if (screen->isVisible())
            open << name;
        if (screen->takesInput())
            takingInput << name;
    }
    compare(QStringLiteral("open screens"), expectedOpen.join(QLatin1Char(' ')), open.join(QLatin1Char(' ')));
    compare(QStringLiteral("screen taking input"), model.topScreen(), takingInput.join(QLatin1Char(' ')));
    for (const QString& toggle : model.toggles())
        compare(toggle + QStringLiteral(" checked"), yesNo(model.isChecked(toggle)),
            yesNo(LiveFlow::buttonNamed(toggle)->isChecked()));
    for (const QString& valider : FlowModel::validers())
        compare(valider + QStringLiteral(" enabled"), yesNo(model.isEnabled(valider)),
            yesNo(LiveFlow::buttonNamed(valider)->isEnabled()));
    compare(QStringLiteral("picture shown"), model.shownPicture(), Form2->shownPicture());

    const QString top = model.topScreen();
    const QString expectedFocus = model.focus(top).isEmpty() ? QString() : top + QLatin1Char('.') + model.focus(top);
    const QWidget* focused = QApplication::focusWidget();
    compare(QStringLiteral("keyboard focus"), expectedFocus,
        focused != nullptr ? focused->window()->objectName() + QLatin1Char('.') + focused->objectName() : QString());
    return found;
}

struct Divergence {
    // The first thing found to differ ("CodeBidon", "Form8.CheckBox3 checked"…)
    QString what;
    QString detail;
};

struct RunOutcome {
    // The actions carried out; after a divergence, the last is the one after
    // which it was seen.
    QList<FlowAction> actions;
    std::optional<Divergence> divergence;
};

// Runs one sequence of actions on fresh screens against a fresh model.
//
// Each step runs from a timer inside whatever modal loop is current, so an
// action may open a screen and the next step then acts on that one. A step
// waits until the screens have settled: the top screen is active and its
// loop is waiting for the user.
class FlowRun {
public:
    using NextAction = std::function<std::optional<FlowAction>(const FlowModel&)>;
    using Alteration = std::function<void()>;

    // Runs until the source has no more actions and the search has been
    // closed back to the main screen, or until the screens and the model
    // differ. An alteration, if any, is made to the screens once created.
    static RunOutcome run(NextAction next, const Alteration& alteration = {})
    {
        platform::Application& application = *platform::Application::current();
        application.DestroyForms();
        CodeBidon.clear();
        CreateWorkingScreens(application);
        if (alteration)
            alteration();
        Form1->show();

        FlowRun flow(std::move(next));
        if (!QTest::qWaitForWindowActive(Form1)) {
            flow.m_outcome.divergence
                = Divergence{QStringLiteral("main screen"), QStringLiteral("the main screen never became active")};
            return flow.m_outcome;
        }
        flow.m_baseLoopLevel = QThread::currentThread()->loopLevel();
        flow.m_sinceAction.start();
        flow.schedule();
        while (!flow.m_finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return flow.m_outcome;
    }

private:
    explicit FlowRun(NextAction next) : m_next(std::move(next)) {}

    void schedule(int delayMs = 1)
    {
        QTimer::singleShot(delayMs, &m_timerContext, [this] { step(); });
    }

    void step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && qobject_cast<platform::Form*>(modal) == nullptr) {
            const auto* box = qobject_cast<QMessageBox*>(modal);
            diverge({QStringLiteral("error box"),
                QStringLiteral("an error box says \"%1\"").arg(box != nullptr ? box->text() : modal->objectName())});
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            schedule();
            return;
        }
        if (m_unwinding) {
            unwind();
            return;
        }
        if (!settled()) {
            if (m_sinceAction.elapsed() > kSettleTimeoutMs) {
                diverge({QStringLiteral("settling"),
                    QStringLiteral("the screens never settled; the active window is %1")
                        .arg(QApplication::activeWindow() != nullptr ? QApplication::activeWindow()->objectName()
                                                                     : QStringLiteral("none"))});
            }
            schedule(2);
            return;
        }
        const QList<Difference> found = differences(m_model);
        if (!found.isEmpty()) {
            QStringList texts;
            for (const Difference& difference : found)
                texts << difference.text();
            diverge({found.front().what, texts.join(QStringLiteral("; "))});
            schedule();
            return;
        }

        std::optional<FlowAction> action = m_next(m_model);
        if (!action && m_model.topScreen() != QLatin1String("Form1"))
            action = FlowAction{m_model.topScreen(), FlowAction::Kind::CloseBox, {}};
        if (!action) {
            m_finished = true;
            return;
        }
        m_outcome.actions << *action;
        m_model.apply(*action);
        m_sinceAction.restart();
        // The next step is armed first: this action may open a modal screen
        // and only return once the search has been closed.
        schedule();
        LiveFlow().apply(*action);
    }

    bool settled() const
    {
        // A screen waiting to be activated runs a loop of its own, and one
        // loading its picture holds input back.
        if (QThread::currentThread()->loopLevel() != m_baseLoopLevel || platform::InputHeld())
            return false;
        QWidget* modal = QApplication::activeModalWidget();
        if (const auto* screen = qobject_cast<platform::Form*>(modal);
            screen != nullptr && screen->modalResult() != platform::mrNone)
            return false;
        return (modal != nullptr ? modal : Form1)->isActiveWindow();
    }

    void diverge(const Divergence& divergence)
    {
        if (!m_outcome.divergence)
            m_outcome.divergence = divergence;
        m_unwinding = true;
    }

    // Ends every modal loop from the top down, whatever state the screens
    // are in, so that control comes back to the test.
    void unwind()
    {
        auto* top = qobject_cast<platform::Form*>(QApplication::activeModalWidget());
        if (top == nullptr) {
            m_finished = true;
            return;
        }
        if (QThread::currentThread()->loopLevel() == m_baseLoopLevel && top->modalResult() == platform::mrNone)
            top->setModalResult(platform::mrCancel);
        schedule(2);
    }

    NextAction m_next;
    FlowModel m_model;
    RunOutcome m_outcome;
    QObject m_timerContext;
    QElapsedTimer m_sinceAction;
    int m_baseLoopLevel = 0;
    bool m_unwinding = false;
    bool m_finished = false;
};

// One random action on the top screen. Every control is clicked, enabled or
// not, and every key typed. The three NON answers come most often and the
// ANNULER buttons least, so that searches go deep and every way through
// the decision is taken many times; check boxes and radio buttons come less
// often than the other buttons, so that no screen is dwelt on.
FlowAction randomAction(const FlowModel& model, QRandomGenerator& random)
{
    static const QStringList furtherDown
        = {QStringLiteral("Form1.BitBtn2"), QStringLiteral("Form11.BitBtn3"), QStringLiteral("Form3.BitBtn3")};
    static const QStringList cancels
        = {QStringLiteral("Form6.BitBtn2"), QStringLiteral("Form11.BitBtn1"), QStringLiteral("Form7.BitBtn2"),
            QStringLiteral("Form3.BitBtn1"), QStringLiteral("Form8.BitBtn2"), QStringLiteral("Form4.BitBtn2")};
    const auto weightOf = [&model](const QString& control) {
        if (furtherDown.contains(control))
            return 8;
        if (cancels.contains(control))
            return 1;
        return model.toggles().contains(control) ? 2 : 4;
    };
    const QString screen = model.topScreen();
    QList<FlowAction> choices;
    const auto add = [&choices](const FlowAction& action, int weight) {
        for (int copy = 0; copy < weight; ++copy)
            choices.push_back(action);
    };
    for (const QString& control : model.clickableControls(screen))
        add({screen, FlowAction::Kind::Click, control}, weightOf(screen + QLatin1Char('.') + control));
    // X is the letter of no button.
    for (const char* key : {"Return", "Space", "Escape", "A", "N", "O", "V", "X"})
        add({screen, FlowAction::Kind::Key, QString::fromLatin1(key)}, 1);
    if (screen != QLatin1String("Form1"))
        add({screen, FlowAction::Kind::CloseBox, {}}, 1);

    FlowAction action = choices[random.bounded(int(choices.size()))];
    if (action.kind == FlowAction::Kind::Key && action.what.size() == 1) {
        if (random.bounded(2) == 0)
            action.what = action.what.toLower();
        if (random.bounded(2) == 0)
            action.what.prepend(QStringLiteral("Alt+"));
    }
    return action;
}

FlowRun::NextAction randomActions(quint32 seed, int count)
{
    return
        [random = QRandomGenerator(seed), left = count](const FlowModel& model) mutable -> std::optional<FlowAction> {
            if (left == 0)
                return std::nullopt;
            --left;
            return randomAction(model, random);
        };
}

// Replays a sequence, passing over the actions meant for a screen that is
// not on top: a shortened sequence may no longer reach it.
FlowRun::NextAction replay(QList<FlowAction> actions)
{
    return [actions = std::move(actions), next = qsizetype(0)](
               const FlowModel& model) mutable -> std::optional<FlowAction> {
        while (next < actions.size()) {
            const FlowAction& action = actions[next++];
            if (action.screen == model.topScreen())
                return action;
        }
        return std::nullopt;
    };
}

// Delta debugging: leaves out ever smaller runs of actions, keeping each
// shorter sequence that still makes the same thing differ.
QList<FlowAction> shorten(QList<FlowAction> failing, const QString& what, const FlowRun::Alteration& alteration = {})
{
    QElapsedTimer spent;
    spent.start();
    qsizetype parts = 2;
    while (failing.size() >= 2 && spent.elapsed() < kShorteningBudgetMs) {
        const qsizetype chunk = (failing.size() + parts - 1) / parts;
        bool shortened = false;
        for (qsizetype start = 0; start < failing.size() && !shortened; start += chunk) {
            const RunOutcome outcome = FlowRun::run(
                replay(failing.mid(0, start) + failing.mid(start + chunk)), alteration);
            if (outcome.divergence && outcome.divergence->what == what && outcome.actions.size() < failing.size()) {
                failing = outcome.actions;
                parts = std::max<qsizetype>(parts - 1, 2);
                shortened = true;
            }
        }
        if (!shortened) {
            if (chunk == 1)
                break;
            parts = std::min(failing.size(), parts * 2);
        }
    }
    return failing;
}

// A seed of one's own to try, from SORTIVA_FLOW_SEED.
QString seedText()
{
    return qEnvironmentVariable("SORTIVA_FLOW_SEED");
}

std::optional<quint32> seedFromEnvironment()
{
    bool ok = false;
    const quint32 seed = seedText().toUInt(&ok);
    return ok ? std::optional(seed) : std::nullopt;
}

} // namespace

class FlowModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The canister screen opens its pictures from the current directory.
        QVERIFY2(QDir::setCurrent(QStringLiteral(SORTIVA_PICTURE_DIR)), SORTIVA_PICTURE_DIR);
        QVERIFY2(seedText().isEmpty() || seedFromEnvironment().has_value(),
            qPrintable(QStringLiteral("SORTIVA_FLOW_SEED must be a whole number from 0 to 4294967295, not \"%1\"")
                           .arg(seedText())));
    }

    void cleanup() { platform::Application::current()->DestroyForms(); }

    // The model alone, on the rules' own examples, in the step language of
    // tests/support/FlowSteps.h.
    void modelFollowsTheFlowRules_data()
    {
        QTest::addColumn<QStringList>("steps");
        const auto row = [](const char* name, const char* steps) {
            QTest::newRow(name) << QString::fromLatin1(steps).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        row("first openings focus the first enabled tab stop, later ones the last focused control",
            "focus:Form1.BitBtn1 Form1.BitBtn1 focus:Form6.BitBtn2 Form6.BitBtn2 focus:Form1.BitBtn1 "
            "Form1.BitBtn2 focus:Form11.BitBtn2 Form11.key:n focus:Form3.BitBtn2 Form3.key:o focus:Form8.BitBtn2 "
            "Form8.close top:Form1 focus:Form1.BitBtn2 Form1.BitBtn2 focus:Form11.BitBtn2 Form11.BitBtn3 "
            "focus:Form3.BitBtn2 Form3.BitBtn3 focus:Form4.BitBtn2");
        row("VALIDER disabled on opening takes the focus with it, until the next opening",
            "Form1.BitBtn1 Form6.RadioButton3 focus:Form6.BitBtn3 Form6.close top:Form1 =Hg "
            "Form1.BitBtn1 = focus:Form6. Form6.key:Return Form6.key:Space top:Form6 Form6.key:a top:Form1 "
            "Form1.BitBtn1 focus:Form6.BitBtn2");
        row("the metal question's OUI keeps a stale code from the canister",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 =Me Form8.CheckBox1 Form8.BitBtn2 =Me "
            "Form1.BitBtn1 Form6.RadioButton1 Form6.BitBtn2 =Ag "
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 =Me enabled:Form8.BitBtn1 Form8.BitBtn1 picture:Bidon_Me.BMP "
            "Form2.BitBtn1 top:Form1 =");
        row("the complexed ion is cleared last and wins",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 Form8.CheckBox10 Form8.CheckBox3 =Me Form8.BitBtn1 "
            "picture:Bidon_ED.BMP unchecked:Form8.CheckBox10 unchecked:Form8.CheckBox3 Form2.close top:Form1 = "
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 Form8.CheckBox10 Form8.CheckBox10 =ED Form8.BitBtn1 "
            "picture:Bidon_ED.BMP");
        row("the pH screen's second test, after the sewer screen, opens nothing",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn3 Form4.RadioButton2 Form4.RadioButton1 Form4.BitBtn1 top:Form5 "
            "unchecked:Form4.RadioButton2 Form5.BitBtn1 top:Form1 = "
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn3 Form4.RadioButton1 Form4.RadioButton2 Form4.BitBtn1 "
            "top:Form2 =ab picture:Bidon_ab.BMP");
        row("Space checks the focused radio button, Enter on it does nothing",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn3 Form4.RadioButton2 focus:Form4.RadioButton2 Form4.key:Return "
            "top:Form4 Form4.close Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn3 focus:Form4.RadioButton2 "
            "unchecked:Form4.RadioButton2 disabled:Form4.BitBtn1 Form4.key:Space checked:Form4.RadioButton2 "
            "enabled:Form4.BitBtn1 Form4.key:Alt+v top:Form2 picture:Bidon_ab.BMP");
        row("a disabled VALIDER ignores its clicks and its letter; Esc does nothing",
            "Form1.BitBtn1 Form6.BitBtn3 Form6.key:v Form6.key:Alt+V Form6.key:Escape top:Form6 disabled:Form6.BitBtn3 "
            "focus:Form6.BitBtn2");
        row("the oxidant selection keeps its boxes and its VALIDER between visits",
            "Form1.BitBtn2 Form11.BitBtn2 Form7.CheckBox2 Form7.key:a top:Form1 =Ox checked:Form7.CheckBox2 "
            "Form1.BitBtn2 Form11.BitBtn2 enabled:Form7.BitBtn1 focus:Form7.BitBtn1 Form7.key:Return "
            "picture:Bidon_Ox.BMP unchecked:Form7.CheckBox2 Form2.key:A top:Form1 =");
        row("clicking the chosen species again only moves the focus to it",
            "Form1.BitBtn1 Form6.RadioButton5 Form6.RadioButton5 =Fl focus:Form6.RadioButton5 Form6.key:Return "
            "Form6.key:Space top:Form6 checked:Form6.RadioButton5 Form6.key:V picture:Bidon_Fl.BMP");
    }

    void modelFollowsTheFlowRules()
    {
        QFETCH(QStringList, steps);
        FlowModel model;
        for (const QString& step : steps) {
            const QString problem = RunFlowStep(model, step);
            QVERIFY2(problem.isEmpty(), qPrintable(step + QStringLiteral(": ") + problem));
        }
    }

    // Seeded random sequences on the real screens, compared with the model
    // after every action. SORTIVA_FLOW_SEED adds a seed of one's own.
    void screensFollowTheModel_data()
    {
        QTest::addColumn<quint32>("seed");
        for (const quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u})
            QTest::addRow("seed %u", seed) << seed;
        if (const std::optional<quint32> seed = seedFromEnvironment())
            QTest::addRow("seed %u from SORTIVA_FLOW_SEED", *seed) << *seed;
    }

    void screensFollowTheModel()
    {
        QFETCH(quint32, seed);
        const RunOutcome outcome = FlowRun::run(randomActions(seed, kActionsPerSequence));
        if (!outcome.divergence)
            return;
        const QList<FlowAction> shortest = shorten(outcome.actions, outcome.divergence->what);
        const RunOutcome shortOutcome = FlowRun::run(replay(shortest));
        const QString detail = shortOutcome.divergence ? shortOutcome.divergence->detail : outcome.divergence->detail;
        QFAIL(qPrintable(QStringLiteral("seed %1: the screens left the model after action %2.\n"
                                        "   Shortest sequence found (%3 actions): %4\n"
                                        "   After it: %5")
                             .arg(seed)
                             .arg(outcome.actions.size())
                             .arg(shortest.size())
                             .arg(actionsText(shortest), detail)));
    }

    // A screen closed beneath another, on the way back down the chain, gets
    // the focus back at its next opening where the user left it.
    void focusComesBackAfterUnwinding_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::newRow("NON on the oxidant question, then the metal question closed")
            << QStringLiteral("Form1.BitBtn2 Form11.BitBtn3 Form3.close Form1.BitBtn2");
        QTest::newRow("VALIDER on the species screen, disabled again at the next opening")
            << QStringLiteral("Form1.BitBtn1 Form6.RadioButton4 Form6.BitBtn3 Form2.BitBtn1 Form1.BitBtn1");
    }

    void focusComesBackAfterUnwinding()
    {
        QFETCH(QString, sequence);
        QList<FlowAction> actions;
        for (const QString& text : sequence.split(QLatin1Char(' ')))
            actions << FlowAction::fromText(text);
        const RunOutcome outcome = FlowRun::run(replay(actions));
        QVERIFY2(!outcome.divergence, qPrintable(outcome.divergence ? outcome.divergence->detail : QString()));
    }

    // The driver itself: a fault put into the screens is found and cut down
    // to the fewest actions that show it.
    void aFaultInTheScreensIsFoundAndShortened()
    {
        // The metal-cation question's OUI without its "Me": the selection
        // opens with whatever code an earlier search left.
        const auto staleCodeFault = [] {
            auto* oui = Form3->findChild<QAbstractButton*>(QStringLiteral("BitBtn2"));
            QObject::disconnect(oui, &QAbstractButton::clicked, Form3, nullptr);
            QObject::connect(oui, &QAbstractButton::clicked, Form3, [] {
                Form3->Close();
                Form8->ShowModal();
            });
        };
        const RunOutcome outcome = FlowRun::run(randomActions(1, kActionsPerSequence), staleCodeFault);
        QVERIFY(outcome.divergence.has_value());
        QCOMPARE(outcome.divergence->what, QStringLiteral("CodeBidon"));

        // NON, NON, OUI: the shortest way there, whether by click or by key.
        const QList<FlowAction> shortest = shorten(outcome.actions, outcome.divergence->what, staleCodeFault);
        QCOMPARE(shortest.size(), 3);
        QCOMPARE(shortest[0].screen, QStringLiteral("Form1"));
        QCOMPARE(shortest[1].screen, QStringLiteral("Form11"));
        QCOMPARE(shortest[2].screen, QStringLiteral("Form3"));
    }
};

SORTIVA_TEST_MAIN(FlowModelTest)
#include "tst_flowmodel.moc"
