#pragma once

#include "platform/Form.h"
#include "ui_TForm11.h"

// The oxidant question screen: does the waste hold one of six oxidants?
class TForm11 : public platform::Form {
    Q_OBJECT

public:
    explicit TForm11(QWidget* parent = nullptr);

private:
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn1Click();

    Ui::TForm11 ui;
};

extern TForm11* Form11;
