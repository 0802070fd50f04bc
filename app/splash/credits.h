#pragma once

#include "platform/Form.h"
#include "ui_TForm9.h"

// The credits screen shown first at start-up: the institution, its address
// and the author. It has no handler of its own.
class TForm9 : public platform::Form {
    Q_OBJECT

public:
    explicit TForm9(QWidget* parent = nullptr);

private:
    Ui::TForm9 ui;
};
