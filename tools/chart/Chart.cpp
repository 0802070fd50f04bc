/*
 * Turns a graph of screens and answers into a one-page decision chart, as plain text, as a PDF or
 * as an image. ArrangeChart walks the graph from its main screen and reduces it to ordered steps
 * plus one shared list of distinct ends, which the options name by index, so that list must keep
 * its order afterwards. ChartText prints this arrangement directly. PaintChart first has LayOut
 * measure everything on the target device, then draws at the places found, so the measuring and
 * drawing functions must use the same fonts, widths and gaps. WriteChartPdf and ChartImage differ
 * in device and scale but share PaintChart.
 */
#include "tools/chart/Chart.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

const QString kSewer = QStringLiteral("Rejet à l'égout");
// Stands in for the button's name when an answer has none.
const QString kCloseBox = QStringLiteral("la case de fermeture d'une fenêtre");

// One answer with a choice text is enough; a screen without answers offers none.
bool OffersChoices(const DecisionGraph& graph, const QString& screen)
{
    const QList<ChartAnswer> answers = graph.answersOf(screen);
    return std::any_of(answers.begin(), answers.end(), [](const ChartAnswer& answer) { return !answer.choice.isEmpty(); });
}

// The sewer returns early with just its flag and label, so its code, picture and error keep their
// defaults. Other ends take label and contents from the spoken text, cut at the first " : ".
ChartEnd EndOf(const ChartState& state)
{
    ChartEnd end;
    if (state.outcome == ChartState::Outcome::Sewer) {
        end.sewer = true;
        end.label = kSewer;
        return end;
    }
    end.code = state.code;
    end.pictureFile = state.pictureFile;
    end.picture = state.picture;
    end.error = state.error;
    // The canister screen names it "Bidon Ag : ions de l'argent".
    end.label = state.spoken.section(QStringLiteral(" : "), 0, 0);
    // Taken from the second section to the last, so a further " : " stays inside the contents.
    // "Bidon Ag : ions de l'argent" gives the label "Bidon Ag" and the contents "ions de
    // l'argent".
    end.contents = state.spoken.section(QStringLiteral(" : "), 1);
    // Nothing spoken leaves no label; the code or the screen's name then keeps the end
    // recognisable, and EndIndex able to tell it from others.
    if (end.label.isEmpty())
        end.label = state.outcome == ChartState::Outcome::Canister
                        ? QStringLiteral("Bidon « %1 »").arg(state.code)
                        : QStringLiteral("Écran %1").arg(state.top);
    return end;
}

// Finds the end or appends it, so that choices with the same outcome share one box. Entries are
// not moved or removed here, which keeps indexes handed out earlier valid.
qsizetype EndIndex(QList<ChartEnd>& ends, const ChartEnd& end)
{
    for (qsizetype index = 0; index < ends.size(); ++index) {
        const ChartEnd& known = ends[index];
        // Contents, picture and error are not compared: when two ends agree on flag, code and
        // label, the details of the first one met are kept.
        if (known.sewer == end.sewer && known.code == end.code && known.label == end.label)
            return index;
    }
    ends << end;
    return ends.size() - 1;
}

// Keeps the order of first appearance, which is the order the notes name the buttons in.
void AddOnce(QStringList& list, const QString& text)
{
    if (!list.contains(text))
        list << text;
}

} // namespace

// Follows the questions from the main screen, gathering steps and ends, then sorts the buttons
// that return to the main screen into restarts and cancels.
ChartDocument ArrangeChart(const DecisionGraph& graph)
{
    ChartDocument chart;
    const auto mainScreen = std::find_if(
        graph.screens.begin(), graph.screens.end(), [](const ChartScreen& screen) { return screen.isMain; });
    // Without a main screen there is no first question, and the chart comes back empty.
    if (mainScreen == graph.screens.end())
        return chart;
    const QString main = mainScreen->name;

    // The questions follow one another by the answer that leads to another
    // question; the answer that leads to a screen of choices alone opens the
    // branch beside.
    QSet<QString> visited;
    // The visited set ends the walk if questions lead back to one another; otherwise it ends when
    // no answer leads to a further question.
    for (QString current = main; !current.isEmpty() && !visited.contains(current);) {
        visited.insert(current);
        // The lookup cannot give null: current is either the main screen, found above, or a target
        // checked against the graph below.
        const ChartScreen& screen = *graph.screen(current);
        ChartStep step;
        step.question = screen.captions;
        step.items = screen.items;
        // A question may carry its choices itself; an answer leading to a separate screen of
        // choices replaces this below.
        QString choosing = OffersChoices(graph, current) ? current : QString();
        QString next;
        for (const ChartAnswer& answer : graph.answersOf(current)) {
            const QString to = answer.after.top;
            // Leaves answers that move on to a known screen: choices are gathered further down,
            // returns to the main screen belong to the notes, and an answer that stays put adds
            // nothing.
            if (!answer.choice.isEmpty() || to == main || to == current || graph.screen(to) == nullptr)
                continue;
            // Tested before the choices, so a screen that asks and also offers choices becomes the
            // next step and not a branch beside this one. If several answers lead to questions,
            // the last one is followed.
            if (graph.screen(to)->asks) {
                next = to;
                step.no = answer.button;
            } else if (OffersChoices(graph, to)) {
                choosing = to;
                step.yes = answer.button;
            }
        }
        if (!choosing.isEmpty()) {
            // The captions stay empty when the choices sit on the question's own screen, since the
            // question already shows them; text and page then leave out the heading.
            if (choosing != current)
                step.choosing = graph.screen(choosing)->captions;
            for (const ChartAnswer& answer : graph.answersOf(choosing)) {
                if (answer.choice.isEmpty())
                    continue;
                // One button is kept for the whole step, that of the last choice read, and it is
                // shown for all the step's options.
                step.validate = answer.button;
                // Two choices leading to the same canister receive the same index here, which
                // later makes their lines meet at one box.
                step.options << ChartOption{answer.choice, EndIndex(chart.ends, EndOf(answer.after))};
            }
        }
        chart.steps << step;
        current = next;
    }

    // Every other answer goes back to the main screen: from an outcome it
    // starts another search, from a question it gives this one up.
    for (const ChartAnswer& answer : graph.answers) {
        if (!answer.choice.isEmpty() || answer.after.top != main || answer.screen == main)
            continue;
        const QString button = answer.button.isEmpty() ? kCloseBox : QStringLiteral("« %1 »").arg(answer.button);
        // A screen counts as an outcome if some answer arrives there with an outcome set; the
        // answer being sorted does not tell this itself, since its own state describes where it
        // leads.
        const bool fromOutcome = std::any_of(graph.answers.begin(), graph.answers.end(), [&](const ChartAnswer& other) {
            return other.after.top == answer.screen && other.after.outcome != ChartState::Outcome::None;
        });
        AddOnce(fromOutcome ? chart.restarts : chart.cancels, button);
    }
    return chart;
}

// --- The text ---

namespace {

// Builds the end of a sentence, such as "Bidon Ag, ions de l'argent", adding the image's file and
// the error when there are any. The sewer's label is lowered because it stands mid-sentence.
QString EndText(const ChartEnd& end)
{
    if (end.sewer)
        return end.label.toLower();
    QString text = end.label;
    if (!end.contents.isEmpty())
        text += QStringLiteral(", ") + end.contents;
    if (!end.pictureFile.isEmpty())
        text += QStringLiteral(" (image %1)").arg(end.pictureFile);
    if (!end.error.isEmpty())
        text += QStringLiteral(" ; l'image ne peut être montrée : %1").arg(end.error);
    return text;
}

// Joins the names as French does: A, B and C give "A, B ou C", a single name comes back as it is,
// and an empty list gives an empty text.
QString Either(const QStringList& buttons)
{
    QStringList all = buttons;
    if (all.size() < 2)
        return all.join(QString());
    const QString last = all.takeLast();
    return all.join(QStringLiteral(", ")) + QStringLiteral(" ou ") + last;
}

// Where the answers that end no search lead.
QStringList Notes(const ChartDocument& chart)
{
    QStringList notes;
    if (!chart.cancels.isEmpty())
        notes << QStringLiteral("À toute question, %1 : retour à la première question, rien n'est collecté.")
                     .arg(Either(chart.cancels));
    if (!chart.restarts.isEmpty())
        notes << QStringLiteral("Sur l'écran du bidon ou de l'égout, %1 : nouvelle recherche.").arg(Either(chart.restarts));
    return notes;
}

} // namespace

// Expects the option indexes to match chart.ends, as ArrangeChart leaves them.
QString ChartText(const ChartDocument& chart)
{
    QStringList lines;
    lines << QStringLiteral("SORTIVA : OÙ VA LE DÉCHET ?")
          << QStringLiteral("Déchet liquide d'origine minérale. Les questions dans l'ordre où Sortiva les pose.")
          << QString();
    for (qsizetype index = 0; index < chart.steps.size(); ++index) {
        const ChartStep& step = chart.steps[index];
        lines << QStringLiteral("Question %1. %2").arg(index + 1).arg(step.question.join(QLatin1Char(' ')));
        for (const QString& item : step.items)
            lines << QStringLiteral("  - ") + item;
        // Options under a "yes" line go one level deeper, four spaces in place of two, to show
        // that they depend on that answer.
        QString indent = QStringLiteral("  ");
        if (!step.yes.isEmpty()) {
            lines << QStringLiteral("  %1 : %2").arg(step.yes, step.choosing.join(QLatin1Char(' ')));
            indent += QStringLiteral("  ");
        }
        for (const ChartOption& option : step.options) {
            // The four texts go into one arg call, which replaces all places in a single pass, so
            // a percent sign in a choice's text is not taken for a place to fill.
            lines << QStringLiteral("%1- %2, puis %3 : %4.")
                         .arg(indent, option.text, step.validate, EndText(chart.ends[option.end]));
        }
        // Indexes count from 0 and questions from 1, so the step after index 0 is question 2.
        if (!step.no.isEmpty())
            lines << QStringLiteral("  %1 : question %2.").arg(step.no).arg(index + 2);
        lines << QString();
    }
    lines << Notes(chart);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// --- The page ---

namespace {

// Every length in tenths of a millimetre.
constexpr int kMargin = 80;
// Questions span 80 to 680, choices 770 to 1370, and ends start at 1530. The gap of 90 holds the
// arrow with its answer, the gap of 160 the vertical lines to the ends; widening a column eats
// into them.
constexpr int kColumnA = kMargin;
constexpr int kColumnAWidth = 600;
constexpr int kColumnB = 770;
constexpr int kColumnBWidth = 600;
constexpr int kColumnC = 1530;
constexpr int kColumnCWidth = kPageWidth - kMargin - kColumnC;
constexpr int kPad = 16;
constexpr int kEndHeight = 180;
constexpr int kEndGap = 12;
constexpr int kPictureWidth = 120;
// The box less its padding above and below: 180 - 2 * 16 = 148.
constexpr int kPictureHeight = kEndHeight - 2 * kPad;
constexpr int kStepGap = 56;
constexpr int kJunctionStep = 16;

const QColor kInk(0x20, 0x20, 0x20);
const QColor kQuestionFill(0xff, 0xf4, 0xd0);
const QColor kChoiceFill(0xe2, 0xee, 0xfb);
const QColor kSewerFill(0xdf, 0xf2, 0xdc);
const QColor kErrorInk(0xb0, 0x00, 0x00);

// Sized in pixels, which are the page's own units here, so that the text keeps its proportion to
// the boxes; point sizes would follow the device's resolution instead.
QFont Font(int pixels, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    // The same shapes on paper and in the picture.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

// Every kind of text on the page.
struct Fonts {
    QFont title = Font(58, true);
    QFont lead = Font(28, false, true);
    QFont question = Font(30, true);
    QFont item = Font(26);
    QFont arrow = Font(27, true);
    QFont endLabel = Font(32, true);
    QFont note = Font(24, false, true);
};

// Built at the first call, not at program start, because fonts need the application object to
// exist.
const Fonts& PageFonts()
{
    static const Fonts fonts;
    return fonts;
}

// Measured as the device draws it: a PDF spaces its lines otherwise than a
// picture does.
int TextHeight(QPaintDevice* device, const QFont& font, int width, const QString& text)
{
    if (text.isEmpty())
        return 0;
    // The width alone makes the text wrap; the height is just far more than a block needs.
    const QRectF box
        = QFontMetricsF(font, device).boundingRect(QRectF(0, 0, width, 100000), Qt::TextWordWrap, text);
    // Rounded up, so that a fraction of a unit does not let the next block touch this one.
    return int(std::ceil(box.height()));
}

// A block of wrapped text; returns the height it took.
int DrawText(QPainter& painter, const QFont& font, const QRect& area, const QString& text, const QColor& colour = kInk)
{
    // The area's own height is ignored and callers pass 0; the height is measured here with the
    // same function the layout uses, so both agree.
    const int height = TextHeight(painter.device(), font, area.width(), text);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(area.left(), area.top(), area.width(), height), Qt::TextWordWrap, text);
    return height;
}

void DrawBox(QPainter& painter, const QRect& box, const QColor& fill)
{
    painter.setPen(QPen(kInk, 4));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 14, 14);
    // Otherwise the fill would stay on the painter and colour later shapes, such as the dashed
    // frame of a missing picture.
    painter.setBrush(Qt::NoBrush);
}

// A line through the points, with an arrowhead at the last.
void DrawArrow(QPainter& painter, const QList<QPoint>& points)
{
    // Needs at least two points, since the direction of the head comes from the last two.
    painter.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolyline(points.data(), int(points.size()));
    const QPointF tip = points.last();
    const QPointF from = points[points.size() - 2];
    // The head follows the last segment. For a line running right the angle is 0, and the two back
    // corners lie about 18 units behind the tip and 8 above and below it.
    const double angle = std::atan2(tip.y() - from.y(), tip.x() - from.x());
    const double length = 20;
    const double spread = 0.42;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - length * QPointF(std::cos(angle - spread), std::sin(angle - spread)));
    head.lineTo(tip - length * QPointF(std::cos(angle + spread), std::sin(angle + spread)));
    head.closeSubpath();
    painter.fillPath(head, kInk);
}

QString Bulleted(const QString& text)
{
    return QStringLiteral("• ") + text;
}

QString ValidateNote(const ChartStep& step)
{
    return QStringLiteral("puis « %1 »").arg(step.validate);
}

// Where one step's boxes and ends go, below a given top.
struct StepPlace {
    QRect question;
    QRect choices;
    // Runs parallel to the step's options: the middle at an index belongs to the option at that
    // index.
    QList<int> optionMiddles;
    QList<QPair<qsizetype, int>> endMiddles; // the ends placed with this step
    int bottom = 0;
};

// Must add up the same padding, gaps of 4 and texts that DrawQuestion uses, or the text would run
// out of its box.
int QuestionHeight(QPaintDevice* device, const ChartStep& step)
{
    const int inner = kColumnAWidth - 2 * kPad;
    int height = kPad + TextHeight(device, PageFonts().question, inner, step.question.join(QLatin1Char(' ')));
    for (const QString& item : step.items)
        height += 4 + TextHeight(device, PageFonts().item, inner, Bulleted(item));
    return height + kPad;
}

// The placed set is shared by all steps: an end gets its box beside the first step that leads to
// it, and later steps draw their lines to that same box.
StepPlace PlaceStep(QPaintDevice* device, const ChartStep& step, int top, QSet<qsizetype>& placed)
{
    StepPlace place;
    place.question = QRect(kColumnA, top, kColumnAWidth, QuestionHeight(device, step));
    place.bottom = place.question.bottom();
    if (step.options.isEmpty())
        return place;

    const int inner = kColumnBWidth - 2 * kPad;
    int y = top + kPad;
    // This running height has to match DrawChoices: 8 after the heading, 6 after an option. The
    // middles taken from it are where the lines to the ends start.
    if (!step.choosing.isEmpty())
        y += TextHeight(device, PageFonts().question, inner, step.choosing.join(QLatin1Char(' '))) + 8;
    for (const ChartOption& option : step.options) {
        const int height = TextHeight(device, PageFonts().item, inner, Bulleted(option.text));
        place.optionMiddles << y + height / 2;
        y += height + 6;
    }
    y += TextHeight(device, PageFonts().note, inner, ValidateNote(step)) + kPad;
    place.choices = QRect(kColumnB, top, kColumnBWidth, y - top);

    // Each canister sits level with the choices that lead to it, as far as
    // the canisters above leave room.
    int endTop = top;
    for (qsizetype index = 0; index < step.options.size(); ++index) {
        const qsizetype end = step.options[index].end;
        if (placed.contains(end))
            continue;
        placed.insert(end);
        // Averages the middles of all this step's options that share the end; count is at least 1,
        // because the option at index matches itself.
        int sum = 0;
        int count = 0;
        for (qsizetype other = 0; other < step.options.size(); ++other) {
            if (step.options[other].end == end) {
                sum += place.optionMiddles[other];
                ++count;
            }
        }
        // The average gives way when the box would overlap the one above. Options at 300 and 400
        // ask for 350, but with endTop at 320 the middle becomes 320 + 90 = 410, and the next box
        // may start at 410 + 90 + 12 = 512.
        const int middle = std::max(sum / count, endTop + kEndHeight / 2);
        place.endMiddles << qMakePair(end, middle);
        endTop = middle + kEndHeight / 2 + kEndGap;
    }
    // Takes off the gap added after the last end. If no end was placed here, this value lies above
    // the step's top and the boxes decide.
    place.bottom = std::max({place.bottom, place.choices.bottom(), endTop - kEndGap});
    return place;
}

void DrawQuestion(QPainter& painter, const ChartStep& step, const QRect& box)
{
    DrawBox(painter, box, kQuestionFill);
    const int inner = box.width() - 2 * kPad;
    int y = box.top() + kPad;
    y += DrawText(painter, PageFonts().question, QRect(box.left() + kPad, y, inner, 0), step.question.join(QLatin1Char(' ')));
    // The gap of 4 is counted twice on purpose: once to place the text, once to move y past it.
    for (const QString& item : step.items)
        y += 4 + DrawText(painter, PageFonts().item, QRect(box.left() + kPad, y + 4, inner, 0), Bulleted(item));
}

void DrawChoices(QPainter& painter, const ChartStep& step, const StepPlace& place)
{
    const QRect& box = place.choices;
    DrawBox(painter, box, kChoiceFill);
    const int inner = box.width() - 2 * kPad;
    int y = box.top() + kPad;
    if (!step.choosing.isEmpty())
        y += DrawText(painter, PageFonts().question, QRect(box.left() + kPad, y, inner, 0), step.choosing.join(QLatin1Char(' ')))
             + 8;
    // Advances as PlaceStep does, which keeps the lines level with the options they leave from.
    for (const ChartOption& option : step.options)
        y += DrawText(painter, PageFonts().item, QRect(box.left() + kPad, y, inner, 0), Bulleted(option.text)) + 6;
    DrawText(painter, PageFonts().note, QRect(box.left() + kPad, y, inner, 0), ValidateNote(step));
}

// The box is centred on the given middle, and inside it the text is centred too, beside the
// picture or, for the sewer, from the left padding.
void DrawEnd(QPainter& painter, const ChartEnd& end, int middle)
{
    const QRect box(kColumnC, middle - kEndHeight / 2, kColumnCWidth, kEndHeight);
    DrawBox(painter, box, end.sewer ? kSewerFill : QColor(Qt::white));
    int textLeft = box.left() + kPad;
    if (!end.sewer) {
        const QRect frame(box.left() + kPad, box.top() + kPad, kPictureWidth, kPictureHeight);
        if (!end.picture.isNull()) {
            // Shrinks or enlarges the picture to fit the frame without distorting it, then centres
            // it there.
            const QSize size = end.picture.size().scaled(frame.size(), Qt::KeepAspectRatio);
            const QRect target(frame.center() - QPoint(size.width() / 2, size.height() / 2), size);
            painter.drawImage(target, end.picture);
        } else {
            // A dashed red frame marks the place of a picture that could not be had; the error, if
            // any, is written beside it.
            painter.setPen(QPen(kErrorInk, 3, Qt::DashLine));
            painter.drawRect(frame);
        }
        textLeft = frame.right() + kPad;
    }
    const int width = box.right() - kPad - textLeft;
    const int labelHeight = TextHeight(painter.device(), PageFonts().endLabel, width, end.label);
    const int detailHeight = TextHeight(painter.device(), PageFonts().item, width, end.contents)
                             + TextHeight(painter.device(), PageFonts().item, width, end.error);
    // Centres label, gap and details as one block. Empty contents or error measure 0 and so take
    // no room.
    int y = middle - (labelHeight + 6 + detailHeight) / 2;
    y += DrawText(painter, PageFonts().endLabel, QRect(textLeft, y, width, 0), end.label) + 6;
    y += DrawText(painter, PageFonts().item, QRect(textLeft, y, width, 0), end.contents);
    DrawText(painter, PageFonts().item, QRect(textLeft, y, width, 0), end.error, kErrorInk);
}

struct PageLayout {
    int titleBottom = 0;
    QList<StepPlace> steps;
    // Maps an index in chart.ends to the middle of its box, across all steps, so that a step can
    // find an end placed by an earlier one.
    QMap<qsizetype, int> endMiddles;
    int bottom = 0;
};

QString Footnote(const ChartDocument& chart)
{
    return Notes(chart).join(QLatin1Char('\n'));
}

const QString kTitle = QStringLiteral("Sortiva : où va le déchet ?");
const QString kLead = QStringLiteral(
    "Déchet liquide d'origine minérale. Les questions dans l'ordre où Sortiva les pose, et où mène chaque réponse.");

// Measures without drawing, from the title down to the footnote. The device must be the one
// painted on, since line heights differ between devices.
PageLayout LayOut(QPaintDevice* device, const ChartDocument& chart)
{
    PageLayout layout;
    const int width = kPageWidth - 2 * kMargin;
    // Title, gap of 8 and lead repeat what PaintChart draws; the 40 separates them from the first
    // question.
    int y = kMargin + TextHeight(device, PageFonts().title, width, kTitle) + 8 + TextHeight(device, PageFonts().lead, width, kLead) + 40;
    layout.titleBottom = y;
    QSet<qsizetype> placed;
    for (const ChartStep& step : chart.steps) {
        StepPlace place = PlaceStep(device, step, y, placed);
        for (const auto& [end, middle] : place.endMiddles)
            layout.endMiddles.insert(end, middle);
        y = place.bottom + kStepGap;
        layout.steps << place;
    }
    // The gap after the last step is replaced by 30 before the footnote. PaintChart finds the
    // footnote's top by taking its height off this bottom again.
    layout.bottom = y - kStepGap + 30 + TextHeight(device, PageFonts().note, width, Footnote(chart));
    return layout;
}

} // namespace

void PaintChart(QPainter& painter, const ChartDocument& chart)
{
    const PageLayout layout = LayOut(painter.device(), chart);
    // Paired with the restore at the end, so the caller gets back its own scale, pen and font.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A longer decision than ours still fits the page, smaller.
    const double fit = std::min(1.0, double(kPageHeight - kMargin) / layout.bottom);
    // Multiplies the scale the caller set. A chart twice as tall as the room is drawn at 0.5 in
    // both directions; a short one is not enlarged.
    painter.scale(fit, fit);

    const int width = kPageWidth - 2 * kMargin;
    int y = kMargin;
    y += DrawText(painter, PageFonts().title, QRect(kMargin, y, width, 0), kTitle) + 8;
    DrawText(painter, PageFonts().lead, QRect(kMargin, y, width, 0), kLead);

    for (qsizetype index = 0; index < chart.steps.size(); ++index) {
        const ChartStep& step = chart.steps[index];
        const StepPlace& place = layout.steps[index];
        DrawQuestion(painter, step, place.question);

        if (!step.options.isEmpty()) {
            DrawChoices(painter, step, place);
            const int level = place.question.top() + 50;
            DrawArrow(painter, {QPoint(place.question.right(), level), QPoint(place.choices.left(), level)});
            painter.setFont(PageFonts().arrow);
            painter.drawText(QRect(place.question.right(), level - 44, place.choices.left() - place.question.right(), 40),
                             Qt::AlignCenter, step.yes);
            // One line from every choice to its end, each end on a vertical
            // of its own, the first end's furthest right, so that no two
            // lines cross.
            QList<qsizetype> ends;
            for (const ChartOption& option : step.options) {
                if (!ends.contains(option.end))
                    ends << option.end;
            }
            for (qsizetype order = 0; order < ends.size(); ++order) {
                // The first end's vertical stands at 1500, the next at 1484, and so on leftwards.
                // The ninth, at 1372, is the last to clear the choices box, which ends at 1370.
                const int junction = kColumnC - 30 - int(order) * kJunctionStep;
                // Read from the whole layout and not from this step's place, because the end may
                // have been placed beside an earlier step.
                const int endMiddle = layout.endMiddles.value(ends[order]);
                for (qsizetype option = 0; option < step.options.size(); ++option) {
                    if (step.options[option].end != ends[order])
                        continue;
                    const int from = place.optionMiddles[option];
                    DrawArrow(painter, {QPoint(place.choices.right(), from), QPoint(junction, from),
                                           QPoint(junction, endMiddle), QPoint(kColumnC, endMiddle)});
                }
            }
        }
        // The last step has no question below it. The arrow may be long, as the next question
        // starts under the tallest column of this step.
        if (index + 1 < chart.steps.size()) {
            const QRect& next = layout.steps[index + 1].question;
            const int x = place.question.center().x();
            DrawArrow(painter, {QPoint(x, place.question.bottom()), QPoint(x, next.top())});
            painter.setFont(PageFonts().arrow);
            painter.setPen(kInk);
            painter.drawText(QRect(x + 14, place.question.bottom(), 200, next.top() - place.question.bottom()),
                             Qt::AlignLeft | Qt::AlignVCenter, step.no);
        }
    }
    // Drawn outside the loop over steps, once per end, however many steps lead to it.
    for (auto end = layout.endMiddles.cbegin(); end != layout.endMiddles.cend(); ++end)
        DrawEnd(painter, chart.ends[end.key()], end.value());

    DrawText(painter, PageFonts().note, QRect(kMargin, layout.bottom - TextHeight(painter.device(), PageFonts().note, width, Footnote(chart)), width, 0),
             Footnote(chart));
    painter.restore();
}

// Gives false when painting cannot begin, for instance on a file that cannot be opened, and
// otherwise what ending the painting reports.
bool WriteChartPdf(const ChartDocument& chart, const QString& fileName)
{
    QPdfWriter writer(fileName);
    writer.setTitle(kTitle);
    writer.setCreator(QStringLiteral("Sortiva"));
    // No margins on the writer, since kMargin already keeps them inside the drawing. The page and
    // the resolution are set before painting begins, so that they hold for this first page.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // One dot a tenth of a millimetre.
    writer.setResolution(254);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    PaintChart(painter, chart);
    return painter.end();
}

// The scale is in pixels per tenth of a millimetre: at 0.5 a length of 600 units takes 300 pixels.
QImage ChartImage(const ChartDocument& chart, double scale)
{
    QImage image(int(std::lround(kPageWidth * scale)), int(std::lround(kPageHeight * scale)), QImage::Format_RGB32);
    // A new image holds undefined pixels, and PaintChart does not paint the background.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    PaintChart(painter, chart);
    return image;
}
