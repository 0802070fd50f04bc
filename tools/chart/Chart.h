#pragma once

#include "tools/chart/DecisionGraph.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QPainter;

// The decision arranged for reading: the questions in the order the program
// asks them, each with the choices its "yes" opens and where each choice
// ends, then where every way back leads.

struct ChartEnd {
    bool sewer = false;
    QString code;
    QString label; // "Bidon Ag", or "Rejet à l'égout"
    QString contents; // what goes into the canister
    QString pictureFile;
    QImage picture;
    QString error; // why the picture could not be read
};

struct ChartOption {
    QString text;
    qsizetype end = -1; // into ChartDocument::ends
};

// One question and the branch beside it.
struct ChartStep {
    QStringList question;
    QStringList items;
    QString yes; // the button that opens the choices, empty when the question offers them itself
    QStringList choosing; // the choosing screen's captions
    QString validate;
    QList<ChartOption> options;
    QString no; // the button that goes on to the next step, empty on the last
};

struct ChartDocument {
    QList<ChartStep> steps;
    QList<ChartEnd> ends;
    QStringList cancels; // the buttons that give up a search
    QStringList restarts; // the outcome screens' buttons that start another
};

ChartDocument ArrangeChart(const DecisionGraph& graph);

// The chart in reading order, for screen readers and plain printers.
QString ChartText(const ChartDocument& chart);

// The chart on one A4 page, in tenths of a millimetre.
inline constexpr int kPageWidth = 2100;
inline constexpr int kPageHeight = 2970;
void PaintChart(QPainter& painter, const ChartDocument& chart);

// The poster as a one-page A4 PDF; false when the file cannot be written.
bool WriteChartPdf(const ChartDocument& chart, const QString& fileName);

// The page as a picture, at the given pixels per tenth of a millimetre.
QImage ChartImage(const ChartDocument& chart, double scale);
// The scale of the picture in the README.
inline constexpr double kReadmePictureScale = 0.6;
