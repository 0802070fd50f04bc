// sortiva-poster: the whole decision on one A4 page, drawn from what the
// screens do with the canister pictures of a folder.
//
//   sortiva-poster [--png FILE] [--text FILE] FOLDER [OUTPUT.pdf]

#include "platform/Application.h"
#include "tools/chart/Chart.h"
#include "tools/chart/Explorer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

void Say(const QString& text)
{
    // The text goes in through arg(), so a percent sign in a file name is never read as a printf
    // format.
    std::fputs(qPrintable(QStringLiteral("sortiva-poster : %1\n").arg(text)), stderr);
}

int Usage()
{
    std::fputs("usage : sortiva-poster [--png IMAGE.png] [--text TEXTE.txt] DOSSIER [AFFICHE.pdf]\n"
               "Dessine sur une page A4 toutes les questions de Sortiva et le bidon où mène chaque réponse,\n"
               "avec les images des bidons du DOSSIER (Bidon_Ag.BMP ... Bidon_ab.BMP), le dossier d'où\n"
               "Sortiva serait lancé. AFFICHE.pdf vaut sortiva-poster.pdf par défaut.\n",
        stderr);
    // Exit code 2 marks a bad command line; main returns 1 when the folder or an output fails.
    return 2;
}

bool WriteText(const QString& text, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text.toUtf8();
    // QFile buffers what it is given, so a full disk may show only at the flush; without it the
    // function could report success for a cut-off file.
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

int main(int argc, char** argv)
{
    // The screens are worked offscreen, never shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::PrepareProcess();
    // Qt chooses its platform plugin in this constructor, so the variable must be set before it.
    QApplication qtApplication(argc, argv);
    platform::Application application(qtApplication);
    application.setTitle(QStringLiteral("Sortiva"));

    // QApplication has already taken out the options meant for Qt itself; mid(1) drops the program
    // name.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    QString pngFile;
    QString textFile;
    // Options are read only ahead of the folder: "--png a.png DIR" leaves just DIR for the checks
    // below.
    while (!arguments.isEmpty() && arguments.first().startsWith(QLatin1String("--"))) {
        const QString option = arguments.takeFirst();
        // An option in last place has no value, and takeFirst() must not be called on an empty
        // list.
        if (arguments.isEmpty())
            return Usage();
        if (option == QLatin1String("--png"))
            pngFile = arguments.takeFirst();
        else if (option == QLatin1String("--text"))
            textFile = arguments.takeFirst();
        else
            return Usage();
    }
    if (arguments.isEmpty() || arguments.size() > 2)
        return Usage();

    // Every output is named from where the command was started.
    const QDir started = QDir::current();
    // An empty name stays empty, because the isEmpty() tests further down take it to mean that the
    // output was not asked for.
    const auto outputPath = [&started](const QString& name) { return name.isEmpty() ? name : started.absoluteFilePath(name); };
    const QString pdfFile = outputPath(arguments.size() == 2 ? arguments[1] : QStringLiteral("sortiva-poster.pdf"));
    pngFile = outputPath(pngFile);
    textFile = outputPath(textFile);

    const QString folder = arguments[0];
    // The canister screen opens its pictures from the current directory, so this must come before
    // the exploration and after the output paths are made absolute.
    if (!QFileInfo(folder).isDir() || !QDir::setCurrent(folder)) {
        Say(QStringLiteral("le dossier « %1 » ne peut être ouvert.").arg(folder));
        return 1;
    }

    const ChartDocument chart = ArrangeChart(Explorer().explore());
    // Missing pictures are only reported: the poster is still written and the exit code can still
    // be 0.
    for (const ChartEnd& end : chart.ends) {
        if (!end.error.isEmpty())
            Say(QStringLiteral("%1 : %2 L'affiche montre le bidon sans son image.").arg(end.label, end.error));
        else if (!end.sewer && end.picture.isNull())
            Say(QStringLiteral("%1 : le fichier %2 est vide. L'affiche montre le bidon sans son image.")
                    .arg(end.label, end.pictureFile));
    }

    if (!WriteChartPdf(chart, pdfFile)) {
        Say(QStringLiteral("%1 ne peut être écrit.").arg(pdfFile));
        return 1;
    }
    // At 0.6 pixels per tenth of a millimetre, the 2100 by 2970 page comes to 1260 by 1782 pixels.
    // The format is given outright, so the file's extension does not matter.
    if (!pngFile.isEmpty() && !ChartImage(chart, kReadmePictureScale).save(pngFile, "PNG")) {
        Say(QStringLiteral("%1 ne peut être écrit.").arg(pngFile));
        return 1;
    }
    if (!textFile.isEmpty() && !WriteText(ChartText(chart), textFile)) {
        Say(QStringLiteral("%1 ne peut être écrit.").arg(textFile));
        return 1;
    }
    return 0;
}
