// Draws the eleven canister pictures that the canister screen shows, one per
// canister code, and saves them as BMP files in the folder given on the
// command line:
//
//     make_canisters <output folder>
//
// Each picture is a plastic collection canister (body, carrying handle,
// screw cap) in a colour of its own, with a label that gives its code, what
// goes into it and a hazard pictogram. The output is the same, byte for byte,
// on every run.

#include "search/Canisters.h"
#include "system/CarriedFonts.h"

#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 330;
const QColor kBackground(0xF0, 0xF0, 0xF0);
const QString kFontFamily = QStringLiteral("Liberation Sans");

using search::Canister;
using search::Hazard;

QFont LabelFont(int pixels, bool bold)
{
    QFont font(kFontFamily);
    font.setPixelSize(pixels);
    font.setBold(bold);
    // Plain greyscale edges, so the pictures do not depend on the
    // subpixel layout of the machine that draws them.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// A moulded plastic surface lit from the left: lighter near the left edge,
// darker towards the right.
QLinearGradient PlasticShading(const QColor& colour, qreal left, qreal right)
{
    QLinearGradient gradient(left, 0, right, 0);
    gradient.setColorAt(0.0, colour.darker(125));
    gradient.setColorAt(0.18, colour.lighter(135));
    gradient.setColorAt(0.45, colour);
    gradient.setColorAt(1.0, colour.darker(150));
    return gradient;
}

void DrawFloorShadow(QPainter& painter)
{
    QRadialGradient shadow(QPointF(80, 320), 70);
    shadow.setColorAt(0.0, QColor(0, 0, 0, 90));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(QRectF(8, 310, 144, 18));
}

void DrawHandle(QPainter& painter, const QColor& body)
{
    QPainterPath outer;
    outer.addRoundedRect(QRectF(20, 22, 82, 70), 20, 20);
    QPainterPath grip;
    grip.addRoundedRect(QRectF(33, 36, 56, 28), 12, 12);
    painter.setPen(QPen(body.darker(180), 1.5));
    painter.setBrush(PlasticShading(body, 20, 102));
    painter.drawPath(outer.subtracted(grip));
}

void DrawSpout(QPainter& painter, const QColor& body, const QColor& cap)
{
    // The neck, moulded with the body.
    painter.setPen(QPen(body.darker(180), 1.5));
    painter.setBrush(PlasticShading(body, 110, 136));
    painter.drawRect(QRectF(110, 56, 26, 28));

    // The screw cap, with its grip ridges and tamper ring.
    const QRectF capRect(103, 28, 40, 30);
    painter.setPen(QPen(cap.darker(200), 1.5));
    painter.setBrush(PlasticShading(cap, capRect.left(), capRect.right()));
    painter.drawRoundedRect(capRect, 4, 4);
    painter.setPen(QPen(cap.darker(160), 1.2));
    for (qreal x = capRect.left() + 5; x < capRect.right() - 2; x += 4)
        painter.drawLine(QPointF(x, capRect.top() + 4), QPointF(x, capRect.bottom() - 4));
    painter.setPen(QPen(cap.darker(200), 1.2));
    painter.setBrush(PlasticShading(cap.darker(115), 106, 140));
    painter.drawRoundedRect(QRectF(106, 56, 34, 7), 2, 2);
}

void DrawBody(QPainter& painter, const QColor& body)
{
    const QRectF bodyRect(12, 76, 136, 242);
    painter.setPen(QPen(body.darker(180), 2));
    painter.setBrush(PlasticShading(body, bodyRect.left(), bodyRect.right()));
    painter.drawRoundedRect(bodyRect, 16, 16);

    // Moulded ribs across the shoulder and the foot.
    painter.setPen(QPen(body.darker(135), 1.5));
    for (const qreal y : {88.0, 94.0, 304.0, 310.0})
        painter.drawLine(QPointF(bodyRect.left() + 10, y), QPointF(bodyRect.right() - 10, y));

    // A soft highlight down the left side.
    QLinearGradient shine(20, 0, 34, 0);
    shine.setColorAt(0.0, QColor(255, 255, 255, 0));
    shine.setColorAt(0.5, QColor(255, 255, 255, 110));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    painter.drawRoundedRect(QRectF(20, 100, 14, 196), 7, 7);
}

// Pictogram symbols are drawn in a box from -50 to 50 on each axis.

void DrawSkullAndCrossbones(QPainter& painter)
{
    const QPointF boneEnds[] = {{-36, 10}, {36, 42}, {36, 10}, {-36, 42}};
    painter.setPen(QPen(Qt::black, 9, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(boneEnds[0], boneEnds[1]);
    painter.drawLine(boneEnds[2], boneEnds[3]);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QPointF end : boneEnds) {
        painter.drawEllipse(end + QPointF(-3, -4), 6, 6);
        painter.drawEllipse(end + QPointF(3, 4), 6, 6);
    }
    painter.drawEllipse(QPointF(0, -20), 25, 23);
    painter.drawRoundedRect(QRectF(-15, -6, 30, 18), 5, 5);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(-10, -20), 7, 8);
    painter.drawEllipse(QPointF(10, -20), 7, 8);
    painter.drawPolygon(QPolygonF({QPointF(0, -10), QPointF(-4, -3), QPointF(4, -3)}));
    painter.setPen(QPen(Qt::white, 2));
    for (const qreal x : {-6.0, 0.0, 6.0})
        painter.drawLine(QPointF(x, 4), QPointF(x, 12));
}

void DrawFlameOverCircle(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 9));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(0, 22), 18, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(-40, 42, 80, 8));

    // Three tongues of flame rising from the top of the ring.
    QPainterPath flame;
    flame.moveTo(-26, 4);
    flame.cubicTo(-36, -10, -30, -22, -22, -34);
    flame.cubicTo(-20, -24, -14, -20, -10, -18);
    flame.cubicTo(-14, -32, -6, -42, 2, -52);
    flame.cubicTo(4, -38, 10, -30, 12, -22);
    flame.cubicTo(16, -26, 20, -30, 22, -38);
    flame.cubicTo(34, -22, 34, -8, 26, 4);
    flame.cubicTo(14, -4, -14, -4, -26, 4);
    painter.drawPath(flame);
}

void DrawCorrosion(QPainter& painter)
{
    // Two test tubes, tilted, pouring drops.
    for (const int side : {-1, 1}) {
        painter.save();
        painter.translate(side * 22, -30);
        painter.rotate(side * -40);
        painter.setPen(QPen(Qt::black, 4));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(-7, -22, 14, 40), 7, 7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(-7, 2, 14, 16), 7, 7);
        painter.restore();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (const qreal y : {-4.0, 8.0})
            painter.drawEllipse(QPointF(side * 30, y), 3.5, 4.5);
    }
    // Left, a surface eaten away; right, a hand with a burn.
    QPainterPath surface;
    surface.addRect(QRectF(-48, 20, 40, 16));
    QPainterPath bite;
    bite.addEllipse(QPointF(-30, 20), 9, 7);
    painter.drawPath(surface.subtracted(bite));
    QPainterPath hand;
    hand.addRoundedRect(QRectF(6, 22, 42, 14), 6, 6);
    hand.addRoundedRect(QRectF(2, 14, 18, 10), 5, 5);
    QPainterPath burn;
    burn.addEllipse(QPointF(30, 22), 7, 5);
    painter.drawPath(hand.simplified().subtracted(burn));
    painter.drawRect(QRectF(-50, 40, 100, 7));
}

void DrawExclamationMark(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygonF({{-9, -42}, {9, -42}, {4, 18}, {-4, 18}}));
    painter.drawEllipse(QPointF(0, 32), 8, 8);
}

void DrawDeadTreeAndFish(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 7, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-24, 40), QPointF(-24, -40));
    painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-24, -8), QPointF(-44, -30));
    painter.drawLine(QPointF(-24, -20), QPointF(-6, -42));
    painter.drawLine(QPointF(-24, 6), QPointF(-6, -14));
    painter.drawLine(QPointF(-34, -19), QPointF(-46, -14));
    painter.drawLine(QPointF(-50, 44), QPointF(50, 44));

    // A fish floating belly up.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(14, 28), 24, 11);
    painter.drawPolygon(QPolygonF({QPointF(32, 28), QPointF(50, 14), QPointF(50, 42)}));
    painter.setPen(QPen(Qt::white, 2.5));
    painter.drawLine(QPointF(-2, 22), QPointF(6, 30));
    painter.drawLine(QPointF(6, 22), QPointF(-2, 30));
}

// A hazard pictogram: a black symbol on white, in a diamond with a red border.
void DrawPictogram(QPainter& painter, QPointF centre, qreal radius, Hazard hazard)
{
    const QPolygonF diamond({centre + QPointF(0, -radius), centre + QPointF(radius, 0),
                             centre + QPointF(0, radius), centre + QPointF(-radius, 0)});
    painter.setPen(QPen(QColor(0xD0, 0x10, 0x10), radius * 0.14, Qt::SolidLine, Qt::SquareCap,
                        Qt::MiterJoin));
    painter.setBrush(Qt::white);
    painter.drawPolygon(diamond);

    painter.save();
    painter.translate(centre);
    painter.scale(radius * 0.62 / 50, radius * 0.62 / 50);
    switch (hazard) {
    case Hazard::Toxic:
        DrawSkullAndCrossbones(painter);
        break;
    case Hazard::Oxidising:
        DrawFlameOverCircle(painter);
        break;
    case Hazard::Corrosive:
        DrawCorrosion(painter);
        break;
    case Hazard::Harmful:
        DrawExclamationMark(painter);
        break;
    case Hazard::Environment:
        DrawDeadTreeAndFish(painter);
        break;
    }
    painter.restore();
}

// The largest font, from `largest` pixels down, in which the text fits the
// box when wrapped at word boundaries.
QFont FittingFont(const QString& text, const QRectF& box, int largest)
{
    for (int pixels = largest; pixels > 8; --pixels) {
        const QFont font = LabelFont(pixels, true);
        const QRectF needed = QFontMetricsF(font).boundingRect(
            box, Qt::AlignCenter | Qt::TextWordWrap, text);
        if (needed.width() <= box.width() && needed.height() <= box.height())
            return font;
    }
    return LabelFont(8, true);
}

void DrawLabel(QPainter& painter, const Canister& canister)
{
    const QColor body(canister.body);
    const QRectF label(24, 108, 112, 198);
    painter.setPen(QPen(body.darker(200), 1.5));
    painter.setBrush(QColor(0xFC, 0xFC, 0xF8));
    painter.drawRoundedRect(label, 6, 6);

    // The code, white on a band of the canister's colour.
    const QRectF band(label.left() + 4, label.top() + 4, label.width() - 8, 50);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body.darker(150));
    painter.drawRoundedRect(band, 4, 4);
    painter.setPen(Qt::white);
    painter.setFont(LabelFont(44, true));
    painter.drawText(band, Qt::AlignCenter, canister.code.toString());

    const QString contents = canister.contents.toString();
    const QRectF textBox(label.left() + 6, band.bottom() + 4, label.width() - 12, 70);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    painter.setFont(FittingFont(contents, textBox, 16));
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextWordWrap, contents);

    DrawPictogram(painter, QPointF(label.center().x(), label.bottom() - 34), 29, canister.hazard);
}

QImage DrawCanister(const Canister& canister)
{
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    picture.fill(kBackground);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawFloorShadow(painter);
    const QColor body(canister.body);
    DrawHandle(painter, body);
    DrawSpout(painter, body, QColor(canister.cap));
    DrawBody(painter, body);
    DrawLabel(painter, canister);
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    platform::AddCarriedFonts();
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_canisters <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "make_canisters: cannot create %s\n", argv[1]);
        return 1;
    }
    if (QFontInfo(LabelFont(12, false)).family() != kFontFamily)
        std::fprintf(stderr, "make_canisters: warning: font \"%s\" not found, labels will differ\n",
                     qPrintable(kFontFamily));

    for (const Canister& canister : search::kCanisters) {
        const QString fileName = folder.filePath(canister.pictureFile.toString());
        if (!DrawCanister(canister).save(fileName, "BMP")) {
            std::fprintf(stderr, "make_canisters: cannot write %s\n", qPrintable(fileName));
            return 1;
        }
    }
    return 0;
}
