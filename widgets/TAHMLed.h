#pragma once

#include "animation/AnimationClock.h"
#include "animation/PhasePictures.h"
#include "display/ServerPictures.h"

#include <QColor>
#include <QWidget>

// A lamp: a small round light, 15 x 15 pixels, that can blink between its on
// and off colours. Nothing is painted behind the circle, so the window shows
// in the corners of its box.
class TAHMLed : public QWidget {
    Q_OBJECT
    // The lamp's state when it was made; while blinking, it inverts at every
    // interval from then on.
    Q_PROPERTY(bool ledOn READ ledOn WRITE setLedOn)
    Q_PROPERTY(QColor ledOnColor READ ledOnColor WRITE setLedOnColor)
    Q_PROPERTY(QColor ledOffColor READ ledOffColor WRITE setLedOffColor)
    // Colour of the glint just up and to the left of the centre.
    Q_PROPERTY(QColor ledShadow READ ledShadow WRITE setLedShadow)
    // Milliseconds between two inversions; 0 or less stops the blinking.
    Q_PROPERTY(int interval READ interval WRITE setInterval)
    Q_PROPERTY(bool blinking READ blinking WRITE setBlinking)

public:
    explicit TAHMLed(QWidget* parent = nullptr);

    bool ledOn() const { return m_ledOn; }
    void setLedOn(bool on);
    QColor ledOnColor() const { return m_ledOnColor; }
    void setLedOnColor(const QColor& colour);
    QColor ledOffColor() const { return m_ledOffColor; }
    void setLedOffColor(const QColor& colour);
    QColor ledShadow() const { return m_ledShadow; }
    void setLedShadow(const QColor& colour);
    int interval() const { return m_clock.stepLength(); }
    void setInterval(int milliseconds);
    bool blinking() const { return m_blinking; }
    void setBlinking(bool blinking);

    // Whether the lamp is lit now.
    bool isLit() const;
    // Whether a lamp made in state startsOn is lit after the given number of
    // whole intervals of blinking.
    static bool litAfter(bool startsOn, qint64 intervals);

    // Reads the time from another source from now on; the lamp starts again
    // from its first state at this moment.
    void setTimeSource(widgets::AnimationClock::TimeSource source);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setColour(QColor& setting, const QColor& colour);
    void forgetLooks();
    void drawLook(QPainter& painter, int lit) const;
    void showStep();
    bool showStepAhead(qint64 intervals, qint64 time);
    // The look as the server shows it, the window's own colours in its
    // corners; null for a lamp on no window.
    const QImage* serverLook(int lit);

    bool m_ledOn = false;
    QColor m_ledOnColor = QColor(0xFF, 0x00, 0x00);
    QColor m_ledOffColor = QColor(0x00, 0x80, 0x00);
    QColor m_ledShadow = Qt::white;
    bool m_blinking = true;
    widgets::PhasePictures m_pictures;
    // On X11 the two looks, drawn over what the window shows behind the
    // lamp, also wait in the X server, so that a blink sends one copy
    // request and no pixels.
    widgets::PhasePictures m_serverLooks;
    platform::ServerPictures m_serverPictures{this};
    widgets::AnimationClock m_clock;
};
