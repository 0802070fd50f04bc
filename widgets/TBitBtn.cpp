#include "widgets/TBitBtn.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <qdrawutil.h>

#include <algorithm>

namespace {

constexpr QRgb kPureWhite = qRgb(255, 255, 255);
constexpr QRgb kPureGrey = qRgb(128, 128, 128);
constexpr int kCaptionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;

QRgb bottomLeftPixel(const QImage& image)
{
    return image.pixel(0, image.height() - 1);
}

// One image of the glyph strip, in a format whose pixels can be set freely.
QImage imageAt(const QImage& strip, int index, int imageWidth)
{
    return strip.copy(index * imageWidth, 0, imageWidth, strip.height())
        .convertToFormat(QImage::Format_ARGB32);
}

// Pixels of the image's own bottom-left colour let the face show through.
QImage withTransparentGround(QImage image)
{
    const QRgb ground = bottomLeftPixel(image);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == ground)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

// The disabled image as drawn by the glyph's author, in white and grey,
// recoloured to the face's own bevel highlight and shadow. The first image's
// transparent colour stands for the face, as painted behind a disabled
// button, in every image of the strip.
QImage recolouredForDisabled(QImage image, QRgb firstImageGround, const QPalette& palette)
{
    const QRgb ground = bottomLeftPixel(image);
    const QRgb highlight = palette.color(QPalette::Normal, QPalette::Light).rgb();
    const QRgb shadow = palette.color(QPalette::Normal, QPalette::Dark).rgb();
    const QRgb face = palette.color(QPalette::Disabled, QPalette::Button).rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == ground)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
            else if (pixel == kPureWhite)
                image.setPixel(x, y, highlight);
            else if (pixel == kPureGrey)
                image.setPixel(x, y, shadow);
            else if (pixel == firstImageGround)
                image.setPixel(x, y, face);
        }
    }
    return image;
}

// A glyph without a disabled image of its own is shown engraved: every
// visible pixel that is not white becomes shadow, over a copy in highlight
// one pixel right and down.
QImage engravedForDisabled(const QImage& normal, const QPalette& palette)
{
    const QRgb highlight = palette.color(QPalette::Normal, QPalette::Light).rgb();
    const QRgb shadow = palette.color(QPalette::Normal, QPalette::Dark).rgb();
    const auto isInk = [&normal](int x, int y) {
        const QRgb pixel = normal.pixel(x, y);
        return qAlpha(pixel) != 0 && pixel != kPureWhite;
    };
    QImage engraved(normal.size(), QImage::Format_ARGB32);
    engraved.fill(Qt::transparent);
    for (int y = 0; y + 1 < normal.height(); ++y)
        for (int x = 0; x + 1 < normal.width(); ++x)
            if (isInk(x, y))
                engraved.setPixel(x + 1, y + 1, highlight);
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x)
            if (isInk(x, y))
                engraved.setPixel(x, y, shadow);
    return engraved;
}

// The caption as a screen reader should say it: without the accelerator
// marker and without the spaces that only push the text to the right.
QString spokenCaption(const QString& caption)
{
    QString spoken;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        spoken += caption.at(i);
    }
    return spoken.trimmed();
}

// Windows' dotted focus rectangle: every other pixel of a 1-pixel frame.
void drawDottedFrame(QPainter& painter, const QRect& frame, const QColor& colour)
{
    const QBrush dots(colour, Qt::Dense4Pattern);
    painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), 1), dots);
    painter.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), dots);
    painter.fillRect(QRect(frame.left(), frame.top(), 1, frame.height()), dots);
    painter.fillRect(QRect(frame.right(), frame.top(), 1, frame.height()), dots);
}

} // namespace

TBitBtn::TBitBtn(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBitBtn::setText(const QString& caption)
{
    QAbstractButton::setText(caption);
    setAccessibleName(spokenCaption(caption));
}

void TBitBtn::setGlyph(const QPixmap& glyph)
{
    m_glyph = glyph;
    forgetImages();
    updateGeometry();
    update();
}

void TBitBtn::setNumGlyphs(int count)
{
    m_numGlyphs = std::max(1, count);
    forgetImages();
    updateGeometry();
    update();
}

void TBitBtn::setSpacing(int pixels)
{
    m_spacing = std::max(0, pixels);
    updateGeometry();
    update();
}

void TBitBtn::setMargin(int pixels)
{
    m_margin = std::max(-1, pixels);
    update();
}

QSize TBitBtn::glyphSize() const
{
    const int imageWidth = m_glyph.width() / m_numGlyphs;
    if (imageWidth == 0 || m_glyph.height() == 0)
        return {};
    return {imageWidth, m_glyph.height()};
}

void TBitBtn::forgetImages()
{
    m_normalImage = QPixmap();
    m_disabledImage = QPixmap();
}

void TBitBtn::prepareImages()
{
    const int imageWidth = glyphSize().width();
    const QImage strip = m_glyph.toImage();
    const QImage first = imageAt(strip, 0, imageWidth);
    const QImage normal = withTransparentGround(first);
    m_normalImage = QPixmap::fromImage(normal);
    m_disabledImage = QPixmap::fromImage(
        m_numGlyphs >= 2 ? recolouredForDisabled(imageAt(strip, 1, imageWidth), bottomLeftPixel(first), palette())
                         : engravedForDisabled(normal, palette()));
}

QSize TBitBtn::captionSize() const
{
    if (text().isEmpty())
        return {0, 0};
    return fontMetrics().size(kCaptionFlags, text());
}

TBitBtn::RowLayout TBitBtn::layoutRow() const
{
    const QSize glyph = glyphSize();
    const QSize textSize = captionSize();
    const int gap = (glyph.isEmpty() || textSize.isEmpty()) ? 0 : m_spacing;
    const int rowWidth = glyph.width() + gap + textSize.width();
    const int left = m_margin >= 0 ? m_margin : (width() - rowWidth) / 2;
    const QRect glyphPlace(QPoint(left, (height() - glyph.height() + 1) / 2), glyph);
    const QRect caption(QPoint(left + glyph.width() + gap, (height() - textSize.height() + 1) / 2), textSize);
    return {glyphPlace, caption};
}

QSize TBitBtn::sizeHint() const
{
    const RowLayout row = layoutRow();
    // Room for the bevel, the focus frame and a little air round the row.
    return row.glyph.united(row.caption).size() + QSize(16, 10);
}

bool TBitBtn::event(QEvent* event)
{
    // The accelerator clicks at once and leaves the focus where it is.
    if (event->type() == QEvent::Shortcut) {
        if (isEnabled())
            click();
        return true;
    }
    return QAbstractButton::event(event);
}

void TBitBtn::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TBitBtn::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        forgetImages();
    QAbstractButton::changeEvent(event);
}

void TBitBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFace(painter);

    const RowLayout row = layoutRow();
    const QPoint pressedShift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    if (m_normalImage.isNull() && !glyphSize().isEmpty())
        prepareImages();
    const QPixmap& image = isEnabled() ? m_normalImage : m_disabledImage;
    if (!image.isNull())
        painter.drawPixmap(row.glyph.topLeft() + pressedShift, image);
    paintCaption(painter, row.caption.translated(pressedShift));

    if (hasFocus())
        drawDottedFrame(painter, rect().adjusted(4, 4, -4, -4), palette().color(QPalette::Shadow));
}

void TBitBtn::paintFace(QPainter& painter) const
{
    QRect face = rect();
    if (hasFocus()) {
        painter.setPen(palette().color(QPalette::Shadow));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(face.adjusted(0, 0, -1, -1));
        face.adjust(1, 1, -1, -1);
    }
    if (isDown()) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.setBrush(palette().brush(QPalette::Button));
        painter.drawRect(face.adjusted(0, 0, -1, -1));
    } else {
        qDrawWinPanel(&painter, face, palette(), false, &palette().brush(QPalette::Button));
    }
}

void TBitBtn::paintCaption(QPainter& painter, const QRect& box) const
{
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::ButtonText));
    } else {
        // Engraved in the face's own bevel colours, which the disabled
        // colour group may have washed out.
        painter.setPen(palette().color(QPalette::Normal, QPalette::Light));
        painter.drawText(box.translated(1, 1), kCaptionFlags, text());
        painter.setPen(palette().color(QPalette::Normal, QPalette::Dark));
    }
    painter.drawText(box, kCaptionFlags, text());
}
