#include "style/ClassicStyle.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

#include <array>

namespace platform {

namespace {

constexpr int kCheckBoxSide = 13;
constexpr int kRadioSide = 12;
// The caption starts this far in from the frame's left edge, and the line
// stops this short of the text on each side.
constexpr int kCaptionInset = 8;
constexpr int kCaptionGap = 2;
constexpr int kStopIconSide = 32;

// The radio mark, pixel by pixel: 'o' the outer ring, 'i' the inner ring,
// 'f' the field and 'd' the dot of a checked button (drawn over the field).
// Each ring is dark up and to the left of the diagonal, light below it.
constexpr std::array<const char*, kRadioSide> kRadioMark = {
    "....oooo....",
    "..ooiiiioo..",
    ".oiiffffiio.",
    ".oiffffffio.",
    "oifffddfffio",
    "oiffddddffio",
    "oiffddddffio",
    "oifffddfffio",
    ".oiffffffio.",
    ".oiiffffiio.",
    "..ooiiiioo..",
    "....oooo....",
};

// The colour of the field of a check box or radio button: white to take a
// mark, the face while pressed or disabled.
QColor fieldColour(const QStyleOption& option)
{
    const bool active = (option.state & QStyle::State_Enabled) && !(option.state & QStyle::State_Sunken);
    return option.palette.color(active ? QPalette::Base : QPalette::Button);
}

// The tick and the dot take the desktop's text colour: a control's own font
// colour is its caption's.
QColor markColour(const QStyleOption& option)
{
    if (!(option.state & QStyle::State_Enabled))
        return option.palette.color(QPalette::Dark);
    return QGuiApplication::palette().color(QPalette::Text);
}

// A square of the given side centred in the option's rectangle.
QRect centredSquare(const QRect& area, int side)
{
    return QRect(area.left() + (area.width() - side) / 2, area.top() + (area.height() - side) / 2, side, side);
}

void drawCheckBoxMark(const QStyleOption& option, QPainter& painter)
{
    const QRect box = centredSquare(option.rect, kCheckBoxSide);
    const QBrush field(fieldColour(option));
    qDrawWinPanel(&painter, box, option.palette, true, &field);
    if (!(option.state & (QStyle::State_On | QStyle::State_NoChange)))
        return;
    // The tick: three pixels thick, down from the left, then up to the right.
    painter.setPen(QPen(option.state & QStyle::State_NoChange ? option.palette.color(QPalette::Dark)
                                                              : markColour(option), 0));
    const QPoint origin = box.topLeft();
    for (int row = 0; row < 3; ++row) {
        painter.drawLine(origin + QPoint(3, 5 + row), origin + QPoint(5, 7 + row));
        painter.drawLine(origin + QPoint(5, 7 + row), origin + QPoint(9, 3 + row));
    }
}

void drawRadioMark(const QStyleOption& option, QPainter& painter)
{
    const QRect box = centredSquare(option.rect, kRadioSide);
    const QPalette& colours = option.palette;
    const bool checked = option.state & QStyle::State_On;
    for (int y = 0; y < kRadioSide; ++y) {
        for (int x = 0; x < kRadioSide; ++x) {
            const bool upperLeft = x + y < kRadioSide - 1;
            QColor colour;
            switch (kRadioMark[size_t(y)][x]) {
            case 'o':
                colour = colours.color(upperLeft ? QPalette::Dark : QPalette::Light);
                break;
            case 'i':
                colour = colours.color(upperLeft ? QPalette::Shadow : QPalette::Midlight);
                break;
            case 'f':
                colour = fieldColour(option);
                break;
            case 'd':
                colour = checked ? markColour(option) : fieldColour(option);
                break;
            default:
                continue;
            }
            painter.fillRect(QRect(box.left() + x, box.top() + y, 1, 1), colour);
        }
    }
}

// The classic focus rectangle: a frame of every other pixel.
void drawDottedFrame(QPainter& painter, const QRect& frame, const QColor& colour)
{
    QPen dots(colour, 0);
    dots.setDashPattern({1, 1});
    painter.save();
    painter.setPen(dots);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.restore();
}

// A raised 3D panel; pressed, a flat one inside a dark frame. The default or
// focused button has a frame of its own around it.
void drawButtonBevel(const QStyleOptionButton& button, QPainter& painter)
{
    QRect face = button.rect;
    const QPalette& colours = button.palette;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    if ((button.features & QStyleOptionButton::DefaultButton) || (button.state & QStyle::State_HasFocus)) {
        painter.setPen(colours.color(QPalette::Shadow));
        painter.drawRect(face.adjusted(0, 0, -1, -1));
        face.adjust(1, 1, -1, -1);
    }
    if (button.state & QStyle::State_Sunken) {
        painter.setPen(colours.color(QPalette::Dark));
        painter.setBrush(colours.button());
        painter.drawRect(face.adjusted(0, 0, -1, -1));
    } else {
        qDrawWinButton(&painter, face, colours, false, &colours.button());
    }
    painter.restore();
}

// The stop sign of the error box: a red disc with a dark edge and a grey
// shadow down and to the right, bearing a white cross.
QPixmap stopSign()
{
    QPixmap sign(kStopIconSide, kStopIconSide);
    sign.fill(Qt::transparent);
    QPainter painter(&sign);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x80, 0x80, 0x80));
    painter.drawEllipse(QRectF(3, 3, 28, 28));
    painter.setPen(QPen(QColor(0x80, 0x00, 0x00), 1));
    painter.setBrush(QColor(0xFF, 0x00, 0x00));
    painter.drawEllipse(QRectF(0.5, 0.5, 28, 28));
    painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(9, 9), QPointF(20, 20));
    painter.drawLine(QPointF(20, 9), QPointF(9, 20));
    return sign;
}

// A group box's frame starts half a line down, caption or not.
int groupBoxFrameTop(const QStyleOptionGroupBox& option)
{
    return option.fontMetrics.height() / 2;
}

// Where a group box's caption lies, across the frame's top line.
QRect groupBoxCaptionRect(const QStyleOptionGroupBox& option)
{
    if (option.text.isEmpty())
        return QRect();
    const QSize text = option.fontMetrics.size(Qt::TextShowMnemonic, option.text);
    return QRect(option.rect.left() + kCaptionInset, option.rect.top(), text.width() + 2 * kCaptionGap,
                 option.fontMetrics.height());
}

} // namespace

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
        drawCheckBoxMark(*option, *painter);
        return;
    case PE_IndicatorRadioButton:
        drawRadioMark(*option, *painter);
        return;
    case PE_FrameFocusRect:
        drawDottedFrame(*painter, option->rect, option->palette.color(QPalette::WindowText));
        return;
    case PE_PanelButtonCommand:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            drawButtonBevel(*button, *painter);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ClassicStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == CE_PushButtonBevel && button != nullptr) {
        drawButtonBevel(*button, *painter);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    // The focused button shows its dotted rectangle whether or not a key
    // brought the focus there.
    if (element == CE_PushButton && button != nullptr && (button->state & State_HasFocus))
        drawDottedFrame(*painter, button->rect.adjusted(4, 4, -4, -4), button->palette.color(QPalette::ButtonText));
}

void ClassicStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr || (box->subControls & SC_GroupBoxCheckBox)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect caption = groupBoxCaptionRect(*box);
    painter->save();
    if (box->subControls & SC_GroupBoxFrame) {
        // An etched groove: a shadow line with a highlight line just below
        // and to the right of it, broken under the caption.
        const QRect frame = box->rect.adjusted(0, groupBoxFrameTop(*box), 0, 0);
        painter->setClipRegion(QRegion(box->rect).subtracted(caption));
        painter->setBrush(Qt::NoBrush);
        painter->setPen(box->palette.color(QPalette::Light));
        painter->drawRect(frame.adjusted(1, 1, -1, -1));
        painter->setPen(box->palette.color(QPalette::Dark));
        painter->drawRect(frame.adjusted(0, 0, -2, -2));
        painter->setClipping(false);
    }
    if ((box->subControls & SC_GroupBoxLabel) && !caption.isNull()) {
        drawItemText(painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, box->palette,
                     box->state & State_Enabled, box->text, QPalette::WindowText);
    }
    painter->restore();
}

QRect ClassicStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl subControl, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control == CC_GroupBox && box != nullptr && !(box->subControls & SC_GroupBoxCheckBox)) {
        const QRect frame = box->rect.adjusted(0, groupBoxFrameTop(*box), 0, 0);
        switch (subControl) {
        case SC_GroupBoxFrame:
            return frame;
        case SC_GroupBoxLabel:
            return groupBoxCaptionRect(*box);
        case SC_GroupBoxContents:
            return frame.adjusted(2, 2, -2, -2);
        default:
            break;
        }
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

int ClassicStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return kCheckBoxSide;
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return kRadioSide;
    case PM_MessageBoxIconSize:
        return kStopIconSide;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int ClassicStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_MessageBox_CenterButtons:
        return 1;
    case SH_DialogButtonBox_ButtonsHaveIcons:
        return 0;
    case SH_DialogButtonLayout:
        return QDialogButtonBox::WinLayout;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QIcon ClassicStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon == SP_MessageBoxCritical)
        return QIcon(stopSign());
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace platform
