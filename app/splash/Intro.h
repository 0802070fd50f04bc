#pragma once

#include "platform/Form.h"
#include "ui_TForm17.h"

// The intro screen shown at start-up in front of the credits: the program's
// name, its version and its aim. It has no handler of its own.
class TForm17 : public platform::Form {
    Q_OBJECT

public:
    explicit TForm17(QWidget* parent = nullptr);

private:
    Ui::TForm17 ui;
};
