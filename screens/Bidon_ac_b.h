#pragma once

#include "platform/Form.h"
#include "ui_TForm4.h"

// The pH screen, last question of a search: is the waste's pH between 5,5
// and 8,5? Inside, the waste may go down the sewer; outside, it goes into
// the canister for such wastes. Every opening starts afresh.
class TForm4 : public platform::Form {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);

    void FormActivate() override;

private:
    void RadioButton1Click();
    void RadioButton2Click();
    void BitBtn1Click();
    void BitBtn2Click();

    Ui::TForm4 ui;
};

extern TForm4* Form4;
