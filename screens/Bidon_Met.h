#pragma once

#include "platform/Form.h"
#include "ui_TForm3.h"

// The metal-cation question screen: does the waste hold one of ten metal
// ions?
class TForm3 : public platform::Form {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

private:
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn1Click();

    Ui::TForm3 ui;
};

extern TForm3* Form3;
