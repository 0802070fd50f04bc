#pragma once

#include "animation/AnimationClock.h"
#include "animation/PhasePictures.h"
#include "display/ServerPictures.h"

#include <QColor>
#include <QWidget>

// A raised caption that can blink: the text with an optional copy up and to
// the left (top) and one down and to the right (bottom), in a normal phase
// and a blink phase of its own colours. The main text's normal colour is the
// palette's WindowText; the background is the palette's Window.
class TMagicLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool blink READ blink WRITE setBlink)
    // Length of each phase in milliseconds; 0 or less stops the blinking.
    Q_PROPERTY(int blinkSpeed READ blinkSpeed WRITE setBlinkSpeed)
    Q_PROPERTY(QColor blinkColor READ blinkColor WRITE setBlinkColor)
    Q_PROPERTY(QColor blinkTopColor READ blinkTopColor WRITE setBlinkTopColor)
    Q_PROPERTY(QColor blinkBottomColor READ blinkBottomColor WRITE setBlinkBottomColor)
    // The blink phase shows no text at all.
    Q_PROPERTY(bool blinkTransparent READ blinkTransparent WRITE setBlinkTransparent)
    Q_PROPERTY(bool raisedTop READ raisedTop WRITE setRaisedTop)
    Q_PROPERTY(bool raisedBottom READ raisedBottom WRITE setRaisedBottom)
    Q_PROPERTY(QColor raisedTopColor READ raisedTopColor WRITE setRaisedTopColor)
    Q_PROPERTY(QColor raisedBottomColor READ raisedBottomColor WRITE setRaisedBottomColor)
    Q_PROPERTY(int raisedTopDistance READ raisedTopDistance WRITE setRaisedTopDistance)
    Q_PROPERTY(int raisedBottomDistance READ raisedBottomDistance WRITE setRaisedBottomDistance)
    // Horizontal alignment of every line; the text always starts at the top.
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)

public:
    explicit TMagicLabel(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool blink() const { return m_blink; }
    void setBlink(bool blink);
    int blinkSpeed() const { return m_clock.stepLength(); }
    void setBlinkSpeed(int milliseconds);
    QColor blinkColor() const { return m_blinkColor; }
    void setBlinkColor(const QColor& colour);
    QColor blinkTopColor() const { return m_blinkTopColor; }
    void setBlinkTopColor(const QColor& colour);
    QColor blinkBottomColor() const { return m_blinkBottomColor; }
    void setBlinkBottomColor(const QColor& colour);
    bool blinkTransparent() const { return m_blinkTransparent; }
    void setBlinkTransparent(bool transparent);
    bool raisedTop() const { return m_raisedTop; }
    void setRaisedTop(bool raised);
    bool raisedBottom() const { return m_raisedBottom; }
    void setRaisedBottom(bool raised);
    QColor raisedTopColor() const { return m_raisedTopColor; }
    void setRaisedTopColor(const QColor& colour);
    QColor raisedBottomColor() const { return m_raisedBottomColor; }
    void setRaisedBottomColor(const QColor& colour);
    int raisedTopDistance() const { return m_raisedTopDistance; }
    void setRaisedTopDistance(int pixels);
    int raisedBottomDistance() const { return m_raisedBottomDistance; }
    void setRaisedBottomDistance(int pixels);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // Whether the caption is in its blink phase now.
    bool inBlinkPhase() const;
    // Whether a caption that started in the normal phase is in the blink
    // phase after the given number of whole phases.
    static bool blinkPhaseAfter(qint64 phases);

    // Reads the time from another source from now on; the caption starts
    // again from its normal phase at this moment.
    void setTimeSource(widgets::AnimationClock::TimeSource source);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Sets a setting that the looks show, which are drawn again if it changed.
    template <class Value>
    void setLook(Value& setting, const Value& value, bool resizes = false);
    void lookChanged();
    const QImage& lookPicture(int look);
    void showStep();
    bool showStepAhead(qint64 phases, qint64 time);
    void draw(QPainter& painter, int look) const;
    // Distances of the copies from the main text; 0 for a copy not drawn.
    int topOffset() const { return m_raisedTop ? m_raisedTopDistance : 0; }
    int bottomOffset() const { return m_raisedBottom ? m_raisedBottomDistance : 0; }

    QString m_text;
    bool m_blink = false;
    QColor m_blinkColor = QColor(0xFF, 0x00, 0x00);
    QColor m_blinkTopColor = QColor(0xFF, 0x00, 0x00);
    QColor m_blinkBottomColor = QColor(0x80, 0x80, 0x80);
    bool m_blinkTransparent = false;
    bool m_raisedTop = true;
    bool m_raisedBottom = true;
    QColor m_raisedTopColor = Qt::white;
    QColor m_raisedBottomColor = QColor(0x80, 0x80, 0x80);
    int m_raisedTopDistance = 1;
    int m_raisedBottomDistance = 1;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    widgets::PhasePictures m_pictures;
    // On X11 the two looks also wait in the X server, so that a blink sends
    // one copy request and no pixels.
    platform::ServerPictures m_serverPictures{this};
    widgets::AnimationClock m_clock;
};
