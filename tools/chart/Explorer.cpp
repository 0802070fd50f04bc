#include "tools/chart/Explorer.h"

#include "app/WorkingScreens.h"
#include "outcomes/Bidon_Tox.h"
#include "outcomes/Egout.h"
#include "platform/Application.h"
#include "platform/WorkerThread.h"
#include "search/CodeBidon.h"
#include "widgets/TAHMFadingLabel.h"
#include "widgets/TAHMLed.h"
#include "widgets/TBitBtn.h"
#include "widgets/TMagicLabel.h"
#include "widgets/TRxLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <utility>

namespace {

// The screen that takes input: the topmost modal window, or the main window.
QWidget* topWindow()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr ? modal : platform::MainForm();
}

// A caption as the user reads it: no accelerator mark, no padding spaces.
QString Worded(QString text)
{
    return text.remove(QLatin1Char('&')).simplified();
}

// The children of a screen of one kind, in reading order: row by row, then
// left to right.
template <class Widget>
QList<Widget*> InReadingOrder(QWidget* screen)
{
    QList<Widget*> found = screen->findChildren<Widget*>();
    const auto place = [screen](QWidget* widget) { return widget->mapTo(screen, QPoint(0, 0)); };
    std::stable_sort(found.begin(), found.end(), [&place](QWidget* a, QWidget* b) {
        const QPoint pa = place(a);
        const QPoint pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return found;
}

ChartScreen Describe(QWidget* screen)
{
    ChartScreen described;
    described.name = screen->objectName();
    described.isMain = screen == platform::MainForm();
    for (QWidget* caption : InReadingOrder<QWidget>(screen)) {
        if (const auto* raised = qobject_cast<TMagicLabel*>(caption)) {
            described.captions << Worded(raised->text());
            described.asks = true;
        }
        else if (const auto* fading = qobject_cast<TAHMFadingLabel*>(caption))
            described.captions << Worded(fading->text());
    }
    // The listed species are the captions that a lamp marks on their row.
    const QList<TAHMLed*> lamps = screen->findChildren<TAHMLed*>();
    for (TRxLabel* label : InReadingOrder<TRxLabel>(screen)) {
        const QRect row = QRect(label->mapTo(screen, QPoint(0, 0)), label->size());
        const bool marked = std::any_of(lamps.begin(), lamps.end(), [&](TAHMLed* lamp) {
            const int middle = lamp->mapTo(screen, lamp->rect().center()).y();
            return middle >= row.top() && middle <= row.bottom();
        });
        if (marked)
            described.items << Worded(label->text());
    }
    return described;
}

QString ActionOn(QWidget* screen, const QString& what)
{
    return screen->objectName() + QLatin1Char('.') + what;
}

// The answers a screen offers: each choice followed by VALIDER, each other
// button, and the close box.
QList<ChartAnswer> AnswersOf(QWidget* screen)
{
    const auto isChoice = [](QAbstractButton* button) {
        return qobject_cast<QCheckBox*>(button) != nullptr || qobject_cast<QRadioButton*>(button) != nullptr;
    };
    QList<QAbstractButton*> choices;
    QList<TBitBtn*> buttons;
    TBitBtn* validate = nullptr;
    for (QAbstractButton* button : InReadingOrder<QAbstractButton>(screen)) {
        if (!button->isVisibleTo(screen))
            continue;
        if (isChoice(button)) {
            choices << button;
        } else if (auto* bitBtn = qobject_cast<TBitBtn*>(button)) {
            // The quit buttons end the program.
            if (button->text().contains(QLatin1String("quitter"), Qt::CaseInsensitive))
                continue;
            if (bitBtn->modalResult() == platform::mrOk)
                validate = bitBtn;
            buttons << bitBtn;
        }
    }
    // Where choices are made, the button that closes the screen with its
    // result validates them; without one they lead nowhere.
    if (choices.isEmpty() || validate == nullptr) {
        choices.clear();
        validate = nullptr;
    }

    QList<ChartAnswer> answers;
    const QString name = screen->objectName();
    for (QAbstractButton* choice : choices) {
        answers << ChartAnswer{name, {ActionOn(screen, choice->objectName()), ActionOn(screen, validate->objectName())},
                               Worded(choice->text()), Worded(validate->text()), {}};
    }
    for (TBitBtn* button : buttons) {
        if (button != validate && button->isEnabled())
            answers << ChartAnswer{name, {ActionOn(screen, button->objectName())}, {}, Worded(button->text()), {}};
    }
    if (screen != platform::MainForm())
        answers << ChartAnswer{name, {ActionOn(screen, QStringLiteral("close"))}, {}, {}, {}};
    return answers;
}

// Carries out one action on the screen on top, as the user would: a click
// on a control, or the title-bar close box.
void Perform(const QString& action)
{
    QWidget* screen = topWindow();
    const QString what = action.section(QLatin1Char('.'), 1);
    if (what == QLatin1String("close")) {
        screen->close();
        return;
    }
    if (auto* button = screen->findChild<QAbstractButton*>(what); button != nullptr && button->isEnabled())
        button->click();
}

// Runs steps one at a time from inside whatever modal loop is current, each
// once the screen on top has opened and run its activation handler. An
// error box that comes up is read and dismissed, as the user would.
class Stepper {
public:
    using Step = std::function<void()>;

    void add(Step step) { m_steps.push_back(std::move(step)); }

    // Runs every step; returns once they have all run and no modal screen is
    // left open.
    void run()
    {
        QEventLoop done;
        add([&done] { done.quit(); });
        schedule();
        done.exec();
    }

    // The error boxes' texts since the last call.
    QString takeErrors() { return std::exchange(m_errors, {}); }

private:
    void schedule()
    {
        m_waited.start();
        QTimer::singleShot(0, [this] { runWhenReady(); });
    }

    void runWhenReady()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            m_errors += (m_errors.isEmpty() ? QString() : QStringLiteral("\n")) + box->text();
            box->done(QMessageBox::Ok);
            schedule();
            return;
        }
        // A screen that holds input back, loading its picture, is not ready.
        if (platform::InputHeld() || (!topWindow()->isActiveWindow() && m_waited.elapsed() < 2000)) {
            QTimer::singleShot(2, [this] { runWhenReady(); });
            return;
        }
        // One more turn of the loop: a screen becomes active before its
        // activation handler runs.
        if (!m_settled) {
            m_settled = true;
            QTimer::singleShot(0, [this] { runWhenReady(); });
            return;
        }
        m_settled = false;
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        // The next step is armed first: this one may open a modal screen and
        // only return once that screen has closed.
        if (!m_steps.empty())
            schedule();
        step();
    }

    std::deque<Step> m_steps;
    QElapsedTimer m_waited;
    QString m_errors;
    bool m_settled = false;
};

ChartState Observe(Stepper& stepper)
{
    ChartState state;
    QWidget* top = topWindow();
    state.top = top->objectName();
    state.code = CodeBidon;
    state.error = stepper.takeErrors();
    if (top == Form2) {
        state.outcome = ChartState::Outcome::Canister;
        // A picture that could not be read leaves the screen without one; the
        // screen still names the canister its code asks for.
        state.pictureFile = Form2->shownPicture();
        if (state.pictureFile.isEmpty())
            state.pictureFile = TForm2::PictureFileFor(CodeBidon).value_or(QString());
        state.picture = Form2->shownImage();
        state.spoken = Form2->accessibleDescription();
        if (state.spoken.isEmpty())
            state.spoken = TForm2::SpokenCanister(state.pictureFile);
    } else if (top == Form5) {
        state.outcome = ChartState::Outcome::Sewer;
    }
    return state;
}

} // namespace

struct Explorer::Replay {
    QList<ChartState> states;
    ChartScreen screen; // the screen on top at the end
    QList<ChartAnswer> answers; // what it offers
};

Explorer::Replay Explorer::replay(const QStringList& actions)
{
    platform::Application& application = *platform::Application::current();
    CodeBidon.clear();
    CreateWorkingScreens(application);
    if (m_onScreensCreated)
        m_onScreensCreated();
    platform::MainForm()->show();
    platform::MainForm()->activateWindow();

    Replay result;
    Stepper stepper;
    for (const QString& action : actions) {
        stepper.add([action] { Perform(action); });
        stepper.add([&] { result.states << Observe(stepper); });
    }
    stepper.add([&result] {
        QWidget* top = topWindow();
        result.screen = Describe(top);
        result.answers = AnswersOf(top);
        // Closing the screen on top takes the whole chain back to the main
        // screen.
        if (top != platform::MainForm())
            top->close();
    });
    stepper.add([] {});
    stepper.run();
    application.DestroyForms();
    return result;
}

ChartState Explorer::exploreFrom(const QStringList& path, DecisionGraph& graph)
{
    Replay here = replay(path);
    const ChartState reached = here.states.isEmpty() ? ChartState{} : here.states.last();
    if (!path.isEmpty() && here.screen.isMain) {
        graph.ways << ChartWay{path, here.states};
        return reached;
    }
    const bool firstVisit = graph.screen(here.screen.name) == nullptr;
    if (firstVisit)
        graph.screens << here.screen;
    for (ChartAnswer& answer : here.answers) {
        answer.after = exploreFrom(path + answer.actions, graph);
        if (firstVisit)
            graph.answers << answer;
    }
    return reached;
}

DecisionGraph Explorer::explore()
{
    DecisionGraph graph;
    exploreFrom({}, graph);
    return graph;
}
