#pragma once

#include "animation/AnimationClock.h"
#include "animation/PhasePictures.h"
#include "display/ServerPictures.h"

#include <QColor>
#include <QStaticText>
#include <QWidget>


// A caption that fades between the background (palette Window) and its full
// colour (palette WindowText) through a number of colour steps, climbing to
// the full colour and falling back towards the background, for ever or once.
class TAHMFadingLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool fade READ fade WRITE setFade)
    // Swing up and down for ever rather than fade once to the other end.
    Q_PROPERTY(bool fadeAllTheTime READ fadeAllTheTime WRITE setFadeAllTheTime)
    // Start fully shown, fading out, rather than hidden, fading in.
    Q_PROPERTY(bool showing READ showing WRITE setShowing)
    // Number of colour steps, at least 2: step 0 is the background colour,
    // the last one the full colour.
    Q_PROPERTY(int betweenColors READ betweenColors WRITE setBetweenColors)
    // Milliseconds asked for between two steps; the label steps no faster
    // than once a display frame. 0 or less stops the fade.
    Q_PROPERTY(int fadeSpeed READ fadeSpeed WRITE setFadeSpeed)
    // The label takes the size of its text.
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)

public:
    // The shortest time between two steps: one frame of a 60 Hz display, so
    // that a whole fade takes about half a second.
    static constexpr int kFrameMilliseconds = 16;

    explicit TAHMFadingLabel(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool fade() const { return m_fade; }
    void setFade(bool fade);
    bool fadeAllTheTime() const { return m_fadeAllTheTime; }
    void setFadeAllTheTime(bool endless);
    bool showing() const { return m_showing; }
    void setShowing(bool showing);
    int betweenColors() const { return m_colours; }
    void setBetweenColors(int colours);
    int fadeSpeed() const { return m_fadeSpeed; }
    void setFadeSpeed(int milliseconds);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    // The colour step shown now.
    int currentStep() const;
    // The colour step after the given number of steps of a fade over the
    // given number of colours that started shown (at the full colour,
    // going down) or hidden (at the background, going up), and that swings
    // for ever between step 1 and the full colour or stops at the other end.
    static int fadeStepAfter(qint64 steps, int colours, bool startShown, bool endless);
    // The colour of a step: background + step * (full - background) /
    // (colours - 1) in each channel, rounded to the nearest.
    static QColor fadeColour(const QColor& background, const QColor& full, int step, int colours);

    // Where the text is drawn; each step repaints this and nothing else.
    QRect textRect() const;

    // Reads the time from another source from now on; the fade starts again
    // at this moment.
    void setTimeSource(widgets::AnimationClock::TimeSource source);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void step();
    bool showStepInServer();
    bool showStepAhead(qint64 steps, qint64 time);
    bool stillFading() const;
    void updateTicking();
    void layOutText();
    // The picture of the text at a step, or null when the caption shows no
    // letters then.
    const QImage* lettersAt(int step);
    void fitToText();
    // Forgets the pictures of the steps, on the screen and in the server.
    void forgetLooks();

    QString m_text;
    bool m_fade = true;
    bool m_fadeAllTheTime = true;
    bool m_showing = false;
    int m_colours = 16;
    int m_fadeSpeed = 2;
    bool m_autoSize = true;
    // The caption laid out once for the many steps a second that paint it.
    QStaticText m_layout;
    QSize m_textSize;
    // The text drawn once in the colour of each step, on the background: a
    // step then copies its picture rather than smoothing every letter again.
    widgets::PhasePictures m_stepPictures;
    // On X11 the step pictures also wait in the X server, so that a step
    // sends one copy request and no pixels.
    platform::ServerPictures m_serverPictures{this};
    widgets::AnimationClock m_clock;
};
