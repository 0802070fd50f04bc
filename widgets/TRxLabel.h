#pragma once

#include <QPalette>
#include <QWidget>

// A one-line caption with a shadow: the text in a colour of the palette,
// shifted up and to the left, under the text itself in WindowText, on the
// palette's Window colour.
class TRxLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    // Distance in pixels between the text and its shadow, up and to the left.
    Q_PROPERTY(int shadowSize READ shadowSize WRITE setShadowSize)
    // The palette colour of the shadow.
    Q_PROPERTY(QPalette::ColorRole shadowRole READ shadowRole WRITE setShadowRole)
    // The label takes the width of its text plus 2 and the height of its text.
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    // Horizontal alignment of the text; it always starts at the top.
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)

public:
    explicit TRxLabel(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    int shadowSize() const { return m_shadowSize; }
    void setShadowSize(int pixels);
    QPalette::ColorRole shadowRole() const { return m_shadowRole; }
    void setShadowRole(QPalette::ColorRole role);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitToText();

    QString m_text;
    int m_shadowSize = 1;
    QPalette::ColorRole m_shadowRole = QPalette::Light;
    bool m_autoSize = true;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
