// The decision flow on the real screens: what CodeBidon holds at each point
// of a search, which screen is on top, which canister picture is shown, and
// how the chain of screens unwinds to the main screen.

#include "app/WorkingScreens.h"
#include "platform/Application.h"
#include "search/CodeBidon.h"
#include "tests/support/FlowSteps.h"
#include "tests/support/LiveFlow.h"
#include "tests/support/Script.h"
#include "tests/support/TestMain.h"

#include <QDir>

// Walks real screens through scripted searches, one table row per search. Before a row runs, the
// shared code is emptied and a new set of screens is built, so nothing ticked, focused or stored
// by one row can reach the next. A row is a string of steps that mixes actions with expectations.
// The test queues them on a script, gathers the mismatches while the chain of screens opens and
// closes, and judges them once the script has finished. It then checks that control is back on the
// main screen.
class FlowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The canister screen opens its pictures from the current directory.
        QVERIFY2(QDir::setCurrent(QStringLiteral(SORTIVA_PICTURE_DIR)), SORTIVA_PICTURE_DIR);
    }

    // Every row starts a fresh run: new screens, an empty code.
    void init()
    {
        // CodeBidon is a global that outlives the screens, and some rows leave it filled: the one
        // that clicks the same species twice ends on Fl.
        CodeBidon.clear();
        CreateWorkingScreens(*platform::Application::current());
        Form1->show();
        // Steps type keys as well as click, so the main screen must be the active window before
        // the first one runs.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    // QtTest calls this after a failed row too, so the screens are gone before init() creates the
    // next set.
    void cleanup() { platform::Application::current()->DestroyForms(); }

    // Steps in the language of tests/support/FlowSteps.h. Every sequence
    // ends back on the main screen.
    void search_data()
    {
        QTest::addColumn<QStringList>("steps");
        // Steps are cut at spaces, so a step cannot contain one. Adjacent literals are joined
        // before the cut: without the space that ends each piece, the last step of one line would
        // fuse with the first of the next.
        auto row = [](const char* name, const QString& steps) {
            QTest::newRow(name) << steps.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        // A bare "=" expects an empty code and a bare "picture:" expects no picture. Here the code
        // goes from empty to Ag on the click, survives VALIDER, and is empty again once the
        // canister screen is left.
        row("toxic species to its canister",
            "Form1.BitBtn1 top:Form6 = disabled:Form6.BitBtn3 Form6.RadioButton1 =Ag enabled:Form6.BitBtn3 "
            "Form6.BitBtn3 top:Form2 =Ag picture:Bidon_Ag.BMP unchecked:Form6.RadioButton1 "
            "Form2.BitBtn1 top:Form1 = picture:");
        row("a later species replaces the first",
            "Form1.BitBtn1 Form6.RadioButton1 Form6.RadioButton3 =Hg Form6.BitBtn3 picture:Bidon_Hg.BMP Form2.BitBtn1 =");
        // Return works here because clicking a species moves the focus to VALIDER.
        row("Enter validates the species just chosen",
            "Form1.BitBtn1 Form6.RadioButton7 Form6.key:Return top:Form2 picture:Bidon_As.BMP Form2.key:Return top:Form1 =");
        // The first v comes before a species is chosen. VALIDER is still disabled, so Form6 must
        // stay on top.
        row("accelerator letters alone and with Alt",
            "Form1.key:o top:Form6 Form6.key:v top:Form6 Form6.RadioButton6 Form6.key:Alt+V top:Form2 picture:Bidon_CN.BMP "
            "Form2.key:a top:Form1");
        row("accelerator letters with Alt and Shift held",
            "Form1.key:Alt+Shift+O top:Form6 Form6.RadioButton1 Form6.key:Alt+Shift+V top:Form2 picture:Bidon_Ag.BMP "
            "Form2.key:Alt+Shift+A top:Form1");
        // The arrows wrap round: Down, Down, Up, Up gives Ag, I2, Ag, then As, which is the last
        // button, RadioButton7.
        row("arrow keys choose a species as a click would, and Enter validates",
            "Form1.BitBtn1 Form6.key:Down =Ag enabled:Form6.BitBtn3 Form6.key:Down =I2 unchecked:Form6.RadioButton1 "
            "Form6.key:Up =Ag Form6.key:Up =As checked:Form6.RadioButton7 Form6.key:Return top:Form2 picture:Bidon_As.BMP "
            "Form2.BitBtn1 top:Form1");
        row("Down after a clicked species chooses the next one",
            "Form1.BitBtn1 Form6.RadioButton3 Form6.key:Down =Ba Form6.key:Return top:Form2 picture:Bidon_Ba.BMP Form2.BitBtn1");
        // With the focus still on the answer, Return leaves Form4 on top. Tab has to reach VALIDER
        // before the second Return can validate.
        row("arrow keys choose a pH answer, whose handler leaves the focus on it",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn3 top:Form4 Form4.key:Down checked:Form4.RadioButton1 "
            "enabled:Form4.BitBtn1 Form4.key:Return top:Form4 Form4.key:Down checked:Form4.RadioButton2 "
            "unchecked:Form4.RadioButton1 Form4.key:Tab Form4.key:Return top:Form2 picture:Bidon_ab.BMP Form2.BitBtn1");
        // The second click does move the focus back to the radio button, which is why Return no
        // longer validates and Form6 stays on top.
        row("clicking the chosen species again changes nothing",
            "Form1.BitBtn1 Form6.RadioButton5 Form6.RadioButton5 =Fl checked:Form6.RadioButton5 Form6.key:Return top:Form6 "
            "Form6.BitBtn2 top:Form1 =Fl");
        row("Esc does nothing",
            "Form1.key:Escape top:Form1 Form1.BitBtn1 Form6.key:Escape top:Form6 Form6.RadioButton2 Form6.key:Escape top:Form6 "
            "Form6.BitBtn2 top:Form1");
        // ANNULER unticks the species but leaves I2 in the code; it is the next opening that
        // empties it.
        row("cancelled species stays until the next OUI",
            "Form1.BitBtn1 Form6.RadioButton2 Form6.BitBtn2 top:Form1 =I2 unchecked:Form6.RadioButton2 Form1.BitBtn1 = "
            "Form6.BitBtn2");
        row("close box on the species screen keeps the choice until the next opening",
            "Form1.BitBtn1 Form6.RadioButton4 Form6.close top:Form1 =Ba checked:Form6.RadioButton4 "
            "Form1.BitBtn1 = unchecked:Form6.RadioButton4 disabled:Form6.BitBtn3 Form6.close");
        // Ox is set by the OUI that opens Form7, before any box is ticked. The boxes only enable
        // VALIDER, and validating unticks them.
        row("oxidant to its canister",
            "Form1.BitBtn2 top:Form11 Form11.BitBtn2 top:Form7 =Ox Form7.CheckBox1 =Ox enabled:Form7.BitBtn1 "
            "Form7.CheckBox4 Form7.BitBtn1 top:Form2 picture:Bidon_Ox.BMP unchecked:Form7.CheckBox1 unchecked:Form7.CheckBox4 "
            "Form2.close top:Form1 =");
        row("unticking an oxidant also enables VALIDER",
            "Form1.BitBtn2 Form11.BitBtn2 Form7.CheckBox3 Form7.CheckBox3 unchecked:Form7.CheckBox3 Form7.key:Return "
            "picture:Bidon_Ox.BMP Form2.BitBtn1");
        row("cancelled oxidants keep their boxes and the code",
            "Form1.BitBtn2 Form11.BitBtn2 Form7.CheckBox2 Form7.BitBtn2 top:Form1 =Ox "
            "Form1.BitBtn2 Form11.BitBtn2 checked:Form7.CheckBox2 enabled:Form7.BitBtn1 Form7.BitBtn1 picture:Bidon_Ox.BMP "
            "Form2.BitBtn1 =");
        row("oxidant question cancelled leaves the code",
            "Form1.BitBtn1 Form6.RadioButton1 Form6.BitBtn2 Form1.BitBtn2 Form11.BitBtn1 top:Form1 =Ag");
        row("metal ion to the metal canister",
            "Form1.BitBtn2 Form11.BitBtn3 top:Form3 Form3.BitBtn2 top:Form8 =Me Form8.CheckBox3 =Me Form8.BitBtn1 top:Form2 "
            "picture:Bidon_Me.BMP unchecked:Form8.CheckBox3 Form2.BitBtn1 top:Form1 =");
        // The code reads Me when VALIDER is pressed, yet the picture is ED: validating settles the
        // code again instead of using the last click.
        row("complexed ion wins whatever the order",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 Form8.CheckBox10 =ED Form8.CheckBox3 =Me Form8.BitBtn1 "
            "picture:Bidon_ED.BMP Form2.BitBtn1");
        row("complexed ion ticked and unticked still gives its code",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 Form8.CheckBox10 Form8.CheckBox10 =ED Form8.BitBtn1 "
            "picture:Bidon_ED.BMP Form2.BitBtn1");
        row("ordinary ion ticked and unticked gives the metal code",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 Form8.CheckBox3 Form8.CheckBox3 Form8.BitBtn1 picture:Bidon_Me.BMP "
            "Form2.BitBtn1");
        // The first visit leaves VALIDER enabled, so the third can validate without touching a
        // box. By then the code is Ox, and only the OUI of Form3 turns it back to Me.
        row("stale oxidant code never chooses the metal canister",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 Form8.CheckBox1 Form8.BitBtn2 top:Form1 =Me "
            "Form1.BitBtn2 Form11.BitBtn2 Form7.BitBtn2 =Ox "
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 =Me enabled:Form8.BitBtn1 Form8.BitBtn1 picture:Bidon_Me.BMP "
            "Form2.BitBtn1");
        row("stale species code never chooses the metal canister",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 Form8.CheckBox9 Form8.BitBtn2 "
            "Form1.BitBtn1 Form6.RadioButton1 Form6.BitBtn2 =Ag "
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 Form8.BitBtn1 picture:Bidon_Me.BMP Form2.BitBtn1");
        // VALIDER stays enabled even after a completed search, so it can be pressed with no box
        // ticked and must still lead to Me.
        row("empty code after a finished search gives the metal canister too",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 Form8.CheckBox5 Form8.BitBtn1 Form2.BitBtn1 = "
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 Form8.BitBtn1 picture:Bidon_Me.BMP Form2.BitBtn1");
        // Unlike the oxidant screen, this one unticks its boxes on ANNULER, though the code stays
        // ED.
        row("ANNULER deep in the chain returns straight to the main screen",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 Form8.CheckBox10 Form8.BitBtn2 top:Form1 =ED unchecked:Form8.CheckBox10");
        row("close box on the metal screen keeps the boxes for the next visit",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 Form8.CheckBox2 Form8.close top:Form1 "
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn2 checked:Form8.CheckBox2 Form8.BitBtn1 picture:Bidon_Me.BMP "
            "Form2.BitBtn1");
        // Choosing an answer leaves the code empty; ab appears only with VALIDER.
        row("pH outside the range to its canister",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn3 top:Form4 = disabled:Form4.BitBtn1 Form4.RadioButton2 = "
            "enabled:Form4.BitBtn1 Form4.BitBtn1 top:Form2 =ab picture:Bidon_ab.BMP Form2.BitBtn1 top:Form1 =");
        row("pH inside the range to the sewer",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn3 Form4.RadioButton1 = Form4.BitBtn1 top:Form5 = "
            "unchecked:Form4.RadioButton1 Form5.BitBtn1 top:Form1 =");
        row("second answer then first goes to the sewer",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn3 Form4.RadioButton2 Form4.RadioButton1 Form4.BitBtn1 top:Form5 "
            "Form5.close top:Form1 =");
        row("first answer then second goes to the canister",
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn3 Form4.RadioButton1 Form4.RadioButton2 Form4.BitBtn1 "
            "picture:Bidon_ab.BMP Form2.BitBtn1");
        // The Ag left by the cancelled species search must vanish when Form4 opens, as its
        // validation may lead to the sewer, where no code applies.
        row("pH screen starts afresh at every opening",
            "Form1.BitBtn1 Form6.RadioButton1 Form6.BitBtn2 =Ag "
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn3 = Form4.RadioButton2 Form4.BitBtn2 top:Form1 = "
            "Form1.BitBtn2 Form11.BitBtn3 Form3.BitBtn3 unchecked:Form4.RadioButton2 disabled:Form4.BitBtn1 "
            "Form4.close top:Form1");
        row("question screens cancelled by their close box",
            "Form1.BitBtn2 Form11.close top:Form1 Form1.BitBtn2 Form11.BitBtn3 Form3.close top:Form1");
    }

    void search()
    {
        QFETCH(QStringList, steps);
        QStringList mismatches;
        LiveFlow screens;
        Script script;
        // Steps are queued, not run in this loop, since an action that opens a modal screen may
        // return only when that screen closes. Mismatches are collected because a QVERIFY inside
        // the lambda would leave only the lambda, and the later steps are still needed to close
        // the screens.
        for (const QString& step : steps)
            script.then([&mismatches, &screens, step] {
                if (const QString problem = RunFlowStep(screens, step); !problem.isEmpty())
                    mismatches << step + QStringLiteral(": ") + problem;
            });
        script.start();
        // A timeout returns from here, so the mismatches gathered so far are not printed.
        QTRY_VERIFY_WITH_TIMEOUT(script.finished(), 20000);
        // Checked before the final state, so that a failing row names its faulty steps first.
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(Form1->takesInput());
    }
};

SORTIVA_TEST_MAIN(FlowTest)
#include "tst_flow.moc"
