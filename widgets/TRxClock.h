#pragma once

#include "animation/AnimationClock.h"

#include <QLocale>
#include <QTime>
#include <QWidget>

#include <functional>

// A digital clock: the local time as hours, minutes and seconds, two digits
// each, 24-hour, joined by the time separator of the widget's locale (the
// desktop's regional settings unless set), in a raised frame with a sunken
// frame just inside it. Each character stands centred in a cell as wide as
// the digit 8, so nothing moves as the time changes, and each second
// repaints only the characters that changed.
class TRxClock : public QWidget {
    Q_OBJECT

public:
    using TimeSource = std::function<QTime()>;

    explicit TRxClock(QWidget* parent = nullptr);

    // The face's text for a time of day under a locale's time format.
    static QString clockText(const QTime& time, const QLocale& locale = QLocale());
    // What a locale's time format puts between hours and minutes, without
    // its quotes and spaces; ":" when it puts nothing there.
    static QString timeSeparator(const QLocale& locale);

    // The text on the face now.
    QString text() const { return m_text; }
    // The cell of the character at the given place of the text.
    QRect characterRect(int index) const;

    // Reads the time of day from another source from now on.
    void setTimeSource(TimeSource source);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QRect faceRect() const;
    // Reads the time and repaints what changed since the last reading.
    void refresh();
    static QString joined(const QTime& time, const QString& separator);

    TimeSource m_now = [] { return QTime::currentTime(); };
    // Worked out from the locale when it changes, not at every second.
    QString m_separator = timeSeparator(locale());
    QString m_text;
    // Wakes the clock at the start of each second of the time source.
    widgets::AnimationClock m_seconds;
};
