#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <memory>

class QWidget;

namespace platform {

// How long the pointer rests on a control before its hint shows, and
// before the next one shows while a hint is still up (milliseconds).
inline constexpr int kHintDelay = 500;
inline constexpr int kQuickHintDelay = 50;
// How long a hint stays up (milliseconds).
inline constexpr int kHintDuration = 2500;
// How often the pointer is looked at while a hint shows, and how soon after
// a hint went another counts as showing the moment before (milliseconds).
inline constexpr int kHintWatch = 100;
inline constexpr int kHintMoment = 100;

class HintWindow;

// The hints of the program's controls: a control with a hint text (its tool
// tip) shows it in a small window just below the pointer once the pointer has
// rested on it for kHintDelay, or kQuickHintDelay when a hint was up a moment
// before. The hint goes after kHintDuration, at once when the pointer leaves
// its control or at a key press or a click, and within kHintWatch when the
// pointer is no longer over its control by any other way (a window in
// front, a grab). Qt's own tool tips never show.
class Hints : public QObject {
public:
    Hints();
    ~Hints() override;

    // The hint showing, or null.
    static const Hints* current();
    bool isShowing() const;
    QString text() const;
    // The hint's window, while it shows.
    QWidget* window() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rest(QWidget* control, QPoint globalPosition);
    void show();
    void hide();
    void watchPointer();

    QPointer<QWidget> m_control;
    QPoint m_pointer;
    QTimer m_resting;
    QTimer m_expiry;
    QTimer m_watch;
    // Since the last hint went.
    QElapsedTimer m_sinceHidden;
    std::unique_ptr<HintWindow> m_window;
};

} // namespace platform
