// What assistive technology reads from the program through Qt's
// accessibility: the role and name of each display widget, the tree of each
// working screen, and the canister that the canister screen shows.

#include "search/Canisters.h"
#include "search/CodeBidon.h"
#include "app/WorkingScreens.h"
#include "outcomes/Bidon_Tox.h"
#include "platform/Application.h"
#include "accessibility/ScreenReader.h"
#include "tests/support/Script.h"
#include "tests/support/TestMain.h"
#include "widgets/TAHMFadingLabel.h"
#include "widgets/TAHMLed.h"
#include "widgets/TBitBtn.h"
#include "widgets/TMagicLabel.h"
#include "widgets/TRxClock.h"
#include "widgets/TRxLabel.h"

#include <QAccessible>
#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// One node of a screen's accessibility tree, as a screen reader sees it.
struct Node {
    QAccessible::Role role;
    QString name;
    // Compared by address with the widgets that findChildren returns, to pair a node with its
    // widget. The node does not own it, so a tree is good only while its screen exists.
    QObject* object;
};

// Walks depth first and appends each node before its descendants, so the list keeps the order of
// the tree. The interface passed in is not appended itself; screenTree checks the root on its own.
void collectTree(QAccessibleInterface* parent, std::vector<Node>& nodes)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        // An interface may answer null for a valid index; the entry is passed over so that the
        // siblings after it are still collected.
        if (child == nullptr)
            continue;
        nodes.push_back({child->role(), child->text(QAccessible::Name), child->object()});
        collectTree(child, nodes);
    }
}

// Returns an empty list when the screen has no interface, so a search in the result finds nothing.
// The names are copies, taken at the time of the call: a caption changed later does not show in
// them.
std::vector<Node> accessibleTree(QWidget* screen)
{
    std::vector<Node> nodes;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(screen);
    if (root != nullptr)
        collectTree(root, nodes);
    return nodes;
}

// Gives the words used before the "|" in the expected entries, and makes a failed comparison print
// words instead of numbers. A role without a word of its own keeps its number, so two such roles
// still compare as different.
QString roleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::StaticText:
        return QStringLiteral("text");
    case QAccessible::Graphic:
        return QStringLiteral("graphic");
    case QAccessible::Clock:
        return QStringLiteral("clock");
    case QAccessible::Button:
        return QStringLiteral("button");
    case QAccessible::CheckBox:
        return QStringLiteral("checkbox");
    case QAccessible::RadioButton:
        return QStringLiteral("radio");
    case QAccessible::Grouping:
        return QStringLiteral("group");
    case QAccessible::Window:
        return QStringLiteral("window");
    default:
        return QStringLiteral("role %1").arg(int(role));
    }
}

// What a display widget of the program must report: its role, and the text
// a screen reader speaks for it.
struct Expected {
    QAccessible::Role role;
    QString name;
};

// Tries the program's own widget classes in turn and reads the expected name from the live widget,
// so the rule holds for captions that no table spells out. Captions are taken as they stand,
// leading spaces included. Nothing is returned for another kind of widget, and screenTree then
// demands nothing of it here.
std::optional<Expected> expectedFor(QWidget* widget)
{
    if (auto* caption = qobject_cast<TMagicLabel*>(widget))
        return Expected{QAccessible::StaticText, caption->text()};
    if (auto* caption = qobject_cast<TRxLabel*>(widget))
        return Expected{QAccessible::StaticText, caption->text()};
    if (auto* caption = qobject_cast<TAHMFadingLabel*>(widget))
        return Expected{QAccessible::StaticText, caption->text()};
    if (auto* clock = qobject_cast<TRxClock*>(widget))
        return Expected{QAccessible::StaticText, clock->text()};
    if (auto* button = qobject_cast<TBitBtn*>(widget))
        return Expected{QAccessible::Button, button->text().remove(QLatin1Char('&')).trimmed()};
    return std::nullopt;
}

// Looks through the top-level widgets by object name. Qt lists hidden ones too, so a screen is
// found before it is first shown. The result is null when no window has the name, and the pointer
// lasts only as long as the ScreensOpen that made the screen.
QWidget* screenNamed(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name)
            return window;
    }
    return nullptr;
}

// What the two outcome screens say of their quit button.
const QString kOutcomeQuitKey = QStringLiteral("Touche Alt+Q : QUITTER LE PROGRAMME.");

QString descriptionOf(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    // An empty description is a legitimate answer, so a widget without an interface gets a marker
    // that cannot be mistaken for one.
    return accessible != nullptr ? accessible->text(QAccessible::Description) : QStringLiteral("<none>");
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and pairs each test with the
// slot of the same name ending in _data, calling the test once per row. Moving a slot therefore
// changes what has already happened in the process when it runs, which matters for the first test
// below.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // Runs first, so that each kind of widget is made here for the first
    // time in the process: the first one made must report its role too.
    void displayWidgetRoleAndName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        // The time has to equal the one that makeWidget feeds to the clock, or the names differ.
        // The text column stays empty because makeWidget returns the clock before it sets any
        // text.
        QTest::newRow("clock") << "clock" << QString() << int(QAccessible::StaticText)
                               << TRxClock::clockText(QTime(9, 5, 3));
        QTest::newRow("raised caption") << "raised" << QStringLiteral("Le déchet à collecter contient-il :")
                                        << int(QAccessible::StaticText)
                                        << QStringLiteral("Le déchet à collecter contient-il :");
        // The two leading spaces are expected back: a caption's name is its text unchanged, unlike
        // a button's, which is trimmed.
        QTest::newRow("shadowed caption") << "shadowed" << QStringLiteral("  des ions de l'argent")
                                          << int(QAccessible::StaticText) << QStringLiteral("  des ions de l'argent");
        QTest::newRow("fading caption") << "fading" << QStringLiteral("l'un des oxydants de cette liste :")
                                        << int(QAccessible::StaticText)
                                        << QStringLiteral("l'un des oxydants de cette liste :");
        QTest::newRow("button") << "button" << QStringLiteral("   &AUTRE  RECHERCHE") << int(QAccessible::Button)
                                << QStringLiteral("AUTRE  RECHERCHE");
        // The mark stands in the middle of the caption here, so taking it off the front alone
        // would not pass.
        QTest::newRow("button, accelerator inside") << "button" << QStringLiteral("  Quitter le &programme")
                                                    << int(QAccessible::Button)
                                                    << QStringLiteral("Quitter le programme");
    }
    void displayWidgetRoleAndName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, role);
        QFETCH(QString, name);
        // The widget is never shown: role and name have to be right for a widget that is still
        // hidden. The pointer owns it, so it is destroyed at the end of each row, also when a
        // check returns early.
        const std::unique_ptr<QWidget> widget = makeWidget(kind, text);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget.get());
        QVERIFY(accessible != nullptr);
        QCOMPARE(roleName(accessible->role()), roleName(QAccessible::Role(role)));
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    // Every display widget of every working screen is in the screen's tree
    // with its role and the text a screen reader speaks; a few of them are
    // spelled out. Entries read "role|name"; a trailing "*" repeats an entry
    // that many times.
    void screenTree_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("entries");
        // The entries ending in "*0" demand absence: "graphic|voyant*0" fails if even one graphic
        // named "voyant" is in the tree.
        QTest::newRow("main") << "Form1"
                              << QStringList{"button|OUI", "button|NON", "button|Quitter le programme",
                                             "text|Le déchet à collecter contient-il :",
                                             "text|au moins une des espèces toxiques de cette liste :",
                                             "text|  des composés de l'arsenic", "text|Auteur : Damarel",
                                             "graphic|voyant*0"};
        QTest::newRow("toxic species") << "Form6"
                                       << QStringList{"button|VALIDER", "button|ANNULER",
                                                      "radio|  des ions de l'argent",
                                                      "radio|  des composés de l'arsenic",
                                                      "group|Le déchet contient :"};
        QTest::newRow("oxidant question") << "Form11"
                                          << QStringList{"button|OUI", "button|NON", "button|ANNULER",
                                                         "text|  ions cérium (IV)", "graphic|voyant*0"};
        QTest::newRow("oxidant selection") << "Form7"
                                           << QStringList{"button|VALIDER", "checkbox|  Ion permanganate",
                                                          "checkbox|  Ion vanadate"};
        QTest::newRow("metal question") << "Form3"
                                        << QStringList{"button|OUI", "button|NON",
                                                       "text|l'un des ions métalliques de cette liste :",
                                                       "graphic|voyant*0"};
        QTest::newRow("metal selection")
            << "Form8"
            << QStringList{"button|VALIDER", "checkbox|  Un ion métallique complexé par l'EDTA ou l'EGTA"};
        QTest::newRow("pH") << "Form4"
                            << QStringList{"text|Le pH du déchet est-il :", "radio|  compris entre 5,5 et 8,5",
                                           "radio|  en dehors de cette zone", "button|VALIDER"};
        QTest::newRow("canister") << "Form2"
                                  << QStringList{"text|Le déchet est à collecter dans le bidon :",
                                                 "button|AUTRE  RECHERCHE", "button|QUITTER LE PROGRAMME"};
        QTest::newRow("sewer") << "Form5"
                               << QStringList{"text|Le déchet peut être rejeté à l'égoût", "button|AUTRE RECHERCHE",
                                              "button|QUITTER LE PROGRAMME"};
    }
    void screenTree()
    {
        // Checks the tree from three sides: the root against the window's title, every recognised
        // widget against expectedFor, and the entries of the row against all that is spoken. The
        // second catches a widget that is missing or misnamed; the third also covers check boxes,
        // radio buttons and groups, for which expectedFor has no rule.
        QFETCH(QString, screen);
        QFETCH(QStringList, entries);
        const ScreensOpen screens;
        QWidget* window = screenNamed(screen);
        QVERIFY(window != nullptr);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const std::vector<Node> tree = accessibleTree(window);
        // A window, named by its title without the spaces that move it along.
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
        QCOMPARE(roleName(root->role()), roleName(QAccessible::Window));
        QCOMPARE(root->text(QAccessible::Name), window->windowTitle().trimmed());

        QStringList spoken;
        for (const Node& node : tree) {
            spoken << roleName(node.role) + QLatin1Char('|') + node.name;
            // The ampersand only marks the accelerator letter in a caption and must not reach a
            // spoken name, whatever kind of widget the node stands for.
            QVERIFY2(!node.name.contains(QLatin1Char('&')), qPrintable(node.name));
        }
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            const auto inTree = [&tree, widget] {
                // Matches by object and not by name, since two widgets may carry the same text.
                return std::any_of(tree.begin(), tree.end(),
                                   [widget](const Node& node) { return node.object == widget; });
            };
            // The lamps only decorate.
            if (qobject_cast<TAHMLed*>(widget) != nullptr) {
                QVERIFY2(!inTree(), qPrintable(widget->objectName() + " is in the tree"));
                continue;
            }
            const std::optional<Expected> expected = expectedFor(widget);
            if (!expected)
                continue;
            const auto node = std::find_if(tree.begin(), tree.end(),
                                           [widget](const Node& candidate) { return candidate.object == widget; });
            QVERIFY2(node != tree.end(), qPrintable(widget->objectName() + " is not in the tree"));
            QCOMPARE(roleName(node->role), roleName(expected->role));
            QCOMPARE(node->name, expected->name);
        }
        for (const QString& entry : entries) {
            // "graphic|voyant*0" splits into "graphic|voyant" and "0", so the count is 0.
            // "button|OUI" has no second part and counts as 1, which means that a duplicate fails
            // as much as an absence. A name that itself holds an asterisk cannot be written in
            // this form.
            const QStringList parts = entry.split(QLatin1Char('*'));
            const qsizetype count = parts.size() > 1 ? parts.at(1).toInt() : 1;
            // The count takes whole strings only, so the leading spaces in "text|  des composés de
            // l'arsenic" are part of what must match. The message lists everything heard, to show
            // a near miss.
            QVERIFY2(spoken.count(parts.at(0)) == count,
                     qPrintable(QStringLiteral("%1 heard %2 times in: %3")
                                    .arg(parts.at(0))
                                    .arg(spoken.count(parts.at(0)))
                                    .arg(spoken.join(QStringLiteral("; ")))));
        }
        window->hide();
    }

    // While a screen reader runs, the boxes of the selection screens are tab
    // stops between VALIDER and ANNULER, in the order they show; without
    // one, the Tab key reaches only the buttons. VALIDER is disabled at the
    // first visit.
    void tabOrderFollowsScreenReader_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("screenReader");
        QTest::addColumn<QStringList>("chain");
        const QStringList oxidantBoxes{"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6"};
        // This is the order on the screen and not that of the numbers: CheckBox9 comes before
        // CheckBox8.
        const QStringList metalBoxes{"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5",
                                     "CheckBox6", "CheckBox7", "CheckBox9", "CheckBox8", "CheckBox10"};
        // The chain starts at ANNULER, which is BitBtn2. With VALIDER disabled and the boxes left
        // out, a single Tab comes back to it, hence the name twice.
        QTest::newRow("oxidant, no screen reader") << "Form7" << false << QStringList{"BitBtn2", "BitBtn2"};
        // Eight names: ANNULER, the six boxes, and ANNULER again. The last one proves that the
        // chain closes without passing through any other control.
        QTest::newRow("oxidant, screen reader")
            << "Form7" << true << QStringList{"BitBtn2"} + oxidantBoxes + QStringList{"BitBtn2"};
        QTest::newRow("metal, no screen reader") << "Form8" << false << QStringList{"BitBtn2", "BitBtn2"};
        QTest::newRow("metal, screen reader")
            << "Form8" << true << QStringList{"BitBtn2"} + metalBoxes + QStringList{"BitBtn2"};
    }
    void tabOrderFollowsScreenReader()
    {
        QFETCH(QString, screen);
        QFETCH(bool, screenReader);
        QFETCH(QStringList, chain);
        const ScreensOpen screens;
        QWidget* window = screenNamed(screen);
        // The setting may change while the program runs: the screen follows
        // it, whichever way it went before.
        platform::ScreenReader::instance().setRunning(!screenReader);
        // Called for its effect alone: it shows, walks and hides the screen under the opposite
        // setting. The names it returns are of no interest.
        tabChain(window, int(chain.size()));
        platform::ScreenReader::instance().setRunning(screenReader);
        QCOMPARE(tabChain(window, int(chain.size())), chain);
        // The setting belongs to one shared instance that outlives the screens of this test, so it
        // is switched off again for the tests that follow.
        platform::ScreenReader::instance().setRunning(false);
    }

    // With a screen reader, Space on a box ticks it, and VALIDER follows as
    // after a click: enabled, with the focus, and saying the boxes ticked.
    void spaceTicksBoxWithScreenReader_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("said");
        QTest::newRow("oxidant") << "Form7" << "CheckBox3"
                                 << "Ion chromate coché. Cochés : Ion chromate. Cliquez sur ce bouton pour "
                                    "connaître la destination du déchet";
        QTest::newRow("metal") << "Form8" << "CheckBox10"
                               << "Un ion métallique complexé par l'EDTA ou l'EGTA coché. Cochés : Un ion "
                                  "métallique complexé par l'EDTA ou l'EGTA. Cliquez sur ce bouton pour connaître la "
                                  "destination du déchet";
    }
    void spaceTicksBoxWithScreenReader()
    {
        QFETCH(QString, screen);
        QFETCH(QString, box);
        QFETCH(QString, said);
        const ScreensOpen screens;
        platform::ScreenReader::instance().setRunning(true);
        QWidget* window = screenNamed(screen);
        // Key presses and QApplication::focusWidget() depend on an active window, so being merely
        // visible is not enough here.
        showActive(window);
        auto* checkBox = window->findChild<QCheckBox*>(box);
        // On both selection screens VALIDER is BitBtn1. The numbering is not common to all
        // screens: on Form6 it is BitBtn3.
        auto* validate = window->findChild<QAbstractButton*>(QStringLiteral("BitBtn1"));
        checkBox->setFocus(Qt::TabFocusReason);
        QTest::keyClick(checkBox, Qt::Key_Space);
        QVERIFY(checkBox->isChecked());
        QVERIFY(validate->isEnabled());
        QCOMPARE(QApplication::focusWidget(), validate);
        // The sentence has three parts in a fixed order: the box that just changed, the list of
        // all boxes now ticked, and the button's own hint.
        QCOMPARE(descriptionOf(validate), said);
        // And unticked the same way.
        checkBox->setFocus(Qt::TabFocusReason);
        // The first press moved the focus to VALIDER, so the box needs it back before Space can
        // reach it as it would for a user.
        QTest::keyClick(checkBox, Qt::Key_Space);
        QVERIFY(!checkBox->isChecked());
        QCOMPARE(QApplication::focusWidget(), validate);
        // simplified() drops leading spaces like those of "  Ion permanganate", since the sentence
        // begins with the bare name. Only the beginning is compared; what follows the statement
        // that no box is ticked is left open.
        QVERIFY2(descriptionOf(validate).startsWith(checkBox->text().simplified() + " décoché. Aucune case cochée."),
                 qPrintable(descriptionOf(validate)));
        platform::ScreenReader::instance().setRunning(false);
        window->hide();
    }

    // Choosing an answer moves the focus on to VALIDER, which then says the
    // answer chosen; answers cleared from code are not said, and a screen
    // opening again says the answers it shows.
    void validateSaysTheChoice()
    {
        const ScreensOpen screens;
        QWidget* window = screenNamed(QStringLiteral("Form6"));
        auto* validate = window->findChild<QAbstractButton*>(QStringLiteral("BitBtn3"));
        const QString hint = QStringLiteral("Cliquer sur ce bouton pour connaître la destination du déchet");
        // The steps write here while the screen is open, and the comparisons wait until it has
        // closed. A check macro inside a step would return from the lambda only, and the test
        // would go on.
        QString afterChoice, afterSecondChoice;
        Script script;
        // The key goes to whichever control has the focus when the step runs, not to a radio
        // button picked in advance. The first press has to select the silver ions and the second
        // the next answer, although the focus has moved in between.
        script.then([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); })
            .then([&] {
                afterChoice = descriptionOf(validate);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            })
            .then([&] {
                afterSecondChoice = descriptionOf(validate);
                // BitBtn2 is ANNULER. Its click ends the modal loop, so it must be in the last
                // step: without it ShowModal would not return.
                window->findChild<QAbstractButton*>(QStringLiteral("BitBtn2"))->click();
            });
        script.start();
        // ShowModal belongs to platform::Form, while screenNamed returns a plain QWidget. The cast
        // is not checked at run time and relies on the name having found a working screen.
        static_cast<platform::Form*>(window)->ShowModal();
        // Shows that every step ran. If the screen closed early, the strings would be empty for a
        // reason that has nothing to do with the descriptions.
        QVERIFY(script.finished());
        QCOMPARE(afterChoice, QStringLiteral("Choix : des ions de l'argent. ") + hint);
        QCOMPARE(afterSecondChoice, QStringLiteral("Choix : du diiode ou des ions iodure. ") + hint);
        // ANNULER cleared the answers from code; the next opening says so.
        QCOMPARE(descriptionOf(validate), afterSecondChoice);
        // A second visit to the same screen object, not a new one: the description must be rebuilt
        // on opening, and with no answer selected it is the hint alone.
        Script reopen;
        QString whenOpen;
        reopen.then([&] {
            whenOpen = descriptionOf(validate);
            window->findChild<QAbstractButton*>(QStringLiteral("BitBtn2"))->click();
        });
        reopen.start();
        static_cast<platform::Form*>(window)->ShowModal();
        QCOMPARE(whenOpen, hint);
    }

    // A screen's description, which screen readers read as it opens: its
    // question or message in reading order, then the keys of the buttons that
    // the Tab key does not reach.
    void screenSaysItsQuestion_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("said");
        // The captions are joined without their leading spaces, and each item of the list ends
        // with a full stop: "  des ions de l'argent" is read as "des ions de l'argent." A caption
        // ending in a colon gets none, so the sentence runs on into the list.
        QTest::newRow("main") << "Form1"
                              << "Le déchet à collecter contient-il : au moins une des espèces toxiques de cette "
                                 "liste : des ions de l'argent. du diiode ou des ions iodure. des ions du mercure. "
                                 "des ions baryum. des ions fluorure. des ions cyanure. des composés de l'arsenic. "
                                 "Touche Alt+Q : Quitter le programme.";
        // The answers are absent from the text here, unlike on the question screens, where the
        // list is made of plain captions.
        QTest::newRow("toxic species") << "Form6"
                                       << "Veuillez sélectionner l'espèce toxique contenue dans le déchet :";
        QTest::newRow("oxidant question")
            << "Form11"
            << "Le déchet à collecter contient-il : l'un des oxydants de cette liste : ions permanganate. ions "
               "dichromate. ions chromate. ions cérium (IV). ions peroxodisulfate. ions vanadate.";
        QTest::newRow("oxidant selection")
            << "Form7" << "Veuillez cocher le ou les oxydants contenus dans le déchet :";
        QTest::newRow("metal question")
            << "Form3"
            << "Le déchet à collecter contient-il : l'un des ions métalliques de cette liste : ion fer (II) ou (III). "
               "ion cuivre (II). ion zinc. ion plomb. ion nickel. ion cadmium. ion étain. ion cobalt. ion antimoine. "
               "un ion métallique complexé par l'EDTA ou l'EGTA.";
        QTest::newRow("metal selection")
            << "Form8" << "Veuillez cocher le ou les ions métalliques contenus dans le déchet :";
        QTest::newRow("pH") << "Form4" << "Le pH du déchet est-il :";
        QTest::newRow("sewer") << "Form5"
                               << "Le déchet peut être rejeté à l'égoût. " + kOutcomeQuitKey;
        // With no canister to name, the colon is followed directly by the key of the quit button.
        QTest::newRow("canister, no canister shown")
            << "Form2" << "Le déchet est à collecter dans le bidon : " + kOutcomeQuitKey;
    }
    void screenSaysItsQuestion()
    {
        QFETCH(QString, screen);
        QFETCH(QString, said);
        const ScreensOpen screens;
        QWidget* window = screenNamed(screen);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(descriptionOf(window), said);
        window->hide();
    }

    // The application holds the screens that show and nothing of the others.
    void applicationHoldsShownScreensOnly()
    {
        const ScreensOpen screens;
        QWidget* main = screenNamed(QStringLiteral("Form1"));
        // The main screen comes last and stays visible. The two before it have been shown and
        // hidden again, so anything the application still held of them would turn up in the list
        // below.
        for (const char* name : {"Form6", "Form11", "Form1"}) {
            QWidget* window = screenNamed(QString::fromLatin1(name));
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            if (window != main)
                window->hide();
        }
        QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
        QVERIFY(application != nullptr);
        QList<QObject*> held;
        for (int i = 0; i < application->childCount(); ++i) {
            QAccessibleInterface* child = application->child(i);
            // A null child is recorded as a null object: the comparison with the expected list
            // then fails, and nothing is dereferenced.
            held << (child != nullptr ? child->object() : nullptr);
            // Looking up a child must give back the index it was fetched with; a mismatch means
            // that the two calls do not work from the same list.
            QCOMPARE(application->indexOfChild(child), i);
        }
        QCOMPARE(held, QList<QObject*>{main});
        main->hide();
    }

    // The canister screen tells which canister it shows while it shows it.
    void canisterScreenNamesItsCanister_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        // One row per entry of the table, so a canister added there is tested without a change
        // here. The expected text comes from the same table and cannot reveal a wrong word in it;
        // the rows spelled out after the loop do that for three canisters.
        for (const search::Canister& canister : search::kCanisters) {
            QTest::newRow(qPrintable(canister.code.toString()))
                << canister.code.toString() << QStringLiteral("Bidon %1 : %2").arg(canister.code, canister.contents);
        }
        // Word for word, accents and dash included.
        QTest::newRow("Ag spelled out") << QStringLiteral("Ag") << QStringLiteral("Bidon Ag : ions de l'argent");
        QTest::newRow("ab spelled out") << QStringLiteral("ab") << QStringLiteral("Bidon ab : pH en dehors de 5,5 – 8,5");
        QTest::newRow("ED spelled out")
            << QStringLiteral("ED") << QStringLiteral("Bidon ED : ions métalliques complexés par l'EDTA ou l'EGTA");
    }
    void canisterScreenNamesItsCanister()
    {
        QFETCH(QString, code);
        QFETCH(QString, description);
        // The canister pictures are looked up in the current directory, so it must be set before
        // the screen opens.
        QVERIFY(QDir::setCurrent(QStringLiteral(SORTIVA_PICTURE_DIR)));
        TForm2 screen;
        // The screen takes the code from this global and not from a parameter, so it has to be
        // assigned before the visit.
        CodeBidon = code;
        QString whileShown, spokenWhileShown;
        // Both descriptions are read in a step, while the modal screen is open: after the visit
        // the canister's name is gone from the widget.
        visitCanisterScreen(screen, {[&] {
            whileShown = screen.accessibleDescription();
            spokenWhileShown = descriptionOf(&screen);
        }});
        QCOMPARE(whileShown, description);
        // The widget holds the canister's part alone, and the interface frames it with the
        // question and the quit key. For Ag the middle reads "bidon : Bidon Ag : ions de l'argent.
        // Touche".
        QCOMPARE(spokenWhileShown, QStringLiteral("Le déchet est à collecter dans le bidon : %1. %2")
                                       .arg(description, kOutcomeQuitKey));
        // The next visit may show another canister, or none.
        QCOMPARE(screen.accessibleDescription(), QString());
    }

    // No picture shown, no canister named: an unknown code, a missing file,
    // an empty file.
    void canisterScreenWithoutPictureNamesNone_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("fileContent");
        QTest::addColumn<bool>("errorBox");
        QTest::newRow("no code") << QString() << QByteArray() << false;
        // The table spells this code "Ag", so the match respects letter case and "ag" counts as an
        // unknown code, with no message box.
        QTest::newRow("code in another letter case") << QStringLiteral("ag") << QByteArray() << false;
        // A default QByteArray is null and means that no file is written, whereas QByteArray("")
        // in the next row is empty but not null and makes a file of zero bytes. The first must
        // raise the error box and the second must not.
        QTest::newRow("missing file") << QStringLiteral("Hg") << QByteArray() << true;
        QTest::newRow("empty file") << QStringLiteral("Hg") << QByteArray("") << false;
        QTest::newRow("not a picture") << QStringLiteral("Hg") << QByteArray("ceci n'est pas une image") << true;
    }
    void canisterScreenWithoutPictureNamesNone()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, fileContent);
        QFETCH(bool, errorBox);
        // An empty folder of its own keeps the real pictures out of reach. It is declared before
        // the screen and is therefore destroyed after it.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir::setCurrent(folder.path()));
        if (!fileContent.isNull()) {
            // The file object ends with this block, which flushes and closes it, so the full
            // content is on disk before the screen looks for it.
            QFile file(QStringLiteral("Bidon_Hg.BMP"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fileContent);
        }
        TForm2 screen;
        CodeBidon = code;
        // The expected value is an empty string, so a start value that is not empty keeps the test
        // from passing when the look never ran.
        QString whileShown = QStringLiteral("<not read>");
        bool boxSeen = false;
        std::vector<Script::Step> looks;
        if (errorBox) {
            // The message box is modal and opens over the screen, so this step must come first: it
            // notes the box and dismisses it, and only then can the next step read the screen. If
            // another window is the modal one, the cast gives null and boxSeen stays false.
            looks.emplace_back([&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                boxSeen = box != nullptr;
                if (box != nullptr)
                    box->button(QMessageBox::Ok)->click();
            });
        }
        looks.emplace_back([&] { whileShown = screen.accessibleDescription(); });
        visitCanisterScreen(screen, looks);
        QCOMPARE(boxSeen, errorBox);
        QCOMPARE(whileShown, QString());
    }

private:
    // The working screens, made for one test and destroyed after it.
    struct ScreensOpen {
        ScreensOpen() { CreateWorkingScreens(*platform::Application::current()); }
        // Being a destructor, this also runs when a failed check leaves the test early, so each
        // data row starts with new screens and none of the previous row's ticks or answers.
        ~ScreensOpen() { platform::Application::current()->DestroyForms(); }
        // A copy would call DestroyForms a second time for the same set of screens.
        ScreensOpen(const ScreensOpen&) = delete;
        ScreensOpen& operator=(const ScreensOpen&) = delete;
    };

    static void showActive(QWidget* window)
    {
        window->show();
        window->activateWindow();
        // A failed QVERIFY leaves with a plain return, which suits a void function. That is why
        // tabChain, which returns a list, leaves the waiting to this helper.
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // The controls that the Tab key reaches, one after the other, from
    // ANNULER.
    static QStringList tabChain(QWidget* window, int length)
    {
        showActive(window);
        // Setting the focus by hand gives each walk the same starting point, wherever the screen
        // puts the focus on opening.
        window->findChild<QWidget*>(QStringLiteral("BitBtn2"))->setFocus(Qt::OtherFocusReason);
        QStringList chain;
        for (int step = 0; step < length; ++step) {
            QWidget* focused = window->focusWidget();
            chain << (focused != nullptr ? focused->objectName() : QStringLiteral("<none>"));
            if (step + 1 < length)
                QTest::keyClick(focused != nullptr ? focused : window, Qt::Key_Tab);
        }
        // Hidden again, so that the next call opens the screen afresh under the setting then in
        // force.
        window->hide();
        return chain;
    }

    static std::unique_ptr<QWidget> makeWidget(const QString& kind, const QString& text)
    {
        if (kind == QLatin1String("clock")) {
            auto clock = std::make_unique<TRxClock>();
            // A fixed time in place of the real one makes the clock's name predictable.
            clock->setTimeSource([] { return QTime(9, 5, 3); });
            return clock;
        }
        if (kind == QLatin1String("lamp"))
            return std::make_unique<TAHMLed>();
        std::unique_ptr<QWidget> widget;
        if (kind == QLatin1String("raised"))
            widget = std::make_unique<TMagicLabel>();
        else if (kind == QLatin1String("shadowed"))
            widget = std::make_unique<TRxLabel>();
        else if (kind == QLatin1String("fading"))
            widget = std::make_unique<TAHMFadingLabel>();
        else
            widget = std::make_unique<TBitBtn>();
        // Setting the text as a property serves all these classes through a QWidget pointer. Each
        // must declare a "text" property: for an undeclared name Qt would just attach a dynamic
        // one and the caption would stay empty.
        widget->setProperty("text", text);
        return widget;
    }

    // Opens the canister screen, runs the looks at it one after another, and
    // closes it with AUTRE RECHERCHE.
    static void visitCanisterScreen(TForm2& screen, const std::vector<Script::Step>& looks)
    {
        Script script;
        for (const Script::Step& look : looks)
            script.then(look);
        // The closing click is queued after all the looks, because it ends the modal loop. On this
        // screen BitBtn1 is the button for another search, not VALIDER.
        script.then([&screen] {
            screen.findChild<QAbstractButton*>(QStringLiteral("BitBtn1"))->click();
        });
        // ShowModal blocks until the screen closes, so the script has to be started before it and
        // does its work from inside.
        script.start();
        screen.ShowModal();
        QVERIFY(script.finished());
    }
};

// The class carries Q_OBJECT in a source file, so the generated moc code is included below it,
// where the class is fully defined.
SORTIVA_TEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
