#pragma once

#include <QWidget>

// The yardstick the benchmark measures Sortiva against: a plain Qt window of
// the main screen's size that shows the main screen's texts, at their places
// and in their fonts and colours, with plain Qt labels and buttons and
// nothing that moves.
class BaselineWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr auto kTitle = "Sortiva baseline";

    explicit BaselineWindow(QWidget* parent = nullptr);
};

// Gives the application the style and font substitution that Sortiva uses,
// so that the two differ only in what the program itself does.
void StyleBaselineApplication();
