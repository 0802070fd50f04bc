#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A push button with a picture left of its caption, glyph and caption
// centred together on a classic bevelled face.
//
// The glyph bitmap holds numGlyphs images side by side: the first is shown
// normally and pressed, the second when the button is disabled (without one,
// a disabled look is engraved from the first). Each image takes the colour
// of its own bottom-left pixel as transparent.
//
// The caption's "&" marks its accelerator letter, drawn underlined; Alt and
// that letter click the button without taking the focus from the control
// that has it. Enter and Space click the focused button.
class TBitBtn : public QAbstractButton {
    Q_OBJECT
    // Redeclared so that every way of setting the caption keeps the
    // accessible name in step with it.
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QPixmap glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(int numGlyphs READ numGlyphs WRITE setNumGlyphs)
    // Read by the window the button lies on, before its click handler runs.
    Q_PROPERTY(int modalResult READ modalResult WRITE setModalResult)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(int margin READ margin WRITE setMargin)

public:
    explicit TBitBtn(QWidget* parent = nullptr);

    void setText(const QString& caption);

    QPixmap glyph() const { return m_glyph; }
    void setGlyph(const QPixmap& glyph);

    int numGlyphs() const { return m_numGlyphs; }
    // At least one image; smaller counts are taken as one.
    void setNumGlyphs(int count);

    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

    // Pixels between glyph and caption; negative counts are taken as none.
    int spacing() const { return m_spacing; }
    void setSpacing(int pixels);

    // Pixels from the left edge to the glyph; -1 centres glyph and caption.
    int margin() const { return m_margin; }
    void setMargin(int pixels);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct RowLayout {
        QRect glyph;
        QRect caption;
    };
    RowLayout layoutRow() const;
    QSize captionSize() const;
    QSize glyphSize() const;
    // Cuts the glyph into its images and applies their transparency and the
    // disabled colours of the current palette. Done when the button paints:
    // a screen sets the glyph, their count and the palette one after another
    // as it is built. The glyph must not be empty.
    void prepareImages();
    void forgetImages();
    void paintFace(QPainter& painter) const;
    void paintCaption(QPainter& painter, const QRect& box) const;

    QPixmap m_glyph;
    QPixmap m_normalImage;
    QPixmap m_disabledImage;
    int m_numGlyphs = 1;
    int m_modalResult = 0;
    int m_spacing = 4;
    int m_margin = -1;
};
