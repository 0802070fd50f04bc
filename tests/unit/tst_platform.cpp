// The window rules every screen relies on: modal chains, Close, activation,
// the error box, the click rules of buttons, check boxes and radio buttons.

#include "platform/Application.h"
#include "platform/Screen.h"
#include "platform/Form.h"
#include "platform/LayoutUnits.h"
#include "platform/BackingStoreRelease.h"
#include "tests/support/Script.h"
#include "tests/support/TestMain.h"
#include "widgets/TBitBtn.h"

#include <QBackingStore>
#include <QPainter>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

namespace {

// A screen with one button that, like the question screens, marks its screen
// closed and then opens the next one.
class ChainScreen : public platform::Form {
public:
    // The default name lets CreateForm make one in programMainWindow, where no name is passed.
    explicit ChainScreen(const QString& name = QStringLiteral("program"))
    {
        setObjectName(name);
        setWindowTitle(name);
        resize(200, 100);
        next = new QPushButton(QStringLiteral("&Suivant"), this);
        next->setGeometry(10, 10, 100, 30);
        // Close comes first and only marks a modal screen; ShowModal then runs inside this click
        // handler, so the handler returns only when the screen above has closed. With first,
        // second and third linked, three such calls end up nested. A screen with a null opens,
        // such as third, simply closes.
        onClick(next, [this] {
            Close();
            if (opens != nullptr)
                opens->ShowModal();
        });
    }

    void FormActivate() override
    {
        // Counted before the throw, so an activation that fails still counts as one.
        ++activations;
        if (failOnActivate)
            throw platform::PlatformError(QStringLiteral("Ne peut ouvrir le fichier Bidon_Ag.BMP"));
    }
    void FormClose() override { ++closings; }

    using Form::onChange;
    using Form::onChecked;
    using Form::onClick;

    QPushButton* next = nullptr;
    // The screen that next opens, or null. It is a plain pointer, since the fixture owns both ends
    // of the link.
    ChainScreen* opens = nullptr;
    int activations = 0;
    int closings = 0;
    bool failOnActivate = false;
};

// The program's main window, made by the application as the start-up makes
// it; the fixture's own screens are made directly.
ChainScreen* programMainWindow()
{
    // Made once and kept for the whole run, unlike the fixture's screens, so a test that shows it
    // must hide it again. CreateForm fills the pointer through its argument.
    static ChainScreen* screen = nullptr;
    if (screen == nullptr)
        platform::Application::current()->CreateForm(screen);
    return screen;
}

} // namespace

// Each test starts with four new screens: main is shown and active, the others are hidden, and the
// buttons link first to second and second to third. ShowModal returns only when its screen closes,
// so a test queues its steps in a Script and starts that before the call.
class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and again before each data row.
    void init()
    {
        main = std::make_unique<ChainScreen>(QStringLiteral("main"));
        first = std::make_unique<ChainScreen>(QStringLiteral("first"));
        second = std::make_unique<ChainScreen>(QStringLiteral("second"));
        third = std::make_unique<ChainScreen>(QStringLiteral("third"));
        first->opens = second.get();
        second->opens = third.get();
        main->show();
        // The tests on focus, keys and ownership start from an active window, and activation
        // arrives from the window system some time after show.
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
    }

    void cleanup()
    {
        // Taken down from the top of the chain, so that an opener outlives the screens whose
        // windows it may own.
        third.reset();
        second.reset();
        first.reset();
        main.reset();
    }

    // Each step runs inside the modal loop opened by the step before it. Closing third lets
    // second's click handler return, which lets second close, and so on down to main.
    void chainUnwindsToTheMainWindowWhenTheTopScreenCloses()
    {
        Script script;
        QStringList seen;
        script
            .then([&] {
                QVERIFY(first->isVisible() && first->takesInput());
                QVERIFY(main->isVisible() && !main->takesInput());
                first->next->click();
            })
            .then([&] {
                // The opener marked itself closed yet stays visible beneath,
                // taking no input, until the screen above it closes.
                QVERIFY(first->isVisible() && !first->takesInput());
                // Close sets the result at once, but FormClose waits until the screen really
                // closes: here first already says mrCancel while its closings is still 0.
                QCOMPARE(first->modalResult(), int(platform::mrCancel));
                QCOMPARE(first->closings, 0);
                second->next->click();
            })
            .then([&] {
                QVERIFY(third->takesInput());
                QVERIFY(!second->takesInput() && !first->takesInput() && !main->takesInput());
                third->Close();
                seen << QStringLiteral("third closed");
            });
        script.start();
        // Returns only after the whole chain has unwound, because second and third run inside
        // first's click handler.
        QCOMPARE(first->ShowModal(), int(platform::mrCancel));

        // A step that never ran would have checked nothing, so the script must have reached its
        // end.
        QVERIFY(script.finished());
        QCOMPARE(seen, QStringList{QStringLiteral("third closed")});
        for (ChainScreen* screen : {first.get(), second.get(), third.get()}) {
            QVERIFY2(!screen->isVisible(), qPrintable(screen->objectName()));
            QCOMPARE(screen->activations, 1);
            QCOMPARE(screen->closings, 1);
            QVERIFY(!screen->isInModalLoop());
        }
        QVERIFY(main->takesInput());
        // The screens hide at once, but the window system reports the new active window later,
        // hence the retry.
        QTRY_VERIFY(main->isActiveWindow());
    }

    // The same screen is opened three times, and both counters must equal the visit number after
    // each: a missed or doubled handler puts them out of step.
    void activationRunsOncePerOpening()
    {
        for (int visit = 1; visit <= 3; ++visit) {
            Script script;
            script.then([&] { third->Close(); });
            script.start();
            third->ShowModal();
            QCOMPARE(third->activations, visit);
            QCOMPARE(third->closings, visit);
        }
    }

    void eachScreenIsOwnedByItsOpener()
    {
        QList<QWindow*> owners;
        Script script;
        script.then([&] { first->next->click(); })
            .then([&] { second->next->click(); })
            .then([&] {
                // The owners are read while all three screens are open. Going from first to third
                // gives main, first, second, the order compared below.
                for (ChainScreen* screen : {first.get(), second.get(), third.get()}) {
                    owners << screen->windowHandle()->transientParent();
                    // A dialog, which taskbars list under its owner, with
                    // every box of the title bar still there.
                    QCOMPARE(screen->windowType(), Qt::Dialog);
                    QVERIFY(screen->windowFlags().testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
                }
                third->Close();
            });
        script.start();
        first->ShowModal();
        QVERIFY(script.finished());
        QCOMPARE(owners, (QList<QWindow*>{main->windowHandle(), first->windowHandle(), second->windowHandle()}));
        // Opened with show rather than ShowModal, main keeps the type of an ordinary window.
        QCOMPARE(main->windowType(), Qt::Window);
    }

    void screenOpenedAsTheLastOneHidesBelongsToTheMainWindow()
    {
        ChainScreen* const mainWindow = programMainWindow();
        mainWindow->show();
        // The window outlives this test, and a failed check returns early, so hiding it is left to
        // the guard.
        const auto hideMainWindow = qScopeGuard([mainWindow] { mainWindow->hide(); });
        QVERIFY(QTest::qWaitForWindowActive(mainWindow));

        // The window system's word on the keys comes late: on X11 a screen
        // just closed can be named active after it has hidden (the keys
        // passed through it as the chain closed), when a quick click on the
        // main window opens the next one.
        Script closing;
        closing.then([&] { first->Close(); });
        closing.start();
        // This first visit gives the screen a window that has been shown and hidden again, which
        // is then named active by hand to bring about the late report.
        first->ShowModal();
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(first.get());
        QT_WARNING_POP
        QCOMPARE(QApplication::activeWindow(), first.get());

        // From here on, a Qt warning that mentions a transient parent fails the test, even if the
        // owner read below is right.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("transient parent")));
        QWindow* owner = nullptr;
        Script reopening;
        reopening.then([&] {
            owner = first->windowHandle()->transientParent();
            first->Close();
        });
        reopening.start();
        first->ShowModal();
        QVERIFY(reopening.finished());
        // The owner must be the program's main window, neither first itself, which Qt still named
        // active at the opening, nor the fixture's main, which is visible too.
        QCOMPARE(owner, mainWindow->windowHandle());
        QTRY_VERIFY(mainWindow->isActiveWindow());
    }

    void reopenedScreenPaintsOnlyOnceActivated()
    {
        // A control whose look the activation handler resets, as the species
        // screen unticks its answers: no paint may show the last visit's.
        struct Probe : QWidget {
            using QWidget::QWidget;
            // Must be set before the first paint, since calling an empty std::function throws. The
            // probe's parent is still hidden when it is set.
            std::function<void()> painted;
            void paintEvent(QPaintEvent*) override { painted(); }
        };
        auto* probe = new Probe(third.get());
        probe->setGeometry(10, 50, 50, 40);
        // The probe's handler reads this variable by reference, so the loop below must count with
        // it and not with one of its own.
        int visit = 0;
        QList<int> stalePaints;
        // The activations fall one short of the visit until FormActivate has run. On visit 2 the
        // count is still 1 before activation, so a paint at that moment records 2.
        probe->painted = [&] {
            if (third->activations < visit)
                stalePaints << visit;
        };
        for (visit = 1; visit <= 3; ++visit) {
            Script script;
            // Closing waits until the screen is visible, or a visit might end with nothing shown.
            script.then([&] { QTRY_VERIFY(third->isVisible()); third->Close(); });
            script.start();
            third->ShowModal();
        }
        QCOMPARE(stalePaints, QList<int>{});
    }

    // FormActivate throws, yet the exception does not leave ShowModal: it becomes a box over the
    // screen. The second step runs once the box is gone and finds the screen open and taking
    // input.
    void errorInActivationIsReportedAndTheScreenStaysOpen()
    {
        third->failOnActivate = true;
        QString text;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Script script;
        script
            .then([&] {
                // The box is the topmost modal window while it is up, so Qt names it and not
                // third.
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box != nullptr);
                text = box->text();
                title = box->windowTitle();
                icon = box->icon();
                QCOMPARE(box->buttons().size(), 1);
                // Owned by the screen it reports on, which shows beneath it.
                QCOMPARE(box->windowHandle()->transientParent(), third->windowHandle());
                // A widget with updates off paints nothing, so they must be on again by now or the
                // screen under the box would stay blank.
                QVERIFY(third->updatesEnabled());
                box->button(QMessageBox::Ok)->click();
            })
            .then([&] {
                QVERIFY(third->isVisible() && third->takesInput());
                third->Close();
            });
        script.start();
        third->ShowModal();
        // The error was thrown without a full stop; the box adds it by the rule that errorBoxText
        // checks.
        QCOMPARE(text, QStringLiteral("Ne peut ouvrir le fichier Bidon_Ag.BMP."));
        QCOMPARE(title, QStringLiteral("Sortiva"));
        QCOMPARE(icon, QMessageBox::Critical);
        QVERIFY(!third->isVisible());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("visible screen") << QStringLiteral("visible");
        QTest::newRow("disabled screen") << QStringLiteral("disabled");
    }
    // ShowModal must throw before it activates anything, so the activation count stays at 0.
    void refusals()
    {
        QFETCH(QString, situation);
        if (situation == QLatin1String("visible"))
            third->show();
        else
            third->setEnabled(false);
        try {
            third->ShowModal();
            QFAIL("a screen that cannot be made modal was opened");
        } catch (const platform::PlatformError& error) {
            // Both rows expect this one message, even the row where the screen is disabled and not
            // visible.
            QCOMPARE(error.message(), QStringLiteral("Ne peut rendre modale une fenêtre visible"));
        }
        QCOMPARE(third->activations, 0);
    }

    // Giving the focus to a control that cannot hold it is an error with a message, not a request
    // quietly ignored.
    void disabledControlCannotTakeTheFocus()
    {
        third->next->setEnabled(false);
        try {
            third->setActiveControl(third->next);
            QFAIL("a disabled control took the focus");
        } catch (const platform::PlatformError& error) {
            QCOMPARE(error.message(), QStringLiteral("Ne peut focaliser une fenêtre désactivée ou invisible"));
        }
    }

    // A stop is added only when the last character sorts after the full stop, 0x2E. The letter e
    // (0x65) and the digit 5 (0x35) do, so they get one; the closing bracket (0x29) and the
    // exclamation mark (0x21) do not. A final full stop is not after itself, and an empty message
    // stays empty.
    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter gets a full stop") << "Image bitmap incorrecte" << "Image bitmap incorrecte.";
        QTest::newRow("digit sorts after the stop") << "Erreur 5" << "Erreur 5.";
        QTest::newRow("full stop kept single") << "Fin." << "Fin.";
        QTest::newRow("bracket sorts before the stop") << "Erreur (5)" << "Erreur (5)";
        QTest::newRow("exclamation sorts before the stop") << "Erreur !" << "Erreur !";
        QTest::newRow("empty") << "" << "";
    }
    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(platform::ErrorBoxText(message), shown);
    }

    // As on the screens' VALIDER buttons: the handler calls Close.
    void buttonModalResultReachesTheWindowBeforeItsHandler()
    {
        // Starts at a value other than mrOk, so a handler that never ran cannot pass.
        int seenByHandler = -1;
        int handlerRuns = 0;
        auto* validate = new TBitBtn(third.get());
        validate->setText(QStringLiteral("  &VALIDER"));
        validate->setModalResult(platform::mrOk);
        QCOMPARE(validate->property("modalResult").toInt(), int(platform::mrOk));
        third->onClick(validate, [&] {
            ++handlerRuns;
            seenByHandler = third->modalResult();
            third->Close();
        });
        Script script;
        script.then([&] { validate->click(); });
        script.start();
        // The click puts mrOk in the window first, and the handler sees it; the handler's Close
        // then replaces it with mrCancel, and that is what the caller gets.
        QCOMPARE(third->ShowModal(), int(platform::mrCancel));
        QCOMPARE(handlerRuns, 1);
        QCOMPARE(seenByHandler, int(platform::mrOk));
    }

    void checkBoxHandlerRunsOnEveryChange()
    {
        auto* box = new QCheckBox(QStringLiteral("boîte"), main.get());
        // A child added to a window already on show stays hidden until it is shown itself.
        box->show();
        int runs = 0;
        main->onChange(box, [&] { ++runs; });
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(runs, 2);
        // A change from code runs the handler just as a click does, but setting the state the box
        // already has runs nothing: the count goes to 3 here and stays there on the repeat.
        platform::SetChecked(box, true);
        QCOMPARE(runs, 3);
        platform::SetChecked(box, true);
        QCOMPARE(runs, 3);
        platform::SetChecked(box, false);
        QCOMPARE(runs, 4);
    }

    void radioHandlerRunsOnlyWhenItBecomesChecked()
    {
        // Radio buttons with the same parent exclude each other, so the pair gets a parent of its
        // own.
        auto* group = new QWidget(main.get());
        auto* one = new QRadioButton(QStringLiteral("un"), group);
        auto* two = new QRadioButton(QStringLiteral("deux"), group);
        two->move(0, 30);
        group->show();
        int oneRuns = 0;
        int twoRuns = 0;
        main->onChecked(one, [&] { ++oneRuns; });
        main->onChecked(two, [&] { ++twoRuns; });
        // The focus policy follows the check mark: an unchecked button takes the focus by click
        // only, a checked one by Tab as well.
        QCOMPARE(one->focusPolicy(), Qt::ClickFocus);

        QTest::mouseClick(one, Qt::LeftButton);
        QCOMPARE(oneRuns, 1);
        QCOMPARE(one->focusPolicy(), Qt::StrongFocus);
        // Clicking the button that is already checked changes nothing, so its handler stays quiet.
        QTest::mouseClick(one, Qt::LeftButton);
        QCOMPARE(oneRuns, 1);

        QTest::mouseClick(two, Qt::LeftButton);
        QVERIFY(!one->isChecked());
        // Losing the mark to the other button does not count as a run for this one.
        QCOMPARE(oneRuns, 1);
        QCOMPARE(twoRuns, 1);

        // Cleared from code: really unchecked, and nothing runs.
        platform::SetChecked(two, false);
        // Qt ignores a plain setChecked(false) on the checked button of an exclusive group, so
        // SetChecked has to do more to leave both empty.
        QVERIFY(!one->isChecked() && !two->isChecked());
        QCOMPARE(twoRuns, 1);
        QCOMPARE(two->focusPolicy(), Qt::ClickFocus);

        platform::SetChecked(two, true);
        // Checking from code does run the handler, unlike clearing.
        QCOMPARE(twoRuns, 2);
    }

    void disablingTheFocusedControlLeavesNoFocus()
    {
        main->next->setFocus();
        QVERIFY(main->next->hasFocus());
        platform::SetEnabled(main->next, false);
        // The window must not remember the disabled button, nor hand the focus to another control.
        QCOMPARE(main->focusWidget(), nullptr);
    }

    // A bare letter presses the button whose caption marks it with an ampersand, with or without
    // Shift and without Alt. Escape and Enter press nothing here.
    void keysOnAScreen()
    {
        int clicks = 0;
        auto* letter = new QPushButton(QStringLiteral("&Lettre"), main.get());
        letter->setGeometry(10, 50, 100, 30);
        letter->show();
        main->onClick(letter, [&] { ++clicks; });
        // The focus sits on another button, so the letter has to find its target by the caption
        // and not by the focus.
        main->next->setFocus();
        QTest::keyClick(main.get(), Qt::Key_Escape);
        QTest::keyClick(main.get(), Qt::Key_Return);
        QCOMPARE(clicks, 0);
        QTest::keyClick(main.get(), Qt::Key_L);
        QCOMPARE(clicks, 1);
        QTest::keyClick(main.get(), Qt::Key_L, Qt::ShiftModifier);
        QCOMPARE(clicks, 2);
        // The focus stays where it was.
        QCOMPARE(main->focusWidget(), main->next);
        letter->setEnabled(false);
        QTest::keyClick(main.get(), Qt::Key_L);
        QCOMPARE(clicks, 2);
        // None of the keys, Escape included, may have closed the window.
        QVERIFY(main->isVisible());
    }

    void layoutScale()
    {
        // 120 is the value the layout was designed at, so its ratio is exactly 1.
        const platform::LayoutScale design = platform::LayoutScaleFor(120);
        QCOMPARE(design.windowFontPixels, 13);
        QCOMPARE(design.ratio, 1.0);
        const platform::LayoutScale large = platform::LayoutScaleFor(240);
        QCOMPARE(large.windowFontPixels, 26);
        // The ratio is only near 2 at twice the design value, so a range is checked, while the
        // font size doubles exactly from 13 to 26.
        QVERIFY(large.ratio > 1.8 && large.ratio < 2.2);
        // Edges are rounded, not sizes: two controls that touch keep touching.
        const double ratio = 0.8;
        // The left edge 3 scales to 2.4 and becomes 2; the shared edge 12 scales to 9.6 and
        // becomes 10 in both rectangles. Rounding the width instead, 7.2 to 7, would end the left
        // one at 9 and open a gap of one pixel.
        const QRect left = platform::ScaleRect(QRect(3, 3, 9, 9), ratio);
        const QRect right = platform::ScaleRect(QRect(12, 3, 9, 9), ratio);
        QCOMPARE(left.left() + left.width(), right.left());
    }

    void busyCursorGoesUpAndDownAtOnce()
    {
        platform::SetBusyCursor(true);
        QVERIFY(QApplication::overrideCursor() != nullptr);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Asked for twice, it goes down at the first arrow.
        platform::SetBusyCursor(true);
        // Qt stacks override cursors, so two pushes would need two pops; a single false must clear
        // the cursor here.
        platform::SetBusyCursor(false);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // Handling the pending events shows that nothing queued puts the cursor back.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void hiddenWindowGivesBackItsImageAfterItsRest_data()
    {
        // The rest is far longer or far shorter than the time hidden, so a
        // loaded machine cannot turn one row into the other. A window shown
        // with its image prepared ahead must still be painted whole into it.
        QTest::addColumn<int>("restMilliseconds");
        QTest::addColumn<int>("hiddenMilliseconds");
        QTest::addColumn<bool>("givenBack");
        QTest::addColumn<bool>("prepared");
        QTest::newRow("opened again before the rest") << 60000 << 50 << false << false;
        QTest::newRow("rested") << 100 << 400 << true << false;
        QTest::newRow("prepared, opened again before the rest") << 60000 << 50 << false << true;
        QTest::newRow("prepared, rested") << 100 << 400 << true << true;
    }
    // The window is shown, hidden for a while and shown again. The size of its backing store tells
    // whether the image was given back, and a grab of the screen tells whether the second showing
    // was painted whole.
    void hiddenWindowGivesBackItsImageAfterItsRest()
    {
        QFETCH(int, restMilliseconds);
        QFETCH(int, hiddenMilliseconds);
        QFETCH(bool, givenBack);
        QFETCH(bool, prepared);
        const QColor colour(0x12, 0x80, 0x40);
        const QColor childColour(0xC0, 0x20, 0x90);
        const QRect childPlace(10, 20, 30, 40);
        QWidget window;
        // Without automatic filling a child shows its parent's background, and the final picture
        // could not tell whether the child had been painted.
        const auto fill = [](QWidget& widget, const QColor& with) {
            QPalette colours = widget.palette();
            colours.setColor(QPalette::Window, with);
            widget.setPalette(colours);
            widget.setAutoFillBackground(true);
        };
        fill(window, colour);
        window.resize(120, 80);
        QWidget child(&window);
        fill(child, childColour);
        child.setGeometry(childPlace);
        auto* image = new platform::BackingStoreRelease(&window, std::chrono::milliseconds(restMilliseconds));
        const auto show = [&] {
            window.show();
            // Called before the window is exposed: the image must have its full size already,
            // without waiting for a paint.
            if (prepared) {
                image->prepare();
                QCOMPARE(window.backingStore()->size(), window.size());
            }
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_COMPARE(window.backingStore()->size(), window.size());
        };
        show();
        // Kept from before the hiding, as the size that a retained image must still have.
        const QSize shownSize = window.size();

        window.hide();
        // The wait runs the event loop, so a rest that ends in this time can take effect.
        QTest::qWait(hiddenMilliseconds);
        QCOMPARE(window.backingStore()->size() != shownSize, givenBack);

        // Shown again, the window is whole whether its image was kept or not.
        show();
        // The grab is retried because the screen may show the paint late. Both pictures are in the
        // same format, so that they compare pixel by pixel.
        QTRY_COMPARE(window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32),
                     [&] {
                         QImage whole(window.size(), QImage::Format_RGB32);
                         whole.fill(colour);
                         // The temporary painter ends with this statement, before the picture is
                         // returned.
                         QPainter(&whole).fillRect(childPlace, childColour);
                         return whole;
                     }());
    }

private:
    // The fixture owns the four screens through these pointers; the links between screens are
    // plain pointers and end with them.
    std::unique_ptr<ChainScreen> main;
    std::unique_ptr<ChainScreen> first;
    std::unique_ptr<ChainScreen> second;
    std::unique_ptr<ChainScreen> third;
};

SORTIVA_TEST_MAIN(PlatformTest)
#include "tst_platform.moc"
