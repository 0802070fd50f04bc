// The decision chart: what the explorer records from the real screens is
// every way through the decision the reference model knows, a change in a
// screen's handler shows on the chart, the README's picture is the chart as
// drawn now, and the poster is one A4 page naming every end.

#include "outcomes/Bidon_Tox.h"
#include "screens/Esp_tox.h"
#include "search/CodeBidon.h"
#include "tests/support/FlowModel.h"
#include "tests/support/TestMain.h"
#include "tools/chart/Chart.h"
#include "tools/chart/Explorer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace {

const QString kReadmePicture = QStringLiteral(SORTIVA_SOURCE_DIR "/docs/chart/sortiva-decision.png");

// Gives the state as "[Form2 =Ag Bidon_Ag.BMP]", or "[Form6 =]" with no code and no picture.
// WaysOf and WalkModel both write their states through it, so that recorded and expected ways can
// be compared as plain strings.
QString StateText(const QString& top, const QString& code, const QString& picture)
{
    return QStringLiteral("[%1 =%2%3]").arg(top, code, picture.isEmpty() ? QString() : QLatin1Char(' ') + picture);
}

// A way as "Form1.BitBtn1 [Form6 =] Form6.RadioButton1 [Form6 =Ag] ...".
QStringList WaysOf(const DecisionGraph& graph)
{
    QStringList ways;
    for (const ChartWay& way : graph.ways) {
        QStringList words;
        // The state at an index is the one that follows the action at that index, so states must
        // be at least as long as actions. WalkModel pairs them the same way, reading its model
        // after each apply.
        for (qsizetype index = 0; index < way.actions.size(); ++index) {
            const ChartState& state = way.states[index];
            words << way.actions[index] << StateText(state.top, state.code, state.pictureFile);
        }
        ways << words.join(QLatin1Char(' '));
    }
    // The test looks ways up with contains, so sorting serves only to list the differences in a
    // steady order.
    ways.sort();
    return ways;
}

// The model's ways, found by giving on every screen the answers a user has:
// each choice followed by VALIDER, each other enabled button, the close box.
void WalkModel(const QList<FlowAction>& path, QStringList& ways)
{
    // Each call replays its whole path on a fresh model, so the branches tried from one screen
    // cannot disturb each other. The recursion ends only because every way comes back to Form1;
    // screens that led to one another in a circle would keep it going without end.
    FlowModel model;
    QStringList words;
    for (const FlowAction& action : path) {
        model.apply(action);
        words << action.text() << StateText(model.topScreen(), model.code(), model.shownPicture());
    }
    const QString screen = model.topScreen();
    // The empty path also stands on Form1, but it is the start and not an end: without the first
    // test the walk would stop before its first click.
    if (!path.isEmpty() && screen == QLatin1String("Form1")) {
        ways << words.join(QLatin1Char(' '));
        return;
    }
    const auto click = [&screen](const QString& control) { return FlowAction{screen, FlowAction::Kind::Click, control}; };
    QString valider;
    QStringList choices;
    for (const QString& control : model.clickableControls(screen)) {
        const QString name = screen + QLatin1Char('.') + control;
        if (FlowModel::validers().contains(name))
            valider = control;
        if (model.toggles().contains(name))
            choices << control;
    }
    // One choice is made per way, then validated: Form6.RadioButton1 followed by VALIDER is one
    // way, Form6.RadioButton3 followed by VALIDER another. Several boxes ticked together are not
    // walked.
    for (const QString& choice : choices)
        WalkModel(path + QList<FlowAction>{click(choice), click(valider)}, ways);
    for (const QString& control : model.clickableControls(screen)) {
        // On a screen with choices VALIDER has already been pressed after each of them, so it is
        // left out here. On a screen without choices it counts as an ordinary button.
        const bool isValider = control == valider && !choices.isEmpty();
        if (!choices.contains(control) && !isValider && model.isEnabled(screen + QLatin1Char('.') + control))
            WalkModel(path + QList<FlowAction>{click(control)}, ways);
    }
    // Form1 has no closing step, since it is where ways begin and end.
    if (screen != QLatin1String("Form1"))
        WalkModel(path + QList<FlowAction>{{screen, FlowAction::Kind::CloseBox, {}}}, ways);
}

// Returns what the program printed, or "failed: " and its error output when it did not start, took
// over 60 seconds or gave a non-zero exit code. Callers search the text for what they expect, so a
// failure shows up in their own message.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Holds the real screens' recorded ways against the reference model, then checks the text, picture
// and poster made from them. The screens are explored once, in initTestCase, and the arranged
// chart is shared by the tests that follow; the planted handler test explores again for itself,
// and the laboratory test runs the poster command as a separate process.
class ChartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The canister screen opens its pictures from the current directory.
        QVERIFY2(QDir::setCurrent(QStringLiteral(SORTIVA_PICTURE_DIR)), SORTIVA_PICTURE_DIR);
        // This has to follow the change of directory, because the exploration opens the canister
        // screen and its pictures.
        m_graph = Explorer().explore();
        m_chart = ArrangeChart(m_graph);
    }

    void everyWayOfTheModelAndNoOther()
    {
        QStringList expected;
        WalkModel({}, expected);
        expected.sort();
        const QStringList recorded = WaysOf(m_graph);
        QStringList differences;
        // Both directions are needed: this loop finds ways the screens have lost, the next one
        // ways they have gained.
        for (const QString& way : expected) {
            if (!recorded.contains(way))
                differences << QStringLiteral("missing: ") + way;
        }
        for (const QString& way : recorded) {
            if (!expected.contains(way))
                differences << QStringLiteral("not in the model: ") + way;
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    }

    // Each end is reached on the screens and named as the canister screen
    // names it.
    void everyEndOnTheChart_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("contents");
        for (const char* code : {"Ag", "I2", "Hg", "Ba", "Fl", "CN", "As", "Ox", "Me", "ED", "ab"}) {
            // The spoken text is cut at its first " : ", the label before it and the contents
            // after it. A further " : " would stay in the contents.
            const QString spoken = TForm2::SpokenCanister(QStringLiteral("Bidon_%1.BMP").arg(QLatin1String(code)));
            QTest::newRow(code) << spoken.section(QStringLiteral(" : "), 0, 0) << spoken.section(QStringLiteral(" : "), 1);
        }
        // The sewer has no canister to name it, so its label is written out here and its contents
        // are empty.
        QTest::newRow("sewer") << QStringLiteral("Rejet à l'égout") << QString();
    }

    void everyEndOnTheChart()
    {
        QFETCH(QString, label);
        QFETCH(QString, contents);
        const auto end = std::find_if(
            m_chart.ends.begin(), m_chart.ends.end(), [&label](const ChartEnd& known) { return known.label == label; });
        // Leaves the test when the label is unknown, before the iterator is dereferenced below.
        QVERIFY2(end != m_chart.ends.end(), qPrintable(label));
        QCOMPARE(end->contents, contents);
        QCOMPARE(end->error, QString());
        // The sewer must be without a picture, and every other end must have one.
        QCOMPARE(end->picture.isNull(), end->sewer);
        QVERIFY(ChartText(m_chart).contains(label, Qt::CaseInsensitive));
    }

    // Mercury written as barium by a handler re-wired here: the chart sends
    // mercury to the barium canister and is drawn differently.
    void plantedHandlerChangesTheChart()
    {
        Explorer planted;
        // The hook is set before explore() so that the new connection is in place when the ways
        // are recorded.
        planted.setOnScreensCreated([] {
            auto* mercury = Form6->findChild<QRadioButton*>(QStringLiteral("RadioButton3"));
            QObject::connect(mercury, &QRadioButton::toggled, Form6, [](bool checked) {
                // toggled is also emitted when the button is unchecked. Without this test, moving
                // from mercury to another species would write Ba as well.
                if (checked)
                    CodeBidon = QStringLiteral("Ba");
            });
        });
        const ChartDocument chart = ArrangeChart(planted.explore());
        const QString text = ChartText(chart);
        QVERIFY2(text.contains(QStringLiteral("- des ions du mercure, puis VALIDER : Bidon Ba, ions baryum")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Bidon Hg")));
        // Both images are drawn at the same scale, so a difference comes from the charts and not
        // from their size.
        QVERIFY(ChartImage(chart, kReadmePictureScale) != ChartImage(m_chart, kReadmePictureScale));
    }

    void readmePictureIsTheChartAsDrawnNow()
    {
        const QImage fresh = ChartImage(m_chart, kReadmePictureScale);
        // Images in different pixel formats compare as unequal, so the file is brought to the
        // fresh picture's format first. A file that cannot be read gives a null image and fails
        // the comparison too.
        const QImage committed = QImage(kReadmePicture).convertToFormat(fresh.format());
        if (committed != fresh) {
            // The path starts from the picture folder, which initTestCase made the current
            // directory.
            const QString redrawn = QDir::current().absoluteFilePath(QStringLiteral("../chart/sortiva-decision.png"));
            QFAIL(qPrintable(QStringLiteral("%1 is not the chart the screens give now; the build drew it in %2")
                                 .arg(kReadmePicture, redrawn)));
        }
    }

    void posterIsOneA4PageNamingEveryEnd()
    {
        QTemporaryDir scratch;
        const QString pdf = scratch.filePath(QStringLiteral("poster.pdf"));
        QVERIFY(WriteChartPdf(m_chart, pdf));
        const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
        // The line break in the pattern matters: without it 10 or 12 pages would also match.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
        // The "-" sends the text to standard output. simplified() turns line breaks into single
        // spaces, so a name the page wraps after "Bidon" is still found.
        const QString text = Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
        QStringList names = {QStringLiteral("Rejet à l'égout")};
        for (const char* code : {"Ag", "I2", "Hg", "Ba", "Fl", "CN", "As", "Ox", "Me", "ED", "ab"})
            names << QStringLiteral("Bidon ") + QLatin1String(code);
        for (const QString& name : names)
            QVERIFY2(text.contains(name), qPrintable(name + QStringLiteral(" is not on the poster:\n") + text));
    }

    // A laboratory's folder with one picture missing and one broken: the
    // command says which, and still makes the poster, with the canisters
    // named and the pictures it could read.
    void labFolderWithBadPictures()
    {
        QTemporaryDir lab;
        const QDir pictures(QStringLiteral(SORTIVA_PICTURE_DIR));
        for (const QString& file : pictures.entryList({QStringLiteral("Bidon_*.BMP")}, QDir::Files))
            QVERIFY(QFile::copy(pictures.filePath(file), lab.filePath(file)));
        QVERIFY(QFile::remove(lab.filePath(QStringLiteral("Bidon_Ag.BMP"))));
        QFile broken(lab.filePath(QStringLiteral("Bidon_Hg.BMP")));
        // Truncating leaves a file that opens but holds no bitmap, so it gives a reading error
        // where the removed file gives an opening error.
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("not a bitmap");
        broken.close();

        QProcess poster;
        // The "." and "affiche.pdf" given to the command are resolved in the laboratory's folder.
        poster.setWorkingDirectory(lab.path());
        poster.start(QStringLiteral(SORTIVA_POSTER), {QStringLiteral("."), QStringLiteral("affiche.pdf")});
        QVERIFY(poster.waitForFinished(120000));
        const QString said = QString::fromUtf8(poster.readAllStandardError());
        // Bad pictures are reported on the error output but do not make the command fail.
        QCOMPARE(poster.exitCode(), 0);
        QVERIFY2(said.contains(QStringLiteral("Bidon Ag : Ne peut ouvrir le fichier Bidon_Ag.BMP.")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("Bidon Hg : Erreur de lecture du flux.")), qPrintable(said));
        const QString text
            = Run(QStringLiteral("pdftotext"), {lab.filePath(QStringLiteral("affiche.pdf")), QStringLiteral("-")}).simplified();
        QVERIFY2(text.contains(QStringLiteral("Ne peut ouvrir le fichier Bidon_Ag.BMP")), qPrintable(text));
        // The silver canister keeps its contents on the poster though its picture is gone.
        QVERIFY(text.contains(QStringLiteral("ions de l'argent")));

        QProcess missing;
        // A folder that does not exist is an error, unlike a bad picture in one that does: exit
        // code 1.
        missing.start(QStringLiteral(SORTIVA_POSTER), {lab.filePath(QStringLiteral("absent"))});
        QVERIFY(missing.waitForFinished(60000));
        QCOMPARE(missing.exitCode(), 1);
        QVERIFY(QString::fromUtf8(missing.readAllStandardError()).contains(QStringLiteral("ne peut être ouvert")));
    }

private:
    DecisionGraph m_graph;
    ChartDocument m_chart;
};

SORTIVA_TEST_MAIN(ChartTest)
#include "tst_chart.moc"
