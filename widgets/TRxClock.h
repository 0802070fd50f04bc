#pragma once

#include "widgets/AnimationClock.h"

#include <QTime>
#include <QWidget>

#include <functional>

// A digital clock: the local time as HH:MM:SS, 24-hour, in a raised frame
// with a sunken frame just inside it. Each character stands centred in a
// cell as wide as the digit 8, so nothing moves as the time changes, and each
// second repaints only the characters that changed.
class TRxClock : public QWidget {
    Q_OBJECT

public:
    using TimeSource = std::function<QTime()>;

    explicit TRxClock(QWidget* parent = nullptr);

    // The face's text for a time of day.
    static QString clockText(const QTime& time);

    // The text on the face now.
    QString text() const { return m_text; }
    // The cell of the character at the given place of the text.
    QRect characterRect(int index) const;

    // Reads the time of day from another source from now on.
    void setTimeSource(TimeSource source);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QRect faceRect() const;
    // Reads the time and repaints what changed since the last reading.
    void refresh();

    TimeSource m_now = [] { return QTime::currentTime(); };
    QString m_text;
    // Wakes the clock at the start of each second of the time source.
    widgets::AnimationClock m_seconds;
};
