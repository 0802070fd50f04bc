#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The whole decision as the screens took it, recorded by the explorer: the
// screens met, every answer given on each, and where each answer led.

// What a screen says: its captions and the species or ions it lists beside
// its lamps.
struct ChartScreen {
    QString name; // the screen's object name, "Form6"
    QStringList captions;
    QStringList items;
    bool isMain = false;
    // Whether it asks a question in its raised caption, rather than only
    // ask for a choice.
    bool asks = false;
};

// What was on show once an answer had been handled.
struct ChartState {
    enum class Outcome { None, Canister, Sewer };

    QString top; // the screen taking input
    QString code; // CodeBidon
    Outcome outcome = Outcome::None;
    // On the canister screen: the picture file it opened, how it names the
    // canister to screen readers, the picture itself, and the error box's
    // text when the file could not be read.
    QString pictureFile;
    QString spoken;
    QImage picture;
    QString error;
};

// One answer on one screen: a button or the close box, or a choice followed
// by the screen's VALIDER.
struct ChartAnswer {
    QString screen;
    // In the form "Form6.RadioButton1", "Form6.BitBtn3", "Form6.close".
    QStringList actions;
    // The choice as worded on the screen, empty for a button alone.
    QString choice;
    // The button as worded ("OUI", "VALIDER"), or empty for the close box.
    QString button;
    ChartState after;
};

// One search from the main screen back to it.
struct ChartWay {
    QStringList actions;
    QList<ChartState> states; // after each action
};

struct DecisionGraph {
    QList<ChartScreen> screens; // in the order first met
    QList<ChartAnswer> answers; // screen by screen, in the order given
    QList<ChartWay> ways;

    const ChartScreen* screen(const QString& name) const
    {
        for (const ChartScreen& candidate : screens) {
            if (candidate.name == name)
                return &candidate;
        }
        return nullptr;
    }

    QList<ChartAnswer> answersOf(const QString& screenName) const
    {
        QList<ChartAnswer> found;
        for (const ChartAnswer& answer : answers) {
            if (answer.screen == screenName)
                found << answer;
        }
        return found;
    }
};
