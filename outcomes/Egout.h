#pragma once

#include "platform/Form.h"
#include "ui_TForm5.h"

// The sewer screen: where a search ends when the waste may be poured down
// the drain.
class TForm5 : public platform::Form {
    Q_OBJECT

public:
    explicit TForm5(QWidget* parent = nullptr);

private:
    void BitBtn1Click();
    void BitBtn3Click();

    Ui::TForm5 ui;
};

extern TForm5* Form5;
